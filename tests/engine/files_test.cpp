/*
 * Exercises file reading and whole-file writing, the fallback for sounds that cannot play, the WAV
 * length check, the trace log and notifications, each through the engine's public calls. Tests on
 * the EngineTest fixture put their files under its `assets` directory and read the engine's
 * messages back from `logged`; the others work on values in memory. Several of these services are
 * reached through get() or a global setter, so a test that installs a local object or lambda there
 * takes it out again before it returns.
 */
#include <filesystem>
#include <fstream>
#include <iterator>

#include "support.h"

using namespace eng;
using testing_support::EngineTest;

namespace {

// Two dots refuse a path only when they form a whole segment: "a/..b/c.png" and "x..png" pass,
// while "a/.." is refused although it stays inside the folder. The backslash row fails any check
// that splits on '/' alone, since it would see one harmless name. The empty path is refused as
// well.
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
    // ASSERT rather than EXPECT: the next line dereferences the optional, which must not happen
    // when it is empty.
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(std::string(data->begin(), data->end()), "hello");
    EXPECT_TRUE(FileUtils::get().assetExists("folder with spaces/file name.txt"));
    // The folder is there on disk, but only a file counts as an asset.
    EXPECT_FALSE(FileUtils::get().assetExists("folder with spaces"));
}

TEST_F(FileTest, RefusedAndMissingPathsAreLogged) {
    EXPECT_FALSE(FileUtils::get().readAsset("../outside.txt").has_value());
    EXPECT_FALSE(FileUtils::get().readAsset("nope.txt").has_value());
    // One message for each refused or missing path, in call order. The count is asserted first
    // because the lines below index into the vector.
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_NE(logged[0].find("refused"), std::string::npos);
    EXPECT_NE(logged[1].find("nope.txt"), std::string::npos);
}

// The stub backend answers false to every play request, which is how a backend reports that it
// could not play. The engine has to turn each refusal into one log line carrying the sound's path.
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
    // Removed before the assertions, because a failed ASSERT returns at once and would leave the
    // stub installed for later tests.
    AudioEngine::get().setBackend(nullptr);
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_NE(logged[0].find("sounds/missing.mp3"), std::string::npos);
    EXPECT_NE(logged[1].find("sounds/tune.mp3"), std::string::npos);
}

// A RIFF WAVE file of `data` bytes of sound; the header claims `riffExtra` and `dataExtra` more.
std::vector<uint8_t> wav(uint32_t data, uint32_t riffExtra = 0, uint32_t dataExtra = 0) {
    std::vector<uint8_t> w;
    // A byte at a time: GCC 12 at -O1 (the race detector's tree) sees an overflow in a range insert here.
    auto text = [&](const char* t) {
        for (int i = 0; i < 4; ++i) w.push_back(uint8_t(t[i]));
    };
    // Low byte first, as RIFF stores its numbers: 1000 (0x3e8) goes out as e8 03 00 00.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) w.push_back(uint8_t(v >> (8 * i)));
    };
    text("RIFF");
    // The RIFF size leaves out its own 8-byte chunk header. It adds "WAVE" (4), the format chunk
    // (8 + 16), the data chunk's header (8) and the sound, so 1000 bytes of sound give 1036 in a
    // file of 1044.
    u32(4 + 8 + 16 + 8 + data + riffExtra);
    text("WAVE");
    text("fmt ");
    u32(16);
    // Sixteen bytes, matching the chunk size written just above.
    for (uint8_t b : {1, 0, 1, 0, 0x22, 0x56, 0, 0, 0x44, 0xac, 0, 0, 2, 0, 16, 0}) w.push_back(b);
    text("data");
    u32(data + dataExtra);
    // Only `data` bytes really follow, whatever the two sizes claim. No padding byte is added
    // after an odd length.
    w.resize(w.size() + data, 0);
    return w;
}

