#include "HostBridgeJni.h"

// Filled in with the JNI entry points; until then nothing is found.
namespace host {

bool jniCallStaticVoid(const char*, const char*, const char*, const std::string*) { return false; }
std::optional<bool> jniCallStaticBool(const char*, const char*, const char*) { return std::nullopt; }

}  // namespace host
