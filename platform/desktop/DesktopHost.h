#pragma once
// The host stand-in on the desktop: the system's browser opener behind the parent gate, an exit
// dialogue of its own, no adverts.
#include "desktop/DesktopDialog.h"
#include "engine/Host.h"

namespace platform {

class DesktopHost : public eng::NativeHost {
public:
    bool callVoid(const std::string& cls, const std::string& method, const std::string& sig,
                  const std::string* arg) override;
    std::optional<bool> callBool(const std::string& cls, const std::string& method, const std::string& sig) override;

    // Hands a web address to the browser opener through an argument vector; only http(s) addresses.
    static bool openInBrowser(const std::string& url);
    // Collects the browser openers that have finished.
    static void reapOpeners();

private:
    dialog::GateRest gateRest_;  // the gate's wrong answers, from one link to the next
};

}  // namespace platform
