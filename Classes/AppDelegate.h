#pragma once
// The application object: brings up the 960x640 canvas and the title, pauses and resumes with the app.
#include <string>

#include "engine/Application.h"

class AppDelegate : public eng::Application {
public:
    ~AppDelegate() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    // The scene the game will start on: the one a tool named (--start) if there is such a class,
    // else the title.
    static std::string firstScene();
};
