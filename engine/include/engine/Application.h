#pragma once
// The application object the platform drives.

namespace eng {

class Application {
public:
    Application();
    virtual ~Application();
    static Application* getInstance();
    // Called once by run(); returns true when launching succeeded.
    virtual bool applicationDidFinishLaunching() = 0;
    // The app left the foreground.
    virtual void applicationDidEnterBackground() = 0;
    // The app is about to come back to the foreground.
    virtual void applicationWillEnterForeground() = 0;
    // Starts the application: calls applicationDidFinishLaunching. Returns 0.
    int run();
};

}  // namespace eng
