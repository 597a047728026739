#pragma once
// The cream separator room: the start switch sets both motors swinging and their drums spinning,
// with a machine hum; the stop switch in its place halts everything where it is.
#include "SceneFrame.h"

class SeprationScene : public SceneFrame<SeprationScene> {
public:
    static constexpr const char* kName = "SeprationScene";
    bool init() override;

    // The drums' two pictures; one action flips both, so they always match.
    void animation1();
    void animation2();
    // Next, Back and both switches.
    void menuNextBack(eng::Ref* sender);

private:
    // Nodes, owned by the scene graph. Which switch shows is the scene's whole state.
    eng::Sprite* background = nullptr;
    eng::Sprite* switchBase = nullptr;
    eng::Sprite* indicationHand = nullptr;
    eng::Sprite* rightMotor = nullptr;
    eng::Sprite* leftMotor = nullptr;
    eng::Sprite* rightSeparator = nullptr;  // a child of rightMotor
    eng::Sprite* leftSeparator = nullptr;   // a child of leftMotor
    eng::ImageButton* startSwitch = nullptr;
    eng::ImageButton* stopSwitch = nullptr;
};
