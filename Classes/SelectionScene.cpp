#include "SelectionScene.h"

using namespace eng;

bool SelectionScene::init() {
    if (!initFrame()) return false;
    log("SelectionScene is not built yet");
    return true;
}

VELLOMAR_REGISTER_SCENE(SelectionScene);
int SelectionScene::cowSelected = 1;
