#pragma once
// The story's order: the scene classes a player meets from the title on, one a row, and the
// chapters the loading screen opens. A chapter's first scene carries the number that sends the
// loading screen there (LoadScene::sceneNum); the loading screen itself comes before each chapter
// and is no row of its own. Tests read this table too (tests/game/runner.py): keep one row a line.
#include <string>
#include <string_view>

namespace story {

struct Step {
    const char* scene;  // its class's kName, as registered
    int chapter = 0;    // the sceneNum that opens it through the loading screen; 0: none
};

// clang-format off
inline constexpr Step kOrder[] = {
    {"MainScene"},
    {"SelectionScene", 1},
    {"WashScene"},
    {"VeternaityScene"},
    {"GermMiniGameScene"},
    {"MilkScene", 2},
    {"LoadingScene"},
    {"Loading1Scene"},
    {"Loading2Scene"},
    {"BoilingScene"},
    {"SeprationScene", 3},
    {"FillingScene"},
    {"PackingScene"},
    {"MilkFillingScene"},
    {"MilkPackingScene", 4},
    {"StoreScene"},
    {"BoxLoadingScene"},
    {"MarketScene"},
    {"EndScene"},
};
// clang-format on

// The number that sends the loading screen to the chapter `scene` (a class's kName) opens; a name
// that opens no chapter does not compile.
consteval int chapterOf(std::string_view scene) {
    for (const Step& s : kOrder)
        if (s.chapter != 0 && scene == s.scene) return s.chapter;
    throw "not the first scene of a chapter";
}

// The scene that follows `scene` along the story (the loading screen before a chapter, the title
// after the last), so that its pictures can be decoded while this one plays; "" for a scene not in
// the story. The loading screen's follower depends on LoadScene::sceneNum, read now.
std::string nextScene(const std::string& scene);
// The scene that opens chapter `sceneNum` through the loading screen; null: none.
const char* chapterScene(int sceneNum);

}  // namespace story
