#pragma once
// The trace file a run writes (--trace): the engine's trace events as JSON Lines (the session stamps
// them with the director's frames and game time).
#include <cstdio>
#include <string>

namespace platform {

class TraceFile {
public:
    TraceFile() = default;
    TraceFile(const TraceFile&) = delete;
    TraceFile& operator=(const TraceFile&) = delete;
    ~TraceFile();

    // Makes or empties the file at `path` and sends the engine's trace there. False, with `why`, for
    // a folder, a named pipe or a socket (opening a pipe waits for a reader that may never come) and
    // for what cannot be opened. A plain file or a device such as /dev/null is taken.
    bool open(const std::string& path, std::string& why);
    bool isOpen() const { return file_ != nullptr; }
    // Hands what was written so far to the system.
    void flush();
    // Stops the trace and closes the file; false, with `why`, when not all of it reached the file.
    bool close(std::string& why);

private:
    std::FILE* file_ = nullptr;
    int writeError_ = 0;  // the first failed write's errno
};

}  // namespace platform
