#pragma once
// The shop counter at the end of the chain: the shopkeeper with the goods, the stars, and a
// drop-down of three buttons (home to the title, play again from cow selection, the snapshot).
#include "SceneFrame.h"

class EndScene : public SceneFrame<EndScene> {
public:
    static constexpr const char* kName = "EndScene";
    bool init() override;

    // All four buttons: the toggle opens and closes the drop-down, the other three act only once
    // their opening slide has ended.
    void menuNextBack(eng::Ref* sender);
    // Hides the drop-down's buttons, 0.5 s into their 0.7 s closing slide.
    void hideMenuChild();
    // The toggle button while the drop-down is closed; its buttons once they have slid open.
    std::vector<eng::Node*> waitingFor() override;

private:
    // Draws the running scene into a canvas-sized picture and saves it as "screenshot.png" in the
    // writable folder; a failed save is logged and changes nothing on disk.
    void saveSnapshot();

    // Nodes, owned by the scene graph.
    eng::Sprite* background = nullptr;
    eng::Sprite* counter = nullptr;
    eng::Sprite* shopkeeper = nullptr;
    eng::Sprite* shopkeeperBlink = nullptr;  // the closed eyes, shown for a blink
    eng::Sprite* priceMachine = nullptr;
    eng::Sprite* money = nullptr;
    eng::Sprite* milkPack = nullptr;
    eng::Sprite* goodsBox = nullptr;
    eng::ImageButton* menuToggleButton = nullptr;  // its tag is the drop-down's state: 1 closed, 2 open
    eng::ImageButton* homeButton = nullptr;        // the drop-down's buttons are children of the toggle's
    eng::ImageButton* replayButton = nullptr;      // space, in a menu of their own
    eng::ImageButton* cameraButton = nullptr;
    eng::ParticleSystem* arrivalStars = nullptr;
};
