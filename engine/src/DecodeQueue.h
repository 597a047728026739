#pragma once
// The pictures being decoded and uploaded a share a frame, and the next scene's pages decoded
// ahead: when each is decoded, taken and sent to the GPU. The cache keeps the pictures; this only
// schedules their work, in pictures' CPU sides (PictureFile), and hands the pixels down to their
// textures. Each call does what its namesake on TextureCache says there.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "PictureFile.h"
#include "engine/PictureDecoder.h"

namespace eng {

class Atlas;
class Texture2D;

class DecodeQueue {
public:
    using DecoderMaker = std::function<std::unique_ptr<PictureDecoder>()>;
    explicit DecodeQueue(Atlas& atlas) : atlas_(atlas) {}
    ~DecodeQueue();

    // A picture of w x h pixels from a file that passed its checks, handed to the decoder; not
    // autoreleased, in no list yet.
    Texture2D* decodeLater(const std::string& path, std::vector<uint8_t> file, int w, int h);
    // `tex` (from decodeLater) is one of the pictures asked for, taken in its turn.
    void add(Texture2D* tex) { decoding_.emplace_back(tex, fileOf(tex)); }
    // A picture's texture that lost its pixels with the graphics context (Texture2D::needsPixels)
    // is handed them again from its file; any other texture is left as it is.
    void refill(Texture2D* tex);
    // Takes every picture asked for, or those up to and with `upTo` (a region: its page).
    void finish(Texture2D* upTo);
    void finishDecoding();
    void takeDecoded(size_t uploadBytes);
    void frameStep(bool behindFade, bool fading, bool drawn);
    void pump();
    size_t decodingCount() const;
    size_t uploadingCount() const;
    double waitSeconds() const { return waited_; }
    void setDecoderMaker(DecoderMaker make);
    void hold(bool on);
    // Finishes what is asked for and drops the decoder (made anew on next use).
    void reset();
    double decodeSeconds = 0.008;
    size_t uploadBytes = size_t(1) << 20;

    void decodeAhead(const std::string& scene);
    void decodeFirstScene(const std::string& scene);
    void advanceAhead(size_t uploadBytes);
    // The page decoded ahead under `path` (autoreleased, and now decoding or uploading as one of
    // the scene's pictures), or null.
    Texture2D* takeAhead(const std::string& path);
    void dropAhead();
    const std::string& aheadScene() const { return aheadScene_; }
    const std::vector<Texture2D*>& ahead() const { return ahead_; }
    bool aheadOn = true;

private:
    void readAhead(const std::string& path);
    // Entries of textures gone leave the lists below, their decoding cancelled.
    void sweep();
    PictureDecoder& decoder();
    // Slices of `t` up to `bytes`; the bytes sent.
    static size_t uploadSome(Texture2D* t, size_t bytes);
    // The CPU side of a picture's texture made by decodeLater and still alive; null otherwise.
    std::shared_ptr<PictureFile> fileOf(const Texture2D* t) const;
    // Drops the entry of `t` (its address only) once the texture is gone: a job it held, with the
    // file's bytes or pixels decoded for nobody, goes with it.
    void forgetIfGone(const Texture2D* t);
    // Its decoded pixels (or the checker, when its data was broken) handed down to `t`.
    static void hand(Texture2D* t, PictureFile& file);

    Atlas& atlas_;
    // A picture in the lists below, not held: a texture that goes leaves its entry expired.
    struct Queued {
        Queued(Texture2D* t, std::shared_ptr<PictureFile> f);
        bool gone() const { return alive.expired(); }
        const std::shared_ptr<PictureJob>& job() const { return file->job(); }
        Texture2D* tex;
        std::weak_ptr<const void> alive;
        std::shared_ptr<PictureFile> file;  // its decoding, to cancel once the texture is gone
    };
    // Every picture's CPU side by its texture, for a re-read after a lost context. An entry whose
    // texture went is stale (its address may serve another texture by now) and swept now and then.
    struct Source {
        std::weak_ptr<const void> alive;
        std::shared_ptr<PictureFile> file;
    };
    std::unordered_map<const Texture2D*, Source> files_;
    size_t filesSwept_ = 0;  // entries left by the last sweep
    std::deque<Queued> decoding_;  // in the order asked for
    std::vector<Queued> toUpload_;  // decoded during a fade, not uploaded yet
    std::unique_ptr<PictureDecoder> decoder_;  // made on first use, dropped when the cache is emptied
    DecoderMaker makeDecoder_;
    bool held_ = false;
    double waited_ = 0;
    std::vector<Texture2D*> ahead_;  // retained: the next scene's pages, decoding or decoded
    std::vector<std::string> aheadToRead_;  // their pages not read yet
    size_t aheadBytes_ = 0;                 // the pixels of those read, within the scene's share
    std::string aheadScene_;
};

}  // namespace eng
