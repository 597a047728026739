/*
 * Answers the game's host calls by method name alone, ignoring class and signature. An openURL
 * request goes through the parent gate to openInBrowser, which starts a child process and keeps
 * its pid in a process-wide list; each successful start also sweeps finished children from that
 * list.
 */
#include "desktop/DesktopHost.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <vector>

#include "desktop/DesktopDialog.h"
#include "engine/Director.h"
#include "engine/Log.h"

extern char** environ;

namespace platform {

namespace {
std::vector<pid_t>& openers() {
    static std::vector<pid_t> pids;
    return pids;
}
}  // namespace

void DesktopHost::reapOpeners() {
    std::erase_if(openers(), [](pid_t pid) {
        int status = 0;
        // Zero means the child still runs, so its pid stays; a collected child or an error (-1)
        // drops the entry.
        return waitpid(pid, &status, WNOHANG) != 0;
    });
}

bool DesktopHost::openInBrowser(const std::string& url) {
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
        eng::log("host: not opening '%s': only web addresses are handed to the browser", url.c_str());
        return false;
    }
    std::string prog = "xdg-open";
    // The address travels as one argument with no shell between, so characters such as & or ; are
    // not interpreted.
    char* argv[] = {prog.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, prog.c_str(), nullptr, nullptr, argv, environ) != 0) {
        eng::log("host: cannot start xdg-open for '%s'", url.c_str());
        return false;
    }
    // Reaped later without blocking the game: the opener may wait for the browser.
    openers().push_back(pid);
    reapOpeners();
    return true;
}

bool DesktopHost::callVoid(const std::string&, const std::string& method, const std::string&, const std::string* arg) {
    if (method == "openURL") {
        // A link leaves the game only past the parent gate.
        if (arg && dialog::parentGate(gateRest_)) openInBrowser(*arg);
        // True even when the gate refuses or arg is null: the method was recognised, not
        // necessarily carried out.
        return true;
    }
    if (method == "showExitDialogue") {
        if (dialog::askToLeave()) eng::Director::getInstance()->end();
        return true;
    }
    // Banner and interstitial: there are no adverts on the desktop.
    return method == "showAddBanner" || method == "hideAddBanner" || method == "requestNewInterstitial" ||
           method == "showAdmobInterstitial";
}

std::optional<bool> DesktopHost::callBool(const std::string&, const std::string& method, const std::string&) {
    if (method == "isInterstialOpen" || method == "isInterstialClosed") return false;
    // An empty optional, unlike false, marks a method not answered here.
    return std::nullopt;
}

}  // namespace platform
