#pragma once
#include "SceneFrame.h"

// Not built yet: an empty screen.
class WashScene : public SceneFrame<WashScene> {
public:
    static constexpr const char* kName = "WashScene";
    bool init();
};
