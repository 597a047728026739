// The shop counter's buttons leave the game progress state as it was: home and replay keep the
// chosen cow and the loading screen's next chapter, whatever they were.
#include <string>

#include "EndScene.h"
#include "LoadScene.h"
#include "SelectionScene.h"
#include "support.h"

using namespace eng;
using testing_support::EngineTest;
using testing_support::frames;

namespace {

Node* findByName(Node* n, const std::string& name) {
    if (n->getName() == name) return n;
    for (Node* c : n->getChildren())
        if (Node* hit = findByName(c, name)) return hit;
    return nullptr;
}

class ShopStateTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        FileUtils::get().setAssetRoot(VELLOMAR_ASSET_DIR);
        savedCow = SelectionScene::cowSelected;
        savedScene = LoadScene::sceneNum;
    }
    void TearDown() override {
        SelectionScene::cowSelected = savedCow;
        LoadScene::sceneNum = savedScene;
        EngineTest::TearDown();
    }
    int savedCow = 1, savedScene = 1;
};

TEST_F(ShopStateTest, HomeAndReplayKeepTheChosenCowAndTheNextChapter) {
    struct Case {
        const char* button;
        const char* leadsTo;
        int cow, sceneNum;
    };
    for (Case c : {Case{"homeButton", "MainScene", 3, 4}, Case{"replayButton", "SelectionScene", 2, 3},
                   Case{"homeButton", "MainScene", 1, 2}}) {
        SCOPED_TRACE(c.button);
        SelectionScene::cowSelected = c.cow;
        LoadScene::sceneNum = c.sceneNum;
        Director* d = Director::getInstance();
        d->runWithScene(EndScene::scene());
        frames(1);
        // The scene and its layer share the name; the layer is the scene's only child.
        auto* shop = dynamic_cast<EndScene*>(d->getRunningScene()->getChildren().front());
        ASSERT_NE(shop, nullptr);
        shop->menuNextBack(findByName(shop, "menuToggleButton"));
        frames(60);  // the 0.7 s slide has ended
        shop->menuNextBack(findByName(shop, c.button));
        frames(90);  // through the 1 s fade
        ASSERT_NE(d->getRunningScene(), nullptr);
        EXPECT_EQ(d->getRunningScene()->getName(), c.leadsTo);
        EXPECT_EQ(SelectionScene::cowSelected, c.cow);
        EXPECT_EQ(LoadScene::sceneNum, c.sceneNum);
        d->reset();
    }
}

}  // namespace
