#include "engine/PictureDecoder.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/Picture.h"

namespace eng {

namespace {

// Decodes the job's file into it and frees the file.
void decode(PictureJob& j) {
    int w = 0, h = 0;
    j.ok = decodePicture(j.file, j.rgba, w, h, j.error);
    std::vector<uint8_t>().swap(j.file);
}

// The picture library keeps its failure reason per thread in our build (stb_image's thread-local
// storage), so the game thread's header checks and these threads' decoding do not share it. The
// threads only decode: they read no file and log nothing.
class ThreadedDecoder : public PictureDecoder {
public:
    static constexpr int kThreads = 2;
    ThreadedDecoder() {
        for (int i = 0; i < kThreads; ++i) threads_.emplace_back([this] { run(); });
    }
    ~ThreadedDecoder() override {
        {
            std::lock_guard<std::mutex> l(m_);
            stop_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_) t.join();
    }
    void add(std::shared_ptr<PictureJob> j) override {
        {
            std::lock_guard<std::mutex> l(m_);
            queue_.push_back(std::move(j));
        }
        wake_.notify_all();
    }
    bool isDone(const PictureJob& j) override {
        std::lock_guard<std::mutex> l(m_);
        return j.done;
    }
    void wait(PictureJob& j) override {
        std::unique_lock<std::mutex> l(m_);
        if (!j.done) {
            j.wanted = true;
            wake_.notify_all();
        }
        finished_.wait(l, [&] { return j.done; });
    }
    void cancel(PictureJob& j) override {
        std::lock_guard<std::mutex> l(m_);
        j.cancelled = true;
    }
    void pump(double) override {}
    void holdBack(bool on) override {
        {
            std::lock_guard<std::mutex> l(m_);
            held_ = on;
        }
        wake_.notify_all();
    }

private:
    // The queue's first job waited for or cancelled, else (unless held back) its first: a picture
    // needed now goes ahead of those decoded in advance.
    std::deque<std::shared_ptr<PictureJob>>::iterator next() {
        for (auto it = queue_.begin(); it != queue_.end(); ++it)
            if ((*it)->wanted || (*it)->cancelled) return it;
        return held_ ? queue_.end() : queue_.begin();
    }
    bool takeable() { return next() != queue_.end(); }
    void run() {
        for (;;) {
            std::shared_ptr<PictureJob> j;
            {
                std::unique_lock<std::mutex> l(m_);
                wake_.wait(l, [&] { return stop_ || takeable(); });
                if (stop_) return;
                auto it = next();
                j = std::move(*it);
                queue_.erase(it);
                if (j->cancelled) continue;
            }
            // The job is this thread's alone until it is marked done.
            decode(*j);
            {
                std::lock_guard<std::mutex> l(m_);
                j->done = true;
            }
            finished_.notify_all();
        }
    }
    std::mutex m_;
    std::condition_variable wake_, finished_;
    std::deque<std::shared_ptr<PictureJob>> queue_;
    bool stop_ = false, held_ = false;
    std::vector<std::thread> threads_;
};

class GameThreadDecoder : public PictureDecoder {
public:
    void add(std::shared_ptr<PictureJob> j) override { queue_.push_back(std::move(j)); }
    bool isDone(const PictureJob& j) override { return j.done; }
    void wait(PictureJob& j) override {
        if (j.done) return;
        std::erase_if(queue_, [&](const std::shared_ptr<PictureJob>& q) { return q.get() == &j; });
        decode(j);
        j.done = true;
    }
    void cancel(PictureJob& j) override { j.cancelled = true; }
    void pump(double seconds) override {
        if (held_) return;
        using Clock = std::chrono::steady_clock;
        auto start = Clock::now();
        bool first = true;
        while (!queue_.empty()) {
            if (queue_.front()->cancelled) {
                queue_.pop_front();
                continue;
            }
            // The next picture is started only when it is likely to end within the budget, going
            // by the time pixels took so far; the frame's first one always is.
            double spent = std::chrono::duration<double>(Clock::now() - start).count();
            double guess = secondsPerByte_ * double(queue_.front()->file.size());
            if (!first && spent + guess > seconds) break;
            auto t0 = Clock::now();
            size_t bytes = queue_.front()->file.size();
            decodeFront();
            double took = std::chrono::duration<double>(Clock::now() - t0).count();
            if (bytes) secondsPerByte_ = std::max(secondsPerByte_ * 0.5, took / double(bytes));
            first = false;
        }
    }
    void holdBack(bool on) override { held_ = on; }

private:
    void decodeFront() {
        std::shared_ptr<PictureJob> j = std::move(queue_.front());
        queue_.pop_front();
        if (j->cancelled) return;
        decode(*j);
        j->done = true;
    }
    std::deque<std::shared_ptr<PictureJob>> queue_;
    double secondsPerByte_ = 0;  // the slowest of late, slowly forgotten
    bool held_ = false;
};

}  // namespace

std::unique_ptr<PictureDecoder> makeThreadedDecoder() { return std::make_unique<ThreadedDecoder>(); }
std::unique_ptr<PictureDecoder> makeGameThreadDecoder() { return std::make_unique<GameThreadDecoder>(); }

}  // namespace eng
