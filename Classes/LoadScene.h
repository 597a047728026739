#pragma once
#include "SceneFrame.h"

// Not built yet: an empty screen.
class LoadScene : public SceneFrame<LoadScene> {
public:
    static constexpr const char* kName = "LoadScene";
    bool init();
    static int sceneNum;
    static float currentTime;
};
