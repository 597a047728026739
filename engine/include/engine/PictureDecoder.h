#pragma once
// Where pictures' data is decoded: a pool of threads of its own (desktop, headless), or the game
// thread a share each frame (a platform without threads). The texture cache hands it jobs in the
// order the pictures were asked for and takes their results in that order on the game thread.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// One picture's decoding: the file's bytes in, the pixels or the reason out. The decoder owns the
// job until isDone() has said so; the game thread reads the results only after that.
struct PictureJob {
    std::vector<uint8_t> file;
    std::vector<uint8_t> rgba;
    std::string error;
    bool ok = false;
    // Set by the decoder (under its own lock, where it has threads).
    bool done = false;
    bool cancelled = false;  // its texture is gone: not worth decoding
    bool wanted = false;     // someone waits for it: decoded even while held back
};

class PictureDecoder {
public:
    virtual ~PictureDecoder() = default;
    // Queues a job behind those given before.
    virtual void add(std::shared_ptr<PictureJob> job) = 0;
    // True once the job's results may be read.
    virtual bool isDone(const PictureJob& job) = 0;
    // Returns once the job is done; a job still queued is decoded now if nobody else can.
    virtual void wait(PictureJob& job) = 0;
    // The job's texture is gone: it need not be decoded (it may be all the same).
    virtual void cancel(PictureJob& job) = 0;
    // Called on the game thread once every frame, drawn or not: a decoder working on that thread
    // decodes queued pictures here for at most about `seconds` of wall time (at least one picture
    // when any is queued). Threads of its own need nothing here.
    virtual void pump(double seconds) = 0;
    // For tests: while held back, nothing is decoded but what is waited for, as from a decoder
    // that has fallen far behind the game.
    virtual void holdBack(bool on) = 0;
};

// Two threads of their own, taking the jobs in order, so that a scene's pictures are ready within
// even a short fade.
std::unique_ptr<PictureDecoder> makeThreadedDecoder();
// Decodes on the game thread: in pump(), within its budget, and at once in wait().
std::unique_ptr<PictureDecoder> makeGameThreadDecoder();

}  // namespace eng
