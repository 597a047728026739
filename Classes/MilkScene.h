#pragma once
#include "SceneFrame.h"

// The milking chapter's first scene is not built yet: a plain coloured screen stands in for it, so
// that the loading screen has somewhere to go.
class MilkScene : public SceneFrame<MilkScene> {
public:
    static constexpr const char* kName = "MilkScene";
    bool init();
};
