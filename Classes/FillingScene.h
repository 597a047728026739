#pragma once
// The filling line: the conveyor brings an empty cream tub, then a butter tub, then a yogurt tub
// under their stations; a pulled lever fills the waiting tub and sends it on.
#include "Conveyor.h"
#include "SceneFrame.h"

class FillingScene : public SceneFrame<FillingScene> {
public:
    static constexpr const char* kName = "FillingScene";
    bool init() override;

    void onTouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event* event) override;

    // Each stream's two pictures, flipped forever from creation, seen or not.
    void creamAnimation1();
    void creamAnimation2();
    void butterAnimation1();
    void butterAnimation2();
    void yogurtAnimation1();
    void yogurtAnimation2();
    // A tub has stopped under its station: the belt stands still and its lever is shown.
    void creamPlaced();
    void butterPlaced();
    void yogurtPlaced();
    // A tub is full: it rides off and the next one comes in.
    void stopCream();
    void stopButter();
    void stopYogurt();
    void menuNextBack(eng::Ref* sender);

private:
    // Nodes, owned by the scene graph.
    eng::Sprite* background = nullptr;
    eng::Sprite* creamPackage = nullptr;
    eng::Sprite* butterPackage = nullptr;
    eng::Sprite* yogurtPackage = nullptr;
    eng::Sprite* indicationHand = nullptr;
    eng::Sprite* creamHandle = nullptr;
    eng::Sprite* butterHandle = nullptr;
    eng::Sprite* yogurtHandle = nullptr;
    eng::Sprite* butterStream = nullptr;
    eng::Sprite* yogurtStream = nullptr;
    eng::Sprite* creamStream = nullptr;
    eng::Sprite* creamFill = nullptr;
    eng::Sprite* butterFill = nullptr;
    eng::Sprite* yogurtFill = nullptr;
    Conveyor conveyor{};  // the belt's nodes

    // Progress: a station's tub has arrived, then its lever has been pulled.
    bool creamPackagePlaced = false;
    bool butterPackagePlaced = false;
    bool yogurtPackagePlaced = false;
    bool creamFillStarted = false;
    bool butterFillStarted = false;
    bool yogurtFillStarted = false;
};
