#include "MainScene.h"

using namespace eng;

bool MainScene::init() {
    if (!initFrame()) return false;
    log("MainScene is not built yet");
    return true;
}

VELLOMAR_REGISTER_SCENE(MainScene);
