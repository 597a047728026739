#pragma once
// Fourteen germs of three kinds drift about; the player shoots them kind by kind, each kind with its
// own gun, then Next leads through the loading screen to milking.
#include "SceneFrame.h"

class GermMiniGameScene : public SceneFrame<GermMiniGameScene> {
public:
    static constexpr const char* kName = "GermMiniGameScene";
    ~GermMiniGameScene() override;
    bool init();

    void onTouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event* event) override;

    // A random point of the rectangle the germs roam, (250.73874, 100.8307) to (750.73874, 461.1592).
    eng::Vec2 GetrandomGermPosition();
    // End of a germ's move: its next move, and a new size.
    void MoveGerms(eng::Node* node);
    // One random germ sound, and another in 3 s while any germ is left.
    void playRandomSound();

    void menuNextBack(eng::Ref* sender);

private:
    // A germ at `pos` with its first move started, added to the layer.
    eng::Sprite* makeGerm(const char* picture, eng::Vec2 pos, float scale, const char* name);

    // Nodes are owned by the scene graph; the lists are retained by the scene and released with it.
    // A germ sprite field dangles once its germ is shot: only the lists say which germs are alive.
    eng::Sprite* background;
    eng::Sprite* firstGun;
    eng::Sprite* firstBeam;  // each beam is a child of its gun
    eng::ObjectList* firstGerms;
    eng::Sprite* firstGermSprites[5];
    eng::Sprite* secondGun;
    eng::Sprite* secondBeam;
    eng::ObjectList* secondGerms;
    eng::Sprite* secondGermSprites[5];
    eng::Sprite* firstHint;
    eng::Sprite* secondHint;
    eng::Sprite* thirdHint;
    eng::Sprite* thirdBeam;
    eng::Sprite* thirdGun;
    eng::ObjectList* thirdGerms;
    eng::Sprite* thirdGermSprites[4];
};
