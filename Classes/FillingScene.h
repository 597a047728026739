#pragma once
#include "SceneFrame.h"

// Not built yet: a plain coloured screen stands in for it, so that the chain has somewhere to go.
class FillingScene : public SceneFrame<FillingScene> {
public:
    static constexpr const char* kName = "FillingScene";
    bool init();
};
