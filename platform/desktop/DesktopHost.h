#pragma once
// The host stand-in on the desktop: the system's browser opener, a real exit dialogue, no adverts.
#include "engine/Host.h"

namespace platform {

class DesktopHost : public eng::NativeHost {
public:
    explicit DesktopHost(void* window) : window_(window) {}
    bool callVoid(const std::string& cls, const std::string& method, const std::string& sig,
                  const std::string* arg) override;
    std::optional<bool> callBool(const std::string& cls, const std::string& method, const std::string& sig) override;

    // Hands a web address to the browser opener through an argument vector; only http(s) addresses.
    static bool openInBrowser(const std::string& url);
    // Collects the browser openers that have finished.
    static void reapOpeners();

private:
    void* window_;  // SDL_Window*
};

}  // namespace platform
