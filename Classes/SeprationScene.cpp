#include "SeprationScene.h"

using namespace eng;

bool SeprationScene::init() {
    if (!initFrame()) return false;
    hideAddBanner();
    setKeypadEnabled(true);
    // No pictures yet: a plain coloured panel fills the canvas.
    Sprite* panel = Sprite::create();
    panel->setTextureRect({0, 0, canvasSize.width, canvasSize.height});
    panel->setPosition(canvasSize.width / 2, canvasSize.height / 2);
    panel->setColor({120, 180, 225});
    addChild(panel, 0);
    log("SeprationScene is not built yet");
    setTouchEnabled(true);
    return true;
}

VELLOMAR_REGISTER_SCENE(SeprationScene);
