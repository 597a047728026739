#pragma once
// The application object: brings up the 960x640 canvas and the title, pauses and resumes with the app.
#include "engine/Application.h"

class AppDelegate : public eng::Application {
public:
    ~AppDelegate() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
