#pragma once
#include "SceneFrame.h"

// Not built yet: an empty screen.
class SelectionScene : public SceneFrame<SelectionScene> {
public:
    static constexpr const char* kName = "SelectionScene";
    bool init();
    static int cowSelected;
};
