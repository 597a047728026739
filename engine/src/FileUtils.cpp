#include "engine/FileUtils.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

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
    writable_ = dir.empty() ? "./" : dir;
    if (writable_.back() != '/') writable_ += '/';
}

bool FileUtils::isSafeRelativePath(const std::string& rel) {
    if (rel.empty() || rel[0] == '/' || rel[0] == '\\') return false;
    if (rel.find('\0') != std::string::npos) return false;
    size_t start = 0;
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
    // Plain C reads: a stream would throw on a folder, and a folder or a device is no asset.
    std::FILE* f = std::fopen(full->c_str(), "rb");
    if (!f) {
        log("file: cannot open asset '%s'", full->c_str());
        return std::nullopt;
    }
    struct stat st {};
    std::optional<std::vector<uint8_t>> out;
    if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
        log("file: cannot read asset '%s': %s", full->c_str(), S_ISDIR(st.st_mode) ? "it is a folder" : "not a plain file");
    } else if (uint64_t(st.st_size) > kMaxAssetBytes) {
        log("file: cannot read asset '%s': too large (%lld bytes, at most %zu)", full->c_str(), (long long)st.st_size,
            kMaxAssetBytes);
    } else {
        std::vector<uint8_t> data(size_t(st.st_size));
        size_t got = data.empty() ? 0 : std::fread(data.data(), 1, data.size(), f);
        if (got != data.size() || std::ferror(f))
            log("file: cannot read asset '%s': %s", full->c_str(), std::ferror(f) ? std::strerror(errno) : "it changed while read");
        else
            out = std::move(data);
    }
    std::fclose(f);
    return out;
}

bool FileUtils::assetExists(const std::string& rel) const {
    if (!isSafeRelativePath(rel)) return false;
    struct stat st {};
    return stat((assetRoot_ + "/" + rel).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace eng
