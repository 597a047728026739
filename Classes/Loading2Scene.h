#pragma once
#include "SceneFrame.h"

// Not built yet: a plain coloured screen stands in for it, so that the chain has somewhere to go.
class Loading2Scene : public SceneFrame<Loading2Scene> {
public:
    static constexpr const char* kName = "Loading2Scene";
    bool init();
};
