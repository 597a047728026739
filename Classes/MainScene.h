#pragma once
#include "SceneFrame.h"

// The title screen: an animated farm with music and a mooing cow, and three pulsing buttons: Play
// (through the loading screen to cow selection), the store's page of the game and the developer's page.
class MainScene : public SceneFrame<MainScene> {
public:
    static constexpr const char* kName = "MainScene";
    bool init() override;
    // The tractor's exhaust: the built-in smoke, trailing behind it as it drives.
    void showsSmoke();
    void onTouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event* event) override;

private:
    // Sprites owned by the scene graph, like every node field.
    eng::Sprite* background = nullptr;
    eng::Sprite* farmer = nullptr;
    eng::Sprite* farmerBlink = nullptr;
    eng::Sprite* developerPageButton = nullptr;
    eng::Sprite* storePageButton = nullptr;
    eng::Sprite* playButton = nullptr;
    eng::Sprite* titleText = nullptr;
    eng::Sprite* fence = nullptr;
    eng::Sprite* hut = nullptr;
    eng::Sprite* cowBody = nullptr;
    eng::Sprite* cowFace = nullptr;
    eng::Sprite* rightEar = nullptr;
    eng::Sprite* leftEar = nullptr;
    eng::Sprite* tail = nullptr;
    eng::Sprite* tailHairs = nullptr;
    eng::Sprite* nose = nullptr;
    eng::Sprite* leftLens = nullptr;
    eng::Sprite* rightLens = nullptr;
    eng::Sprite* pipeScenery1 = nullptr;
    eng::Sprite* pipeScenery2 = nullptr;
    eng::Sprite* pipe1 = nullptr;
    eng::Sprite* pipe2 = nullptr;
    eng::Sprite* pipe3 = nullptr;
    eng::Sprite* machine1 = nullptr;
    eng::Sprite* machine2 = nullptr;
    eng::Sprite* machine3 = nullptr;
    eng::Sprite* fan = nullptr;
    eng::Sprite* tractor = nullptr;
    eng::Sprite* backFence = nullptr;
    eng::ParticleSystem* smoke = nullptr;
};
