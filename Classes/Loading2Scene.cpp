#include "Loading2Scene.h"

using namespace eng;

bool Loading2Scene::init() {
    if (!initFrame()) return false;
    showAddBanner();
    setKeypadEnabled(true);
    showNotBuiltYet(kName, {190, 190, 150});
    setTouchEnabled(true);
    return true;
}

VELLOMAR_REGISTER_SCENE(Loading2Scene);
