/*
 * Sends the engine's trace lines to a stdio file and keeps the first write error for later. The
 * sink that `open` installs captures this object and uses `file_`, so `close` removes it before
 * closing the file. A failed write does not stop the run; it shows in the result of `close`.
 */
#include "common/TraceFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/Director.h"
#include "engine/Log.h"

namespace platform {

namespace {
// Empty for a kind of file a trace may go to.
const char* refusal(mode_t mode) {
    if (S_ISDIR(mode)) return "it is a folder";
    if (S_ISFIFO(mode)) return "it is a named pipe, not a plain file";
    if (S_ISSOCK(mode)) return "it is a socket, not a plain file";
    if (S_ISBLK(mode)) return "it is a disk, not a plain file";
    return "";
}
}  // namespace

TraceFile::~TraceFile() {
    std::string ignored;
    close(ignored);
}

bool TraceFile::open(const std::string& path, std::string& why) {
    std::string unused;
    close(unused);
    // Looked at before opening, and the open does not wait either, should a pipe appear in between.
    struct stat st {};
    // A path that cannot be looked at, such as a file not made yet, goes on to the open, which
    // reports any real error.
    if (::stat(path.c_str(), &st) == 0 && *refusal(st.st_mode)) {
        why = refusal(st.st_mode);
        return false;
    }
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        // With O_NONBLOCK, opening a pipe that has no reader fails with ENXIO instead of waiting.
        why = errno == ENXIO ? "it is a named pipe, not a plain file" : std::strerror(errno);
        return false;
    }
    // Checks the opened file itself, since the path may have changed meanwhile; a pipe that has a
    // reader opens without error and is caught here.
    bool seen = ::fstat(fd, &st) == 0;
    if (!seen || *refusal(st.st_mode)) {
        why = seen ? refusal(st.st_mode) : std::strerror(errno);
        ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    file_ = ::fdopen(fd, "w");
    if (!file_) {
        why = std::strerror(errno);
        ::close(fd);
        return false;
    }
    writeError_ = 0;
    eng::trace::setSink([this](const std::string& line) {
        if ((std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fputc('\n', file_) == EOF) &&
            !writeError_)
            writeError_ = errno;
    });
    return true;
}

void TraceFile::flush() {
    if (file_ && std::fflush(file_) != 0 && !writeError_) writeError_ = errno;
}

bool TraceFile::close(std::string& why) {
    if (!file_) return true;
    eng::trace::setSink(nullptr);
    bool bad = writeError_ != 0 || std::ferror(file_) != 0;
    // Closing writes out what is still buffered, so a full disk may show only here.
    if (std::fclose(file_) != 0 && !bad) {
        bad = true;
        writeError_ = errno;
    }
    file_ = nullptr;
    if (bad) why = writeError_ ? std::strerror(writeError_) : "a write failed";
    return !bad;
}

}  // namespace platform
