/*
 * Finds what follows a scene by a linear search of kOrder, putting the loading screen in front of
 * a scene that opens a chapter.
 */
#include "Story.h"

#include <iterator>

#include "LoadScene.h"

namespace story {

std::string nextScene(const std::string& scene) {
    if (scene == "LoadScene") {
        const char* opened = chapterScene(LoadScene::sceneNum);
        return opened ? opened : "";
    }
    for (auto it = std::begin(kOrder); it != std::end(kOrder); ++it) {
        if (scene != it->scene) continue;
        auto next = std::next(it);
        // EndScene wraps round to MainScene; GermMiniGameScene gives LoadScene, because MilkScene
        // after it has chapter 2.
        if (next == std::end(kOrder)) return std::begin(kOrder)->scene;
        return next->chapter != 0 ? "LoadScene" : next->scene;
    }
    return "";
}

const char* chapterScene(int sceneNum) {
    for (const Step& step : kOrder)
        if (step.chapter != 0 && step.chapter == sceneNum) return step.scene;
    return nullptr;
}

}  // namespace story
