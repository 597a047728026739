/*
 * Answers the engine's host calls in a web page by method name alone: links and the exit dialogue
 * go to the page's script, and the result says whether the method is known here.
 */
#include "web/WebHost.h"

#include <emscripten.h>

#include "engine/Director.h"
#include "engine/Log.h"

EM_JS(void, web_open_url, (const char* url), { Module.vellomarPage.openURL(UTF8ToString(url)); });
EM_JS(void, web_exit_dialogue, (), { Module.vellomarPage.exitDialogue(); });

namespace platform {

bool WebHost::callVoid(const std::string&, const std::string& method, const std::string&, const std::string* arg) {
    if (method == "openURL") {
        if (!arg) return true;
        if (arg->rfind("https://", 0) != 0 && arg->rfind("http://", 0) != 0) {
            eng::log("host: not opening '%s': only web addresses open in a new tab", arg->c_str());
            return true;
        }
        web_open_url(arg->c_str());
        return true;
    }
    if (method == "showExitDialogue") {
        web_exit_dialogue();
        return true;
    }
    // A banner is asked for and hidden, but there is none to show; the interstitial is never found.
    return method == "showAddBanner" || method == "hideAddBanner";
}

// An empty optional means no answer, which a caller can tell from false.
std::optional<bool> WebHost::callBool(const std::string&, const std::string&, const std::string&) {
    return std::nullopt;
}

}  // namespace platform
