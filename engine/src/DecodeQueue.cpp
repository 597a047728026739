#include "DecodeQueue.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "engine/Atlas.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Picture.h"
#include "engine/Texture.h"

namespace eng {

DecodeQueue::Queued::Queued(Texture2D* t, std::shared_ptr<PictureFile> f)
    : tex(t), alive(t->lifetime()), file(std::move(f)) {}

DecodeQueue::~DecodeQueue() = default;

Texture2D* DecodeQueue::decodeLater(const std::string& path, std::vector<uint8_t> file, int w, int h) {
    auto job = std::make_shared<PictureJob>();
    job->file = std::move(file);
    decoder().add(job);
    Texture2D* t = Texture2D::createSized(w, h, path);
    t->setListed(true);
    if (files_.size() > 2 * filesSwept_ + 64) {
        std::erase_if(files_, [](const auto& e) { return e.second.alive.expired(); });
        filesSwept_ = files_.size();
    }
    files_[t] = Source{t->lifetime(), std::make_shared<PictureFile>(path, w, h, std::move(job))};
    return t;
}

std::shared_ptr<PictureFile> DecodeQueue::fileOf(const Texture2D* t) const {
    auto it = files_.find(t);
    if (it == files_.end() || it->second.alive.expired()) return nullptr;
    return it->second.file;
}

void DecodeQueue::forgetIfGone(const Texture2D* t) {
    if (auto it = files_.find(t); it != files_.end() && it->second.alive.expired()) files_.erase(it);
}

void DecodeQueue::hand(Texture2D* t, PictureFile& file) {
    bool broken = false;
    std::vector<uint8_t> px = file.takeDecoded(broken);
    t->setPixels(std::move(px), broken);
}

void DecodeQueue::refill(Texture2D* tex) {
    if (!tex->needsPixels()) return;
    // Dropped after the first upload: the context was lost, so the file is read again.
    if (auto f = fileOf(tex)) tex->setPixels(f->reread(), false);
}

void DecodeQueue::decodeAhead(const std::string& scene) {
    if (!aheadOn || scene == aheadScene_) return;
    dropAhead();
    aheadScene_ = scene;
    if (scene.empty()) return;
    // No more than the scene will use: its first pages, within its share of bytes (readAhead).
    const std::vector<std::string>& pages = atlas_.pagesOf(scene);
    for (size_t k = 0; k < pages.size() && k < size_t(atlas_.maxScenePages()); ++k)
        if (!atlas_.hasPage(pages[k])) aheadToRead_.push_back(pages[k]);  // else loaded, for a scene still here
    aheadBytes_ = 0;
}

void DecodeQueue::decodeFirstScene(const std::string& scene) {
    decodeAhead(scene);
    for (const std::string& page : aheadToRead_) readAhead(page);
    aheadToRead_.clear();
}

void DecodeQueue::readAhead(const std::string& path) {
    // Quietly: a page that cannot be used here is loaded, and reported, with its scene.
    std::error_code ec;
    auto full = FileUtils::get().fullPathForAsset(path);
    if (!full || !std::filesystem::is_regular_file(*full, ec) || std::filesystem::file_size(*full, ec) > kMaxAssetBytes ||
        ec)
        return;
    auto data = FileUtils::get().readAsset(path);
    int w = 0, h = 0;
    std::string why;
    if (!data || !inspectPicture(*data, w, h, why)) return;
    size_t bytes = size_t(w) * size_t(h) * 4;
    if (bytes > atlas_.maxSceneBytes() - aheadBytes_) return;
    aheadBytes_ += bytes;
    ahead_.push_back(decodeLater(path, std::move(*data), w, h));
}

void DecodeQueue::dropAhead() {
    for (Texture2D* t : ahead_) t->release();
    for (Texture2D* t : ahead_) forgetIfGone(t);
    ahead_.clear();
    aheadToRead_.clear();
    aheadScene_.clear();
}

Texture2D* DecodeQueue::takeAhead(const std::string& path) {
    auto it = std::find_if(ahead_.begin(), ahead_.end(), [&](Texture2D* t) { return t->getPath() == path; });
    if (it == ahead_.end()) return nullptr;
    Texture2D* t = *it;
    ahead_.erase(it);
    auto file = fileOf(t);
    if (const auto& job = file->job(); job && decoder_->isDone(*job) && !job->ok) {
        // Loaded anew as any picture, so that its failure is reported in its turn.
        t->release();
        return nullptr;
    }
    // From here on it is one of the scene's pictures, as if asked for now.
    if (file->job()) decoding_.emplace_back(t, file);
    else if (!t->onGpu()) toUpload_.emplace_back(t, file);
    t->autorelease();
    return t;
}

void DecodeQueue::advanceAhead(size_t uploadBytes) {
    // A page's file a frame, so that reading them costs no frame much.
    if (!aheadToRead_.empty()) {
        readAhead(aheadToRead_.front());
        aheadToRead_.erase(aheadToRead_.begin());
    }
    size_t sent = 0;
    for (Texture2D* t : ahead_) {
        auto file = fileOf(t);
        if (const auto& job = file->job()) {
            if (!decoder_->isDone(*job) || !job->ok) continue;
            hand(t, *file);
        }
        sent += uploadSome(t, uploadBytes - std::min(sent, uploadBytes));
    }
}

size_t DecodeQueue::uploadSome(Texture2D* t, size_t bytes) {
    size_t sent = 0;
    while (sent < bytes && !t->onGpu()) {
        size_t n = t->uploadSome(bytes - sent);
        if (!n) break;
        sent += n;
    }
    return sent;
}

void DecodeQueue::finishDecoding() {
    finish(nullptr);
    toUpload_.clear();
}

void DecodeQueue::finish(Texture2D* upTo) {
    if (upTo && upTo->page()) upTo = upTo->page();  // a region waits for its page
    if (upTo && upTo->isDecoded()) return;
    sweep();
    while (!decoding_.empty()) {
        Queued q = std::move(decoding_.front());
        decoding_.pop_front();
        if (q.gone()) {
            decoder_->cancel(*q.job());
            forgetIfGone(q.tex);
            continue;
        }
        Texture2D* t = q.tex;
        PictureJob& job = *q.job();
        auto start = std::chrono::steady_clock::now();
        decoder_->wait(job);
        waited_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!job.ok) log("texture: cannot decode picture '%s': %s", t->getPath().c_str(), job.error.c_str());
        hand(t, *q.file);
        if (t == upTo) break;
    }
}

