#include "web/WebPictures.h"

#include <emscripten.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Picture.h"

// The page's side (web.js): a decoding by its number, started from the file's bytes (copied), then
// asked after each frame until it is in (1, its size given) or has failed (-1).
EM_JS(int, web_picture_start, (int id, const uint8_t* bytes, int size), {
    return Module.vellomarPictures.start(id, HEAPU8.subarray(bytes, bytes + size)) ? 1 : 0;
});
EM_JS(int, web_picture_state, (int id, int* w, int* h), {
    var s = Module.vellomarPictures.state(id);
    if (s.w !== undefined) {
        HEAP32[w >> 2] = s.w;
        HEAP32[h >> 2] = s.h;
    }
    return s.state;
});
EM_JS(int, web_picture_take, (int id, uint8_t* out, int size), {
    var px = Module.vellomarPictures.take(id);
    if (!px || px.length !== size) return 0;
    HEAPU8.set(px, out);
    return 1;
});
EM_JS(void, web_picture_forget, (int id), { Module.vellomarPictures.take(id); });
EM_JS(void, web_picture_on_game_thread, (), { ++Module.vellomarPictures.onGameThread; });

namespace platform {

namespace {

class WebDecoder : public eng::PictureDecoder {
public:
    ~WebDecoder() override {
        for (const Running& r : running_) web_picture_forget(r.id);  // their pixels stay on the page otherwise
    }
    void add(std::shared_ptr<eng::PictureJob> j) override { queue_.push_back(std::move(j)); }
    bool isDone(const eng::PictureJob& j) override { return j.done; }
    void wait(eng::PictureJob& j) override {
        if (j.done) return;
        auto it = std::find_if(running_.begin(), running_.end(), [&](const Running& r) { return r.job.get() == &j; });
        if (it != running_.end()) {
            Running r = std::move(*it);
            running_.erase(it);
            // Not in yet: the game thread decodes it now rather than wait on the page.
            if (!collect(r)) {
                web_picture_forget(r.id);
                onGameThread(std::move(r.job));
            }
        } else if (auto q = std::find_if(queue_.begin(), queue_.end(), [&](auto& p) { return p.get() == &j; });
                   q != queue_.end()) {
            std::shared_ptr<eng::PictureJob> p = std::move(*q);
            queue_.erase(q);
            onGameThread(std::move(p));
        }
        gameThread_->wait(j);
    }
    void cancel(eng::PictureJob& j) override {
        j.cancelled = true;
        gameThread_->cancel(j);
    }
    void pump(double seconds) override {
        if (held_) return;
        for (auto it = running_.begin(); it != running_.end();) {
            if (it->job->cancelled) {
                web_picture_forget(it->id);
                it = running_.erase(it);
            } else if (collect(*it)) {
                it = running_.erase(it);
            } else {
                ++it;
            }
        }
        // A few at once: each holds its file and its pixels on the page's side until taken.
        while (running_.size() < kAtOnce && !queue_.empty()) {
            std::shared_ptr<eng::PictureJob> j = std::move(queue_.front());
            queue_.pop_front();
            if (j->cancelled) continue;
            int w = 0, h = 0;
            std::string why;
            // A file the checks refuse is left to the game thread, which says why as anywhere else.
            if (!eng::inspectPicture(j->file, w, h, why) || !web_picture_start(next_, j->file.data(), int(j->file.size()))) {
                onGameThread(std::move(j));
                continue;
            }
            running_.push_back({std::move(j), next_++, w, h});
        }
        gameThread_->pump(seconds);
    }
    void holdBack(bool on) override {
        held_ = on;
        gameThread_->holdBack(on);
    }

private:
    static constexpr size_t kAtOnce = 3;
    struct Running {
        std::shared_ptr<eng::PictureJob> job;
        int id;
        int w, h;  // from the file's header
    };

    // True once the browser's result is the job's: its pixels, or (failed) the game thread's turn.
    bool collect(Running& r) {
        int w = 0, h = 0;
        int state = web_picture_state(r.id, &w, &h);
        if (state == 0) return false;
        if (state == 1 && w == r.w && h == r.h) {
            r.job->rgba.resize(size_t(w) * size_t(h) * 4);
            if (web_picture_take(r.id, r.job->rgba.data(), int(r.job->rgba.size()))) {
                r.job->ok = true;
                r.job->done = true;
                std::vector<uint8_t>().swap(r.job->file);
                return true;
            }
            std::vector<uint8_t>().swap(r.job->rgba);
        }
        web_picture_forget(r.id);
        onGameThread(std::move(r.job));
        return true;
    }
    void onGameThread(std::shared_ptr<eng::PictureJob> j) {
        web_picture_on_game_thread();
        gameThread_->add(std::move(j));
    }

    std::deque<std::shared_ptr<eng::PictureJob>> queue_;
    std::vector<Running> running_;
    std::unique_ptr<eng::PictureDecoder> gameThread_ = eng::makeGameThreadDecoder();
    int next_ = 1;
    bool held_ = false;
};

}  // namespace

std::unique_ptr<eng::PictureDecoder> makeWebDecoder() { return std::make_unique<WebDecoder>(); }

}  // namespace platform

// For the page's tests: a picture file of the asset folder decoded as on the game thread, as its
// width, height and RGBA rows; null when it cannot be.
extern "C" EMSCRIPTEN_KEEPALIVE const int32_t* vellomar_picture_on_game_thread(const char* path) {
    static std::vector<int32_t> out;
    auto data = eng::FileUtils::get().readAsset(path);
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    std::string why;
    if (!data || !eng::decodePicture(*data, rgba, w, h, why)) return nullptr;
    out.assign(2 + rgba.size() / 4, 0);
    out[0] = w;
    out[1] = h;
    std::copy(rgba.begin(), rgba.end(), reinterpret_cast<uint8_t*>(out.data() + 2));
    return out.data();
}
