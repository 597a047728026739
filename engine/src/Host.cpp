/*
 * Stores one process-wide host pointer without owning it, null until set.
 */
#include "engine/Host.h"

namespace eng::host {

namespace {
NativeHost* g_host = nullptr;
}  // namespace

void setNativeHost(NativeHost* h) { g_host = h; }
NativeHost* nativeHost() { return g_host; }

}  // namespace eng::host
