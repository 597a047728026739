// The game's executable: a desktop window by default, the headless runner with --headless; in a
// browser, the web page's game.
#include <cstdio>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "AppDelegate.h"
#include "IdleHint.h"
#include "Platform.h"
#include "SelectionScene.h"
#include "engine/SceneRegistry.h"

#ifndef VELLOMAR_ASSET_DIR
#define VELLOMAR_ASSET_DIR "assets"
#endif

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // Decoded pictures and atlas pages are megabytes each: mapped on their own, they go back to the
    // system when freed. Left to itself glibc raises this threshold after the first such free and
    // keeps later ones in its heap, where a scene change's pages leave the process 20 MB larger.
    // Set here, for the whole process, not in the library: a Java host loading it keeps its own.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
    platform::Options opts;
    std::string error;
    if (!platform::parseOptions(argc, argv, opts, error)) {
        std::fprintf(stderr, "vellomar: %s\n", error.c_str());
#ifdef __EMSCRIPTEN__
        platform::webRefused(error);
#endif
        return 2;
    }
    if (opts.help) return platform::printHelp(argv[0]);
    if (opts.listScenes) return platform::listScenes();
    platform::Game game;
    game.createApplication = [] { return new AppDelegate(); };
    game.applyOptions = [](const platform::Options& o) {
        if (o.cow) SelectionScene::cowSelected = o.cow;
        IdleHint::enabled = o.hints;
    };
    game.defaultAssets = VELLOMAR_ASSET_DIR;
    game.firstScene = [] { return AppDelegate::firstScene(); };
#ifdef __EMSCRIPTEN__
    return platform::runWeb(opts, game);  // the page turns its address's test settings into options
#else
    return opts.headless ? platform::runHeadless(opts, game) : platform::runDesktop(opts, game);
#endif
}
