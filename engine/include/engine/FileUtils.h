#pragma once
// Asset files by relative path under the asset folder, and the app's writable folder.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng {

// No asset the game ships comes near this; a larger file is refused rather than read into memory.
constexpr size_t kMaxAssetBytes = size_t(64) << 20;

class FileUtils {
public:
    static FileUtils& get();

    // The folder assets are read from.
    void setAssetRoot(const std::string& dir);
    const std::string& getAssetRoot() const { return assetRoot_; }

    // Full path of an asset, or nothing (with a logged error) if the path is absolute,
    // has a ".." component or is empty: no asset path may leave the asset folder.
    std::optional<std::string> fullPathForAsset(const std::string& relative) const;
    // Whole content of an asset, or nothing (logged) when it is refused, is not a plain file (a folder,
    // a pipe, a device: refused without being opened), is larger than kMaxAssetBytes or cannot be read.
    std::optional<std::vector<uint8_t>> readAsset(const std::string& relative) const;
    // The same checks and reading for a file given by its full path (a platform's sound files).
    static std::optional<std::vector<uint8_t>> readFile(const std::string& fullPath);

    // Why a file was not read: the step that failed ("find", "open" or "read") and the reason.
    struct ReadProblem {
        const char* step = "read";
        std::string why;
    };
    // The whole content of a plain file of at most `maxBytes`, or nothing with `problem` set: a
    // folder, a pipe or a device is refused without being opened (it could wait for ever), and so is
    // a larger file. Logs nothing.
    static std::optional<std::vector<uint8_t>> readPlainFile(const std::string& path, size_t maxBytes,
                                                             ReadProblem& problem);
    bool assetExists(const std::string& relative) const;
    // True when anything at all (a file, a folder, a pipe) is at the asset path.
    bool assetPathTaken(const std::string& relative) const;

    // The app's writable folder, with a trailing slash.
    void setWritablePath(const std::string& dir);
    std::string getWritablePath() const { return writable_; }

    // Writes `data` to `fullPath` whole or not at all: into a temporary file beside it, flushed to
    // disk, then renamed over any file already there, so a failed or interrupted write leaves the
    // earlier file as it was. On failure the temporary file is removed, `why` (if given) gets the
    // system's reason and false is returned.
    static bool writeFileWhole(const std::string& fullPath, const std::vector<uint8_t>& data,
                               std::string* why = nullptr);

    // True for a relative path without "..", absolute or empty parts that would leave its folder.
    static bool isSafeRelativePath(const std::string& relative);

private:
    std::string assetRoot_ = "assets";
    std::string writable_ = "./";
};

}  // namespace eng
