/*
 * Forwards each host request to a Java method on one fixed class, through two helpers that pair a
 * method name with its JNI signature. Without a native host, commands do nothing and queries come
 * back empty, so callers must tell "no answer" apart from false.
 */
#include "HostBridge.h"

#include <string>

#include "engine/Host.h"

namespace host {

namespace {
const char* const kHostClass = "com.brunhollow.Vellomar.Vellomar";

void callVoid(const char* method, const char* sig, const std::string* arg = nullptr) {
    if (auto* h = eng::host::nativeHost()) h->callVoid(kHostClass, method, sig, arg);
}

std::optional<bool> callBool(const char* method, const char* sig) {
    if (auto* h = eng::host::nativeHost()) return h->callBool(kHostClass, method, sig);
    return std::nullopt;
}
}  // namespace

void showExitDialogue() { callVoid("showExitDialogue", "()V"); }

void openURL(const char* url) {
    // A null url goes out as an empty string; the local copy stays alive until callVoid returns.
    std::string address = url ? url : "";
    callVoid("openURL", "(Ljava/lang/String;)V", &address);
}

void showAddBanner() { callVoid("showAddBanner", "()V"); }
void hideAddBanner() { callVoid("hideAddBanner", "()V"); }
void requestNewInterstitial() { callVoid("requestNewInterstitial", "()V"); }
std::optional<bool> isInterstialOpen() { return callBool("isInterstialOpen", "()Z"); }
void showAdmobInterstitial() { callVoid("showAdmobInterstitial", "()V"); }
std::optional<bool> isInterstialClosed() { return callBool("isInterstialClosed", "()Z"); }

}  // namespace host
