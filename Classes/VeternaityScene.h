#pragma once
#include "SceneFrame.h"

// Not built yet: an empty screen.
class VeternaityScene : public SceneFrame<VeternaityScene> {
public:
    static constexpr const char* kName = "VeternaityScene";
    bool init();
};
