#pragma once
// The meadow where the chosen cow is cleaned in five stages: cloth, brush, sponge, shower, drying cloth.
#include "CowRig.h"
#include "Drag.h"
#include "Layout.h"
#include "SceneFrame.h"

class WashScene : public SceneFrame<WashScene>, public CowAnimations<WashScene> {
public:
    static constexpr const char* kName = "WashScene";

    bool init() override;
    void onTouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event* event) override;
    void onTouchesMoved(const std::vector<eng::Touch*>& touches, eng::Event* event) override;
    void onTouchesEnded(const std::vector<eng::Touch*>& touches, eng::Event* event) override;

    // Every walk-cycle member acts on the one cow of this scene.
    eng::Sprite* cowSprite(int variant);
    // The cow has arrived: it stands on frame 1 and the cloth may be taken.
    void CoWStopAction();
    void EagleAnimation1();
    void EagleAnimation2();
    // A new spray on the shower, not yet emitting.
    void ShowerParticle();
    void menuNextBack(eng::Ref* sender);
    // The open stage's tool on the shelf, once it no longer pulses by itself; Next at the end.
    std::vector<eng::Node*> waitingFor() override;

private:
    void buildMeadow();
    void buildTools();

    // Nodes, owned by the scene graph.
    eng::Sprite* background = nullptr;
    eng::Sprite* fence = nullptr;
    eng::Sprite* shelves = nullptr;
    eng::Sprite* eagle = nullptr;
    eng::Sprite* dirtPieces[7] = {};
    eng::Sprite* insects[8] = {};
    eng::Sprite* mud = nullptr;
    eng::Sprite* clouds[3] = {};
    eng::Sprite* showerButton = nullptr;
    eng::Sprite* shelfCloth = nullptr;
    eng::Sprite* tub = nullptr;
    eng::Sprite* brush = nullptr;
    // dryingCloth, shower, scrubCloth and handBrush are in-hand copies of the shelf tools, hidden at
    // rest; the sponge has none: it follows the finger itself.
    eng::Sprite* dryingCloth = nullptr;
    eng::Sprite* bubbleZones[4] = {};  // invisible boxes where the sponge lathers
    eng::Sprite* shower = nullptr;
    eng::Sprite* scrubCloth = nullptr;
    eng::Sprite* sponge = nullptr;
    eng::Sprite* handBrush = nullptr;
    eng::Sprite* cow = nullptr;
    cowrig::Parts parts;
    eng::Sprite* drops[9] = {};  // water on the cow: shown by the shower, wiped by the drying cloth
    eng::ParticleSystem* showerSpray = nullptr;  // a child of shower while it is in hand

    // Where the scene is: one stage open at a time, each with its tool pulsing on the shelf.
    enum class Stage {
        Arriving,  // the cow walks in; no tool reacts
        Wiping,    // the cloth takes the dirt off
        Brushing,  // the brush sweeps the insects off
        Soaping,   // the sponge lathers the cow
        Rinsing,   // the shower rinses the bubbles away
        Drying,    // the drying cloth wipes the drops off
        Finished,  // Next is shown; the drying cloth can still be dragged
    };
    Stage stage = Stage::Arriving;
    bool dirtRemoved[7] = {};
    bool insectRemoved[8] = {};
    int bubblesMade = 0;    // over all sponge drags
    int bubblesRinsed = 0;  // over all shower drags
    // The tools in the order a touch tries them: cloth, brush, sponge, shower, drying cloth.
    Drag tools[5];

    eng::RefPtr<eng::ObjectList> bubbles;  // bubbles not yet rinsed, in the order made
};
