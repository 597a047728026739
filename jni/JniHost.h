#pragma once
// The host application's static methods reached through the Java VM that loaded the library.
#include <jni.h>

#include "engine/Host.h"

namespace jnihost {

class JniHost : public eng::NativeHost {
public:
    explicit JniHost(JavaVM* vm) : vm_(vm) {}
    // `cls` in dotted form. False when the class or method cannot be found.
    bool callVoid(const std::string& cls, const std::string& method, const std::string& sig,
                  const std::string* arg) override;
    std::optional<bool> callBool(const std::string& cls, const std::string& method, const std::string& sig) override;

private:
    JavaVM* vm_;
};

}  // namespace jnihost
