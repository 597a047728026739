/*
 * Answers the game's native calls from a script: the constructor picks the mode, `callVoid` notes
 * when the interstitial is shown, and `callBool` derives open or closed from that. No timer runs;
 * each question compares the director's game time with the time of showing.
 */
#include "common/TestHost.h"

#include <cstdlib>

#include "engine/Director.h"
#include "engine/Log.h"

namespace platform {

TestHost::TestHost(const std::string& ads) {
    if (ads == "never-closes") mode_ = Mode::NeverCloses;
    if (ads.rfind("closes-after:", 0) == 0) {
        mode_ = Mode::ClosesAfter;
        // Skips the prefix's 13 characters: "closes-after:2.5" gives 2.5. Text that is no number
        // gives 0, which closes the interstitial as soon as it is shown.
        closeAfter_ = std::strtod(ads.c_str() + 13, nullptr);
    }
}

bool TestHost::interstitialMethod(const std::string& m) const {
    return m == "requestNewInterstitial" || m == "isInterstialOpen" || m == "showAdmobInterstitial" ||
           m == "isInterstialClosed";
}

bool TestHost::closed() const {
    double now = eng::Director::getInstance()->getTotalTime();
    // The 1e-9 absorbs rounding: 1.1 + 2.2 sums to 3.3000000000000003, which a clock at 3.3 would
    // otherwise miss.
    return mode_ == Mode::ClosesAfter && shown_ && now + 1e-9 >= shownAt_ + closeAfter_;
}

bool TestHost::callVoid(const std::string&, const std::string& method, const std::string&, const std::string* arg) {
    if (mode_ == Mode::None && interstitialMethod(method)) {
        eng::trace::emit("host", "\"call\":" + eng::trace::quote(method) + ",\"found\":false");
        return false;
    }
    std::string fields = "\"call\":" + eng::trace::quote(method);
    if (arg) fields += ",\"arg\":" + eng::trace::quote(*arg);
    eng::trace::emit("host", fields);
    if (method == "requestNewInterstitial") shown_ = false;
    // Showing it again keeps the first time; only a new request starts over.
    if (method == "showAdmobInterstitial" && !shown_) {
        shown_ = true;
        shownAt_ = eng::Director::getInstance()->getTotalTime();
    }
    return true;
}

std::optional<bool> TestHost::callBool(const std::string&, const std::string& method, const std::string&) {
    if (mode_ == Mode::None && interstitialMethod(method)) {
        eng::trace::emit("host", "\"call\":" + eng::trace::quote(method) + ",\"found\":false");
        // No value means the method was not found, which differs from an answer of false.
        return std::nullopt;
    }
    bool result = false;
    if (method == "isInterstialOpen") result = shown_ && !closed();
    if (method == "isInterstialClosed") result = closed();
    eng::trace::emit("host", "\"call\":" + eng::trace::quote(method) + ",\"result\":" + (result ? "true" : "false"));
    return result;
}

}  // namespace platform
