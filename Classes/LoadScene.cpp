#include "LoadScene.h"

using namespace eng;

bool LoadScene::init() {
    if (!initFrame()) return false;
    log("LoadScene is not built yet");
    return true;
}

VELLOMAR_REGISTER_SCENE(LoadScene);
int LoadScene::sceneNum = 1;
float LoadScene::currentTime = 3.0f;
