#pragma once
#include "SceneFrame.h"

// The loading screen between chapters: while a bar fills it asks the host for an interstitial
// advertisement, and when the advertisement closes or the bar is full it opens the scene that
// sceneNum names. It shows no banner of its own, takes no Back key and ignores touches.
class LoadScene : public SceneFrame<LoadScene> {
public:
    static constexpr const char* kName = "LoadScene";
    bool init() override;
    // One step of the countdown (scheduled every 0.01 s, so once a frame).
    void increaseBar();
    // The half-second interstitial poll.
    void changeTime();
    // Opens the chapter that sceneNum names (the story's table): 1 cow selection, 2 milking,
    // 3 separation, 4 milk box packing.
    void goToNextScene();

    // Which scene the loading screen opens next; set by whoever leads to it, never reset.
    static int sceneNum;
    // The running loading screen's countdown, in steps of 0.01; set to 8 at creation.
    static float currentTime;

private:
    // Sprites owned by the scene graph, like every node field.
    eng::Sprite* background = nullptr;
    eng::Sprite* titleText = nullptr;
    eng::Sprite* barBackground = nullptr;
    eng::Sprite* bar = nullptr;
    float barScale = 0;     // the horizontal scale the next step gives the bar
    float barDuration = 0;  // the countdown's starting value: sets the bar's growth per step
};
