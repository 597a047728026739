#pragma once
#include "SceneFrame.h"

// Not built yet: a plain coloured screen stands in for it, so that the chain has somewhere to go.
class Loading1Scene : public SceneFrame<Loading1Scene> {
public:
    static constexpr const char* kName = "Loading1Scene";
    bool init();
};
