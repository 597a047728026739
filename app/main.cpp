// The game's executable: a desktop window by default, the headless runner with --headless; in a
// browser, the web page's game.
#include <cstdio>

#include "AppDelegate.h"
#include "Platform.h"
#include "SelectionScene.h"
#include "engine/SceneRegistry.h"

#ifndef VELLOMAR_ASSET_DIR
#define VELLOMAR_ASSET_DIR "assets"
#endif

int main(int argc, char** argv) {
    platform::Game game;
    game.createApplication = [] { return new AppDelegate(); };
    game.applyOptions = [](const platform::Options& o) {
        if (o.cow) SelectionScene::cowSelected = o.cow;
    };
    game.defaultAssets = VELLOMAR_ASSET_DIR;
    platform::Options opts;
    std::string error;
    if (!platform::parseOptions(argc, argv, opts, error)) {
        std::fprintf(stderr, "vellomar: %s\n", error.c_str());
        return 2;
    }
    if (opts.listScenes) return platform::listScenes();
#ifdef __EMSCRIPTEN__
    return platform::runWeb(opts, game);  // the page turns its address's test settings into options
#else
    return opts.headless ? platform::runHeadless(opts, game) : platform::runDesktop(opts, game);
#endif
}
