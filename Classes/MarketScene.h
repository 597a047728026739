#pragma once
#include "SceneFrame.h"

// Not built yet: a plain coloured screen stands in for it, so that the chain has somewhere to go.
class MarketScene : public SceneFrame<MarketScene> {
public:
    static constexpr const char* kName = "MarketScene";
    bool init();
};
