#include "MilkScene.h"

using namespace eng;

bool MilkScene::init() {
    if (!initFrame()) return false;
    showAddBanner();
    setKeypadEnabled(true);
    // No pictures yet: a plain coloured panel fills the canvas.
    Sprite* panel = Sprite::create();
    panel->setTextureRect({0, 0, canvasSize.width, canvasSize.height});
    panel->setPosition(canvasSize.width / 2, canvasSize.height / 2);
    panel->setColor({150, 205, 120});
    addChild(panel, 0);
    log("MilkScene is not built yet");
    setTouchEnabled(true);
    return true;
}

VELLOMAR_REGISTER_SCENE(MilkScene);
