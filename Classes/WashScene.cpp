#include "WashScene.h"

using namespace eng;

bool WashScene::init() {
    if (!initFrame()) return false;
    log("WashScene is not built yet");
    return true;
}

VELLOMAR_REGISTER_SCENE(WashScene);
