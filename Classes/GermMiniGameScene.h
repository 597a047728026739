#pragma once
// Fourteen germs of three kinds drift about; the player shoots them kind by kind, each kind with its
// own gun, then Next leads through the loading screen to milking.
#include "SceneFrame.h"

class GermMiniGameScene : public SceneFrame<GermMiniGameScene> {
public:
    static constexpr const char* kName = "GermMiniGameScene";
    bool init() override;

    void onTouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event* event) override;

    // A random point of the rectangle the germs roam, (250.73874, 100.8307) to (750.73874, 461.1592).
    eng::Vec2 GetrandomGermPosition();
    // End of a germ's move: its next move, and a new size.
    void MoveGerms(eng::Node* node);
    // One random germ sound, and another in 3 s while any germ is left.
    void playRandomSound();

    void menuNextBack(eng::Ref* sender);
    // The germs of the kind being hunted; Next once all are shot.
    std::vector<eng::Node*> waitingFor() override;

private:
    // A list of `germs`, each germ set drifting in the list's order.
    template <size_t N>
    eng::RefPtr<eng::ObjectList> listOf(eng::Sprite* const (&germs)[N]);
    // A germ's first move, from where its row put it.
    void startDrifting(eng::Sprite* germ);

    // One kind of germ and its gun: the gun, its beam (a child of the gun), the card naming the
    // kind, and the kind's germs still alive.
    struct Gun {
        eng::Sprite* gun = nullptr;
        eng::Sprite* beam = nullptr;
        eng::Sprite* hint = nullptr;
        eng::RefPtr<eng::ObjectList> germs;
    };
    // A shot of gun k at the touch; a cleared kind hands over to the next gun.
    void shoot(size_t k, eng::Vec2 p);
    void cleared(size_t k);

    // Nodes are owned by the scene graph, the lists by the scene. Which germs are alive only the
    // lists say: a shot germ leaves its list and the layer.
    eng::Sprite* background = nullptr;
    Gun guns[3];  // kinds 1, 2 and 3, hunted in that order
};
