// The shop counter's buttons leave the game progress state as it was: home and replay keep the
// chosen cow and the loading screen's next chapter, whatever they were.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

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

std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The snapshot into a folder that has gone, or that cannot be written: the reason is logged, an
// earlier picture stays as it was, and the shop starts afresh all the same.
TEST_F(ShopStateTest, ASnapshotThatCannotBeSavedIsLoggedAndTheShopGoesOn) {
    struct Case {
        const char* label;
        bool readOnly;
        const char* reason;
    };
    std::vector<Case> cases{{"missing", false, "No such file or directory"}};
    if (::geteuid() != 0) cases.push_back({"read-only", true, "Permission denied"});  // root writes anyway
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::filesystem::path folder = std::filesystem::path(assets) / c.label;
        std::filesystem::create_directories(folder);
        const std::string old = "an earlier snapshot";
        if (c.readOnly) {
            std::ofstream(folder / "screenshot.png", std::ios::binary) << old;
            std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        }
        FileUtils::get().setWritablePath((c.readOnly ? folder : folder / "gone").string());
        Director* d = Director::getInstance();
        d->runWithScene(EndScene::scene());
        frames(1);
        auto* shop = dynamic_cast<EndScene*>(d->getRunningScene()->getChildren().front());
        ASSERT_NE(shop, nullptr);
        shop->menuNextBack(findByName(shop, "menuToggleButton"));
        frames(60);
        logged.clear();
        shop->menuNextBack(findByName(shop, "cameraButton"));
        bool said = false;
        for (const std::string& l : logged)
            if (l.find("snapshot not saved") != std::string::npos && l.find(c.reason) != std::string::npos) said = true;
        EXPECT_TRUE(said);
        frames(150);  // through the 2 s fade
        Node* layer = d->getRunningScene()->getChildren().front();
        EXPECT_NE(layer, shop);
        EXPECT_NE(dynamic_cast<EndScene*>(layer), nullptr);
        if (c.readOnly) {
            std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
            EXPECT_EQ(slurp(folder / "screenshot.png"), old);
        } else {
            EXPECT_FALSE(std::filesystem::exists(folder / "gone"));
        }
        d->reset();
    }
}

}  // namespace
