#include "Loading1Scene.h"

using namespace eng;

bool Loading1Scene::init() {
    if (!initFrame()) return false;
    showAddBanner();
    setKeypadEnabled(true);
    showNotBuiltYet(kName, {180, 210, 140});
    setTouchEnabled(true);
    return true;
}

VELLOMAR_REGISTER_SCENE(Loading1Scene);
