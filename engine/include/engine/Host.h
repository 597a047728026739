#pragma once
// Static methods of the host application, reached through the host the platform installs (a Java
// VM's, the desktop's, the headless tests').
#include <optional>
#include <string>

namespace eng {

class NativeHost {
public:
    virtual ~NativeHost() = default;
    // Calls a void static method; `arg` is its one string argument, if it has one.
    // Returns false when the method cannot be found (nothing was called).
    virtual bool callVoid(const std::string& cls, const std::string& method, const std::string& sig,
                          const std::string* arg) = 0;
    // Calls a boolean static method; nothing when it cannot be found.
    virtual std::optional<bool> callBool(const std::string& cls, const std::string& method,
                                         const std::string& sig) = 0;
};

namespace host {
// The host the game's calls go to; null means every lookup fails.
void setNativeHost(NativeHost* h);
NativeHost* nativeHost();
}  // namespace host

}  // namespace eng