TEST(SoundHeaders, LengthsTheFileDoesNotHoldAreNamed) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* problem;  // "" when there is none
    };
    std::vector<uint8_t> mp3 = {'I', 'D', '3', 4, 0, 0, 0, 0, 0, 0};
    std::vector<uint8_t> cut = wav(1000);
    // Both sizes in the header stay as written, so the 30 bytes left still claim a file of 1044.
    cut.resize(30);
    // The expected numbers are the claimed ones: 1000 + 500 gives 1500 bytes of sound, and 1036 +
    // 64 + 8 gives a file of 1108. The 4 GB row adds up to exactly the largest uint32_t without
    // wrapping.
    for (const Case& c : {Case{"honest", wav(1000), ""}, Case{"odd length", wav(999), ""},
                          Case{"not a WAV", mp3, ""}, Case{"no bytes", {}, ""},
                          Case{"data claims more", wav(1000, 0, 500), "1500 bytes of sound"},
                          Case{"data claims 4 GB", wav(1000, 0, 0xffffffffu - 1000), "4294967295 bytes of sound"},
                          Case{"file claims more", wav(1000, 64), "1108 bytes"},
                          Case{"header cut short", cut, "the file is 1044 bytes"}}) {
        std::string p = wavLengthProblem(c.bytes);
        // An empty expectation needs equality, because find("") succeeds on every string.
        if (!*c.problem) EXPECT_EQ(p, "") << c.what;
        else EXPECT_NE(p.find(c.problem), std::string::npos) << c.what << ": " << p;
    }
}

TEST(Log, FormatsAndQuotesForTheTrace) {
    std::vector<std::string> lines;
    trace::setSink([&](const std::string& l) { lines.push_back(l); });
    // A fixed clock makes the frame and time fields predictable, so whole lines can be compared.
    trace::setClock([] { return 7L; }, [] { return 0.5; });
    log("cow Selected  %d", 2);
    log("quote \" and \\ and tab\t");
    // The sink holds a reference to the local `lines` and must not outlive it.
    trace::setSink(nullptr);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], R"({"ev":"log","text":"cow Selected  2","frame":7,"t":0.5})");
    EXPECT_EQ(lines[1], R"({"ev":"log","text":"quote \" and \\ and tab\t","frame":7,"t":0.5})");
}

TEST(Notifications, ObserversAreToldAndCounted) {
    int told = 0;
    // Only its address matters: it is the key under which the observer is added and later removed.
    int owner = 0;
    NotificationCenter::get().addObserver(&owner, "event_x", [&](Ref*) { ++told; });
    NotificationCenter::get().postNotification("event_x");
    NotificationCenter::get().postNotification("event_y");
    NotificationCenter::get().removeAllObservers(&owner);
    NotificationCenter::get().postNotification("event_x");
    EXPECT_EQ(told, 1);
    // Posts are counted, not deliveries: the second "event_x" comes after the observer has gone
    // and still counts.
    EXPECT_EQ(NotificationCenter::get().postedCount("event_x"), 2);
}

}  // namespace

namespace {

std::string slurp(const std::filesystem::path& p) {
    // Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty
    // string.
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Everything in `dir` but the file `keep`: a temporary file left behind shows up here.
std::vector<std::string> leftovers(const std::filesystem::path& dir, const std::string& keep) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename() != keep) out.push_back(e.path().filename().string());
    return out;
}

TEST_F(FileTest, WholeFileWriteReplacesAnEarlierFileAndLeavesNothingElse) {
    std::filesystem::path dir = std::filesystem::path(assets) / "out";
    std::filesystem::create_directories(dir);
    std::string path = (dir / "picture.png").string();
    // The second content is shorter on purpose: writing over the old file without truncating it
    // would leave 990 of the first bytes behind.
    std::vector<uint8_t> first(1000, 'a'), second(10, 'b');
    ASSERT_TRUE(FileUtils::writeFileWhole(path, first));
    ASSERT_TRUE(FileUtils::writeFileWhole(path, second));
    EXPECT_EQ(slurp(path), std::string(10, 'b'));
    EXPECT_TRUE(leftovers(dir, "picture.png").empty());
}

TEST_F(FileTest, WholeFileWriteThatFailsSaysWhyAndTouchesNothing) {
    std::filesystem::path dir = std::filesystem::path(assets) / "out";
    std::filesystem::create_directories(dir);
    std::string why;
    EXPECT_FALSE(FileUtils::writeFileWhole((dir / "missing" / "picture.png").string(), {1, 2, 3}, &why));
    EXPECT_NE(why.find("No such file or directory"), std::string::npos) << why;
    // A directory where the file should be: the temporary file is written, the rename fails, and
    // the temporary file goes again.
    std::filesystem::create_directories(dir / "picture.png" / "inside");
    // Emptied so that the text checked next can only come from the second call.
    why.clear();
    EXPECT_FALSE(FileUtils::writeFileWhole((dir / "picture.png").string(), {1, 2, 3}, &why));
    EXPECT_NE(why.find("cannot replace"), std::string::npos) << why;
    EXPECT_TRUE(std::filesystem::is_directory(dir / "picture.png" / "inside"));
    EXPECT_TRUE(leftovers(dir, "picture.png").empty());
}

}  // namespace
