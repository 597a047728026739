/*
 * Reads files below one asset folder and writes files by replacing them whole. An asset name
 * passes isSafeRelativePath before it is joined to assetRoot_; the full path then goes through
 * readFile to readPlainFile, which reports a failed step and its reason. The file calls are plain
 * POSIX ones, so each function closes its own descriptor on the way out. The instance from get()
 * holds both folders, which must be set before the calls that depend on them.
 */
#include "engine/FileUtils.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/Log.h"

namespace eng {

FileUtils& FileUtils::get() {
    static FileUtils f;
    return f;
}

void FileUtils::setAssetRoot(const std::string& dir) {
    assetRoot_ = dir;
    while (assetRoot_.size() > 1 && assetRoot_.back() == '/') assetRoot_.pop_back();
}

void FileUtils::setWritablePath(const std::string& dir) {
    // The result is never empty, so back() has a character to look at, and it ends in a slash so
    // that a name can be appended: "save" becomes "save/".
    writable_ = dir.empty() ? "./" : dir;
    if (writable_.back() != '/') writable_ += '/';
}

// Splits the text at both kinds of slash and refuses a part that is exactly two dots: "a/../b"
// fails, "a..b/c" passes. The disk is not consulted.
bool FileUtils::isSafeRelativePath(const std::string& rel) {
    if (rel.empty() || rel[0] == '/' || rel[0] == '\\') return false;
    // c_str() would end at an embedded NUL, so the path opened would differ from the one checked.
    if (rel.find('\0') != std::string::npos) return false;
    size_t start = 0;
    // The bound includes size(), so the empty part after a final slash is visited too: for "a/"
    // start goes 0, 2, 3.
    while (start <= rel.size()) {
        size_t end = rel.find_first_of("/\\", start);
        if (end == std::string::npos) end = rel.size();
        std::string part = rel.substr(start, end - start);
        if (part == "..") return false;
        start = end + 1;
    }
    return true;
}

std::optional<std::string> FileUtils::fullPathForAsset(const std::string& rel) const {
    if (!isSafeRelativePath(rel)) {
        log("file: refused asset path '%s': it must stay inside the asset folder", rel.c_str());
        return std::nullopt;
    }
    return assetRoot_ + "/" + rel;
}

std::optional<std::vector<uint8_t>> FileUtils::readAsset(const std::string& rel) const {
    auto full = fullPathForAsset(rel);
    if (!full) return std::nullopt;
    return readFile(*full);
}

// An empty file gives an empty vector, not nullopt, so callers must test the optional and not the
// size.
std::optional<std::vector<uint8_t>> FileUtils::readPlainFile(const std::string& path, size_t maxBytes,
                                                              ReadProblem& problem) {
    // The early exits return its nullopt; once the file is open the result is dropped and `out`
    // stays empty, so that control still reaches the close.
    auto fail = [&](const char* step, std::string why) {
        problem.step = step;
        problem.why = std::move(why);
        return std::nullopt;
    };
    // The kind is checked before opening: opening a named pipe waits for a writer, and a device may
    // never end. The open itself does not wait either, should the file change in between.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return fail("find", std::strerror(errno));
    auto refusal = [&](const struct stat& s) -> std::string {
        if (S_ISDIR(s.st_mode)) return "it is a folder";
        if (!S_ISREG(s.st_mode)) return "not a plain file";
        if (uint64_t(s.st_size) > maxBytes)
            return "too large (" + std::to_string((long long)s.st_size) + " bytes, at most " + std::to_string(maxBytes) + ")";
        return "";
    };
    if (std::string no = refusal(st); !no.empty()) return fail("read", no);
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return fail("open", std::strerror(errno));
    std::optional<std::vector<uint8_t>> out;
    // Looks at the opened file itself, since the path may name another one by now; the buffer
    // takes its size from here.
    if (::fstat(fd, &st) != 0) {
        fail("read", std::strerror(errno));
    } else if (std::string no = refusal(st); !no.empty()) {
        fail("read", no);
    } else {
        std::vector<uint8_t> data(size_t(st.st_size));
        size_t got = 0;
        int err = 0;
        while (got < data.size()) {
            ssize_t n = ::read(fd, data.data() + got, data.size() - got);
            if (n < 0 && errno == EINTR) continue;
            // Zero means the file ended before the size fstat gave; err then stays 0 to tell this
            // from a read error.
            if (n <= 0) {
                err = n < 0 ? errno : 0;
                break;
            }
            got += size_t(n);
        }
        if (got != data.size())
            fail("read", err ? std::strerror(err) : "it changed while read");
        else
            out = std::move(data);
    }
    ::close(fd);
    return out;
}

std::optional<std::vector<uint8_t>> FileUtils::readFile(const std::string& path) {
    ReadProblem problem;
    auto data = readPlainFile(path, kMaxAssetBytes, problem);
    if (data) return data;
    if (std::strcmp(problem.step, "find") == 0) log("file: cannot open asset '%s'", path.c_str());
    else log("file: cannot %s asset '%s': %s", problem.step, path.c_str(), problem.why.c_str());
    return std::nullopt;
}

bool FileUtils::assetExists(const std::string& rel) const {
    if (!isSafeRelativePath(rel)) return false;
    struct stat st {};
    return stat((assetRoot_ + "/" + rel).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Unlike assetExists, this also counts a folder or any other kind of file.
bool FileUtils::assetPathTaken(const std::string& rel) const {
    if (!isSafeRelativePath(rel)) return false;
    struct stat st {};
    return ::stat((assetRoot_ + "/" + rel).c_str(), &st) == 0;
}

// Until the final rename the old file is untouched. A failure removes the temporary file and puts
// the step and the system's message in *why, unless why is null.
bool FileUtils::writeFileWhole(const std::string& path, const std::vector<uint8_t>& data, std::string* why) {
    auto fail = [&](const char* step, int err) {
        if (why) *why = std::string(step) + ": " + std::strerror(err);
        return false;
    };
    // The temporary file lives in the same folder, so the rename cannot cross file systems; it is
    // made new (never an existing file) with the usual permissions of a new file.
    static unsigned serial = 0;
    std::string tmp;
    int fd = -1;
    // Only a name that already exists earns another try, with the next serial.
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        tmp = path + ".part-" + std::to_string(::getpid()) + "-" + std::to_string(++serial);
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return fail("cannot create a temporary file", errno);
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // errno is saved first because close and unlink may overwrite it. A write that takes
            // no bytes sets none, so EIO is reported.
            int err = n < 0 ? errno : EIO;
            ::close(fd);
            ::unlink(tmp.c_str());
            return fail("cannot write", err);
        }
        done += size_t(n);
    }
    // The bytes must be on disk before the name points at them.
    if (::fsync(fd) != 0) {
        int err = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        return fail("cannot flush", err);
    }
    // A delayed write error can still surface at close, so the rename waits for its result.
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        return fail("cannot close", err);
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        return fail("cannot replace the file", err);
    }
    return true;
}

}  // namespace eng
