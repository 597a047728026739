#include "PackingScene.h"

using namespace eng;

bool PackingScene::init() {
    if (!initFrame()) return false;
    showAddBanner();
    setKeypadEnabled(true);
    showNotBuiltYet(kName, {170, 200, 220});
    setTouchEnabled(true);
    return true;
}

VELLOMAR_REGISTER_SCENE(PackingScene);
