#include "LoadingScene.h"

using namespace eng;

bool LoadingScene::init() {
    if (!initFrame()) return false;
    showAddBanner();
    setKeypadEnabled(true);
    showNotBuiltYet(kName, {170, 200, 120});
    setTouchEnabled(true);
    return true;
}

VELLOMAR_REGISTER_SCENE(LoadingScene);
