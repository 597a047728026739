#include "support.h"

using namespace eng;
using testing_support::EngineTest;

namespace {

TEST(FilePaths, OnlyRelativePathsInsideTheAssetFolder) {
    struct Case {
        const char* path;
        bool ok;
    };
    for (Case c : {Case{"main page/bg.png", true}, Case{"btns 2/next-btn.png", true}, Case{"a/..b/c.png", true},
                   Case{"x..png", true}, Case{"/etc/passwd", false}, Case{"../secret", false},
                   Case{"a/../../b", false}, Case{"a/..", false}, Case{"..", false}, Case{"", false},
                   Case{"a\\..\\b", false}}) {
        EXPECT_EQ(FileUtils::isSafeRelativePath(c.path), c.ok) << c.path;
    }
}

using FileTest = EngineTest;

TEST_F(FileTest, AssetsAreReadByTheirPathAsWrittenSpacesIncluded) {
    writeFile("folder with spaces/file name.txt", "hello");
    auto data = FileUtils::get().readAsset("folder with spaces/file name.txt");
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(std::string(data->begin(), data->end()), "hello");
    EXPECT_TRUE(FileUtils::get().assetExists("folder with spaces/file name.txt"));
    EXPECT_FALSE(FileUtils::get().assetExists("folder with spaces"));
}

TEST_F(FileTest, RefusedAndMissingPathsAreLogged) {
    EXPECT_FALSE(FileUtils::get().readAsset("../outside.txt").has_value());
    EXPECT_FALSE(FileUtils::get().readAsset("nope.txt").has_value());
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_NE(logged[0].find("refused"), std::string::npos);
    EXPECT_NE(logged[1].find("nope.txt"), std::string::npos);
}

TEST_F(FileTest, SoundThatCannotBePlayedStaysSilentAndIsLogged) {
    struct Backend : AudioBackend {
        bool playEffect(const std::string&, bool) override { return false; }
        void stopAllEffects() override {}
        bool playMusic(const std::string&, bool) override { return false; }
        void pauseMusic() override {}
        void resumeMusic() override {}
        void stopMusic() override {}
    };
    AudioEngine::get().setBackend(std::make_unique<Backend>());
    AudioEngine::get().playEffect("sounds/missing.mp3");
    AudioEngine::get().playBackgroundMusic("sounds/tune.mp3");
    AudioEngine::get().setBackend(nullptr);
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_NE(logged[0].find("sounds/missing.mp3"), std::string::npos);
    EXPECT_NE(logged[1].find("sounds/tune.mp3"), std::string::npos);
}

TEST(Log, FormatsAndQuotesForTheTrace) {
    std::vector<std::string> lines;
    trace::setSink([&](const std::string& l) { lines.push_back(l); });
    trace::setClock([] { return 7L; }, [] { return 0.5; });
    log("cow Selected  %d", 2);
    log("quote \" and \\ and tab\t");
    trace::setSink(nullptr);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], R"({"ev":"log","text":"cow Selected  2","frame":7,"t":0.5})");
    EXPECT_EQ(lines[1], R"({"ev":"log","text":"quote \" and \\ and tab\t","frame":7,"t":0.5})");
}

TEST(Notifications, ObserversAreToldAndCounted) {
    int told = 0;
    int owner = 0;
    NotificationCenter::get().addObserver(&owner, "event_x", [&](Ref*) { ++told; });
    NotificationCenter::get().postNotification("event_x");
    NotificationCenter::get().postNotification("event_y");
    NotificationCenter::get().removeAllObservers(&owner);
    NotificationCenter::get().postNotification("event_x");
    EXPECT_EQ(told, 1);
    EXPECT_EQ(NotificationCenter::get().postedCount("event_x"), 2);
}

}  // namespace
