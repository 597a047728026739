#pragma once
#include "SceneFrame.h"

// Not built yet: an empty screen.
class GermMiniGameScene : public SceneFrame<GermMiniGameScene> {
public:
    static constexpr const char* kName = "GermMiniGameScene";
    bool init();
};
