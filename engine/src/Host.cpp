#include "engine/Host.h"

namespace eng::host {

namespace {
NativeHost* g_host = nullptr;
void* g_vm = nullptr;
}  // namespace

void setNativeHost(NativeHost* h) { g_host = h; }
NativeHost* nativeHost() { return g_host; }
void setJavaVM(void* vm) { g_vm = vm; }
void* javaVM() { return g_vm; }

}  // namespace eng::host