void DecodeQueue::takeDecoded(size_t uploadBytes) {
    sweep();
    // A picture that failed stays for finish(), to be logged in its turn; the others log nothing and
    // may go ahead of it.
    for (auto it = decoding_.begin(); it != decoding_.end();) {
        Texture2D* t = it->tex;
        if (!decoder_->isDone(*it->job()) || !it->job()->ok) {
            ++it;
            continue;
        }
        hand(t, *it->file);
        toUpload_.push_back(std::move(*it));
        it = decoding_.erase(it);
    }
    if (!uploadBytes) return;
    // In the order decoded, each a slice at a time: a large page goes up over several frames.
    size_t sent = 0;
    auto it = toUpload_.begin();
    for (; it != toUpload_.end(); ++it) {
        Texture2D* t = it->tex;
        sent += uploadSome(t, uploadBytes - std::min(sent, uploadBytes));
        if (t->waitsForUpload()) break;
    }
    toUpload_.erase(toUpload_.begin(), it);
}

void DecodeQueue::sweep() {
    for (auto it = decoding_.begin(); it != decoding_.end();) {
        if (!it->gone()) {
            ++it;
            continue;
        }
        if (decoder_) decoder_->cancel(*it->job());
        forgetIfGone(it->tex);
        it = decoding_.erase(it);
    }
    std::erase_if(toUpload_, [](const Queued& q) { return q.gone(); });
}

size_t DecodeQueue::decodingCount() const {
    return size_t(std::count_if(decoding_.begin(), decoding_.end(), [](const Queued& q) { return !q.gone(); }));
}

size_t DecodeQueue::uploadingCount() const {
    return size_t(std::count_if(toUpload_.begin(), toUpload_.end(), [](const Queued& q) { return !q.gone(); }));
}

PictureDecoder& DecodeQueue::decoder() {
    if (!decoder_) {
        decoder_ = makeDecoder_ ? makeDecoder_() : makeThreadedDecoder();
        decoder_->holdBack(held_);
    }
    return *decoder_;
}

void DecodeQueue::frameStep(bool behindFade, bool fading, bool drawn) {
    pump();
    // Only to a frame drawn: the others would upload what may never be shown.
    size_t upload = drawn ? uploadBytes : 0;
    if (behindFade) {
        // The new scene's pictures decode behind the fade's darkening half and go to the GPU a
        // share a frame.
        takeDecoded(upload);
        return;
    }
    // A scene shown from this frame on is shown whole: at the fade's turn, or at once.
    finishDecoding();
    // The next scene's pages are decoded ahead once the fade is over: during it the new scene's own
    // pictures have the processors.
    if (!fading) advanceAhead(upload);
}

void DecodeQueue::pump() {
    sweep();  // a picture whose texture is gone is not worth decoding
    if (decoder_ && (!decoding_.empty() || !ahead_.empty())) decoder_->pump(decodeSeconds);
}

void DecodeQueue::setDecoderMaker(DecoderMaker make) {
    finishDecoding();
    decoder_.reset();
    makeDecoder_ = std::move(make);
}

void DecodeQueue::hold(bool on) {
    held_ = on;
    if (decoder_) decoder_->holdBack(on);
}

void DecodeQueue::reset() {
    dropAhead();
    // Those still shown somewhere are finished; the rest died and were cancelled.
    finishDecoding();
    decoder_.reset();
}

}  // namespace eng
