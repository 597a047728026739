// The game's executable: a desktop window by default, the headless runner with --headless.
#include <cstdio>

#include "AppDelegate.h"
#include "Platform.h"
#include "SelectionScene.h"
#include "engine/SceneRegistry.h"

#ifndef VELLOMAR_ASSET_DIR
#define VELLOMAR_ASSET_DIR "assets"
#endif

int main(int argc, char** argv) {
    platform::Options opts;
    std::string error;
    if (!platform::parseOptions(argc, argv, opts, error)) {
        std::fprintf(stderr, "vellomar: %s\n", error.c_str());
        return 2;
    }
    if (opts.help) return platform::printHelp(argv[0]);
    if (opts.listScenes) return platform::listScenes();
    platform::Game game;
    game.createApplication = [] { return new AppDelegate(); };
    game.applyOptions = [](const platform::Options& o) {
        if (o.cow) SelectionScene::cowSelected = o.cow;
    };
    game.defaultAssets = VELLOMAR_ASSET_DIR;
    return opts.headless ? platform::runHeadless(opts, game) : platform::runDesktop(opts, game);
}
