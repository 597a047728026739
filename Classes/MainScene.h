#pragma once
#include "SceneFrame.h"

// Not built yet: an empty screen.
class MainScene : public SceneFrame<MainScene> {
public:
    static constexpr const char* kName = "MainScene";
    bool init();
};
