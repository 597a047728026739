#pragma once
#include "SceneFrame.h"

// The separation chapter's first scene is not built yet: a plain coloured screen stands in for it, so
// that the loading screen has somewhere to go.
class SeprationScene : public SceneFrame<SeprationScene> {
public:
    static constexpr const char* kName = "SeprationScene";
    bool init();
};
