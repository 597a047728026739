#include "Story.h"


#include "LoadScene.h"

namespace story {

namespace {
// scene -> the scene its Next leads to, in the story's order.
constexpr struct {
    const char* scene;
    const char* next;
} kRoute[] = {
    {"MainScene", "LoadScene"},
    {"SelectionScene", "WashScene"},
    {"WashScene", "VeternaityScene"},
    {"VeternaityScene", "GermMiniGameScene"},
    {"GermMiniGameScene", "LoadScene"},
    {"MilkScene", "LoadingScene"},
    {"LoadingScene", "Loading1Scene"},
    {"Loading1Scene", "Loading2Scene"},
    {"Loading2Scene", "BoilingScene"},
    {"BoilingScene", "LoadScene"},
    {"SeprationScene", "FillingScene"},
    {"FillingScene", "PackingScene"},
    {"PackingScene", "MilkFillingScene"},
    {"MilkFillingScene", "LoadScene"},
    {"MilkPackingScene", "StoreScene"},
    {"StoreScene", "BoxLoadingScene"},
    {"BoxLoadingScene", "MarketScene"},
    {"MarketScene", "EndScene"},
    {"EndScene", "MainScene"},
};
// LoadScene::sceneNum -> where the loading scene goes.
constexpr const char* kAfterLoading[] = {"SelectionScene", "MilkScene", "SeprationScene", "MilkPackingScene"};
}  // namespace

std::string nextScene(const std::string& scene) {
    if (scene == "LoadScene") {
        int n = LoadScene::sceneNum;
        return n >= 1 && n <= 4 ? kAfterLoading[n - 1] : "";
    }
    for (const auto& r : kRoute)
        if (scene == r.scene) return r.next;
    return "";
}

}  // namespace story
