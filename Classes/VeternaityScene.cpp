#include "VeternaityScene.h"

using namespace eng;

bool VeternaityScene::init() {
    if (!initFrame()) return false;
    log("VeternaityScene is not built yet");
    return true;
}

VELLOMAR_REGISTER_SCENE(VeternaityScene);
