#pragma once
// The host stand-in of scripted runs (the runner's and a test page's): records every call to the
// trace; the interstitial follows --ads.
#include <string>

#include "engine/Host.h"

namespace platform {

class TestHost : public eng::NativeHost {
public:
    // `ads`: none (the interstitial's methods cannot be found), never-closes, closes-after:S.
    explicit TestHost(const std::string& ads);
    bool callVoid(const std::string& cls, const std::string& method, const std::string& sig,
                  const std::string* arg) override;
    std::optional<bool> callBool(const std::string& cls, const std::string& method, const std::string& sig) override;

private:
    bool interstitialMethod(const std::string& m) const;
    bool closed() const;
    enum class Mode { None, NeverCloses, ClosesAfter } mode_ = Mode::None;
    double closeAfter_ = 0;
    bool shown_ = false;
    double shownAt_ = 0;
};

}  // namespace platform
