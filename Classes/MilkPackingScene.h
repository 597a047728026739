#pragma once
#include "SceneFrame.h"

// The milk box packing chapter's first scene is not built yet: a plain coloured screen stands in for it, so
// that the loading screen has somewhere to go.
class MilkPackingScene : public SceneFrame<MilkPackingScene> {
public:
    static constexpr const char* kName = "MilkPackingScene";
    bool init();
};
