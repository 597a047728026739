#include "GermMiniGameScene.h"

using namespace eng;

bool GermMiniGameScene::init() {
    if (!initFrame()) return false;
    log("GermMiniGameScene is not built yet");
    return true;
}

VELLOMAR_REGISTER_SCENE(GermMiniGameScene);
