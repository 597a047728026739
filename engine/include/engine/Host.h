#pragma once
// Static methods of the host application, reached through the Java VM when one was recorded, or
// through a native stand-in that the platform installs (desktop, headless tests).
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
// The stand-in used when no Java VM was recorded; null means every lookup fails.
void setNativeHost(NativeHost* h);
NativeHost* nativeHost();
// The Java VM recorded by the library's load hook (a JavaVM*), or null.
void setJavaVM(void* vm);
void* javaVM();
}  // namespace host

}  // namespace eng
