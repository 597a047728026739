#pragma once
#include "SceneFrame.h"

// Not built yet: a plain coloured screen stands in for it, so that the chain has somewhere to go.
class EndScene : public SceneFrame<EndScene> {
public:
    static constexpr const char* kName = "EndScene";
    bool init();
};
