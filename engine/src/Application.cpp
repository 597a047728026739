/*
 * Keeps a pointer to the one application object from its construction to its destruction; run
 * calls the launch hook and returns 0 without looping.
 */
#include "engine/Application.h"

#include "engine/Log.h"

namespace eng {

namespace {
Application* g_app = nullptr;
}

Application::Application() {
    logAssert(g_app == nullptr, "only one application object may exist");
    g_app = this;
}

Application::~Application() {
    if (g_app == this) g_app = nullptr;
}

Application* Application::getInstance() { return g_app; }

int Application::run() {
    applicationDidFinishLaunching();
    return 0;
}

}  // namespace eng
