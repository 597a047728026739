#pragma once
// Static method calls through the recorded Java VM: look up, skip when missing, release references.
#include <optional>
#include <string>

namespace host {

// `cls` in dotted form. Returns false when the class or method cannot be found.
bool jniCallStaticVoid(const char* cls, const char* method, const char* sig, const std::string* stringArg);
std::optional<bool> jniCallStaticBool(const char* cls, const char* method, const char* sig);

}  // namespace host
