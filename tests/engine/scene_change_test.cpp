// A scene's pictures are decoded behind the fade that hides them: their sizes are
// known when the scene is made, nothing unfinished is drawn, and what goes wrong is logged at the same
// frame whatever the decoder's speed.
#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "support.h"

using namespace eng;
using testing_support::EngineTest;
using testing_support::frames;
using testing_support::kFrame;

namespace {

using SceneChange = EngineTest;

Scene* sceneOf(const char* name, std::initializer_list<const char*> pictures) {
    Scene* s = Scene::create();
    s->setName(name);
    Layer* l = Layer::create();
    float x = 40;
    for (const char* p : pictures) {
        Sprite* sp = Sprite::create(p);
        sp->setName(p);
        sp->setPosition(x, 40);
        x += 80;
        l->addChild(sp);
    }
    s->addChild(l);
    return s;
}

Sprite* spriteOf(Scene* s, const char* picture) {
    for (Node* layer : s->getChildren())
        for (Node* c : layer->getChildren())
            if (c->getName() == picture) return static_cast<Sprite*>(c);
    return nullptr;
}

// Pixel (x, y) of the last drawn frame, y counted from the bottom as the canvas does.
std::array<uint8_t, 4> pixelAt(platform::EglOffscreen* gl, int x, int y) {
    auto px = gl->readPixels();
    size_t i = (size_t(640 - 1 - y) * 960 + size_t(x)) * 4;
    return {px[i], px[i + 1], px[i + 2], px[i + 3]};
}

class Fixture : public SceneChange {
protected:
    // A picture whose header and chunks are fine and whose compressed data is not: found broken only
    // when decoded.
    void writeBrokenData(const std::string& rel, int w, int h) {
        writePicture(rel, w, h, 0x336699ff);
        std::string path = assets + "/" + rel;
        std::string bytes;
        {
            std::ifstream in(path, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        size_t at = bytes.find("IDAT");
        ASSERT_NE(at, std::string::npos);
        size_t length = (size_t(uint8_t(bytes[at - 4])) << 24) | (size_t(uint8_t(bytes[at - 3])) << 16) |
                        (size_t(uint8_t(bytes[at - 2])) << 8) | size_t(uint8_t(bytes[at - 1]));
        for (size_t i = 0; i < length; ++i) bytes[at + 4 + i] = char(0xff);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }

    // Every trace line, and the frame at which the new scene was first shown.
    std::vector<std::string> lines;
    long shownAt = -1;
    void recordTrace() {
        trace::setSink([this](const std::string& line) {
            lines.push_back(line);
            auto p = line.find("\"ev\":\"log\",\"text\":\"");
            if (p != std::string::npos) logged.push_back(line.substr(p + 19, line.find("\",\"frame\"") - p - 19));
        });
    }
    std::vector<std::string> textureLogs() const {
        std::vector<std::string> out;
        for (auto& l : logged)
            if (l.rfind("texture:", 0) == 0) out.push_back(l);
        return out;
    }
    void frameNoting(bool slow) {
        long before = Director::getInstance()->scenesShown();
        Director::getInstance()->mainLoop(kFrame);
        if (Director::getInstance()->scenesShown() > before) shownAt = Director::getInstance()->getFrameCount();
        // A decoder far ahead of the game.
        if (slow) std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
};

long frameOf(const std::string& line) {
    auto p = line.find("\"frame\":");
    return p == std::string::npos ? -1 : std::stol(line.substr(p + 8));
}

TEST_F(Fixture, LateFailuresAreLoggedInOrderAtTheFadesTurnWhateverTheDecodersSpeed) {
    writePicture("old.png", 64, 64, 0xff0000ff);
    writePicture("good.png", 700, 500, 0x00ff00ff);
    writePicture("big.png", 1800, 1400, 0x0000ffff);
    writeBrokenData("broken1.png", 300, 200);
    writeBrokenData("broken2.png", 90, 70);
    std::vector<std::string> firstRun;
    long firstTurn = -1;
    struct Case {
        const char* name;
        bool slowGame, heldBack, gameThread;
    };
    // Held back, the decoder has done nothing by the turn: every picture is decoded as it is waited for.
    const Case cases[] = {{"decoder ahead", true, false, false},
                          {"decoder behind", false, true, false},
                          {"game thread, a share a frame", false, false, true},
                          {"game thread, behind", false, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool slow = c.slowGame;
        Director::getInstance()->reset();
        TextureCache::get().removeAllTextures();
        TextureCache::get().setDecoderMaker(c.gameThread ? &makeGameThreadDecoder : &makeThreadedDecoder);
        TextureCache::get().holdDecoding(c.heldBack);
        lines.clear();
        logged.clear();
        shownAt = -1;
        recordTrace();
        auto* d = Director::getInstance();
        d->runWithScene(sceneOf("Old", {"old.png"}));
        frameNoting(slow);
        Scene* next = sceneOf("New", {"big.png", "broken1.png", "missing.png", "good.png", "broken2.png"});
        // Sizes from the headers at once; only the missing file is known to be bad yet.
        EXPECT_EQ(spriteOf(next, "big.png")->getContentSize().width, 1800);
        EXPECT_EQ(spriteOf(next, "broken1.png")->getContentSize().height, 200);
        EXPECT_FALSE(spriteOf(next, "broken1.png")->getTexture()->isPlaceholder());
        EXPECT_TRUE(spriteOf(next, "missing.png")->getTexture()->isPlaceholder());
        ASSERT_EQ(textureLogs().size(), 1u);
        EXPECT_NE(textureLogs()[0].find("missing picture 'missing.png'"), std::string::npos);
        d->replaceScene(transitionFade(0.5, next));
        for (int i = 0; i < 40; ++i) {
            if (shownAt < 0 && c.heldBack) {
                // Up to the turn nothing was decoded: the pictures still to draw wait for it.
                EXPECT_EQ(TextureCache::get().decodingCount(), 4u);
            }
            frameNoting(slow);
        }
        ASSERT_GT(shownAt, 0);
        auto texts = textureLogs();
        ASSERT_EQ(texts.size(), 3u);
        EXPECT_NE(texts[1].find("cannot decode picture 'broken1.png': broken PNG data"), std::string::npos) << texts[1];
        EXPECT_NE(texts[2].find("cannot decode picture 'broken2.png': broken PNG data"), std::string::npos) << texts[2];
        for (const std::string& l : lines) {
            if (l.find("broken PNG data") != std::string::npos) {
                EXPECT_EQ(frameOf(l), shownAt) << l;
            }
        }
        // The broken picture is a placeholder of the size its header gave, drawn as one.
        Sprite* broken = spriteOf(next, "broken1.png");
        EXPECT_TRUE(broken->getTexture()->isPlaceholder());
        EXPECT_EQ(broken->getTexture()->getPixelsWide(), 300);
        auto p = pixelAt(gl, 360, 40);  // broken2.png, drawn last
        EXPECT_EQ(p[0], 255);
        EXPECT_EQ(p[2], 255);
        if (firstRun.empty()) {
            firstRun = lines;
            firstTurn = shownAt;
        } else {
            EXPECT_EQ(lines, firstRun);
            EXPECT_EQ(shownAt, firstTurn);
        }
    }
}

TEST_F(Fixture, AFirstSceneOrAPlainReplaceIsDrawnWholeInItsFirstFrame) {
    writePicture("a.png", 1200, 900, 0x10e020ff);
    writePicture("b.png", 1500, 1100, 0xe01020ff);
    writeBrokenData("bad.png", 50, 50);
    recordTrace();
    auto* d = Director::getInstance();
    d->runWithScene(sceneOf("A", {"a.png", "bad.png"}));
    EXPECT_TRUE(logged.empty());
    frames(1);
    auto p = pixelAt(gl, 40, 40);
    EXPECT_EQ(p[0], 0x10);
    EXPECT_EQ(p[1], 0xe0);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("'bad.png'"), std::string::npos);
    EXPECT_EQ(frameOf(lines.back()), 1);
    d->replaceScene(sceneOf("B", {"b.png"}));
    frames(1);
    p = pixelAt(gl, 40, 40);
    EXPECT_EQ(p[0], 0xe0);
    EXPECT_EQ(p[1], 0x10);
}

TEST_F(Fixture, UnderTheFadeDrawnFramesUploadAShareEachAndUndrawnOnesNothing) {
    for (const char* p : {"p1.png", "p2.png", "p3.png"}) writePicture(p, 960, 640, 0x808080ff);
    const size_t picture = 960 * 640 * 4;
    // A share of one whole picture a frame, then of a third of one: a picture then goes up in slices.
    for (size_t share : {picture, picture / 3}) {
        SCOPED_TRACE(share);
        TextureCache::get().setUploadBytesPerFrame(share);
        auto* d = Director::getInstance();
        d->runWithScene(sceneOf("A", {}));
        frames(1);
        Scene* next = sceneOf("B", {"p1.png", "p2.png", "p3.png"});
        std::vector<Texture2D*> tex;
        for (const char* p : {"p1.png", "p2.png", "p3.png"}) tex.push_back(spriteOf(next, p)->getTexture());
        d->replaceScene(transitionFade(100, next));
        auto count = [&](bool (Texture2D::*what)() const) {
            int n = 0;
            for (Texture2D* t : tex) n += (t->*what)();
            return n;
        };
        for (int i = 0; i < 1000 && count(&Texture2D::isDecoded) < 3; ++i) {
            d->mainLoop(kFrame, false);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_EQ(count(&Texture2D::isDecoded), 3);
        EXPECT_EQ(count(&Texture2D::onGpu), 0);
        for (Texture2D* t : tex) EXPECT_EQ(t->gpuBytes(), 0u);
        int framesEach = int(picture / share);
        for (int drawn = 1; drawn <= 3 * framesEach; ++drawn) {
            d->mainLoop(kFrame, true);
            EXPECT_EQ(count(&Texture2D::onGpu), drawn / framesEach) << drawn;
        }
        EXPECT_TRUE(d->isInTransition());
        // Sent in slices or whole, every row is the picture's.
        RefPtr<Texture2D> first(tex[0]);
        d->reset();
        Scene* shown = Scene::create();
        Sprite* whole = Sprite::createWithTexture(first.get());
        whole->setPosition(480, 320);
        shown->addChild(whole);
        d->runWithScene(shown);
        frames(1);
        for (int y : {2, 320, 637}) EXPECT_EQ(pixelAt(gl, 480, y)[0], 0x80) << y;
        d->reset();
        TextureCache::get().removeAllTextures();
    }
}

TEST_F(Fixture, ScenesAndTheCacheCanGoWhilePicturesAreStillDecoding) {
    std::vector<std::string> names;
    for (int i = 0; i < 12; ++i) {
#if defined(__GNUC__) && !defined(__clang__)
        // GCC 12 at -O2 sees an overlapping copy in the strings' concatenation that cannot happen.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
        names.push_back("p" + std::to_string(i) + ".png");
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
        writePicture(names.back(), 1024, 1024, 0x102030ff + uint32_t(i) * 0x01000000);
    }
    auto* d = Director::getInstance();
    for (int round = 0; round < 3; ++round) {
        d->runWithScene(sceneOf("A", {}));
        Scene* s = Scene::create();
        Layer* l = Layer::create();
        for (auto& n : names) l->addChild(Sprite::create(n));
        s->addChild(l);
        d->replaceScene(transitionFade(1, s));
        frames(round);  // from the request's frame to a little into the fade
        d->reset();
        TextureCache::get().removeAllTextures();
        EXPECT_EQ(TextureCache::get().decodingCount(), 0u);
    }
    // The decoder starts again for the next scene.
    writePicture("after.png", 4, 4, 0xffffffff);
    d->runWithScene(sceneOf("After", {"after.png"}));
    frames(1);
    EXPECT_TRUE(TextureCache::get().getTextureForKey("after.png")->isDecoded());
    EXPECT_FALSE(TextureCache::get().getTextureForKey("after.png")->isPlaceholder());
}

// The cache keeps the pictures it decodes without holding them: one that nobody shows any more
// goes while still decoding, and is neither counted, nor decoded, nor reported as broken.
TEST_F(Fixture, APictureGoneWhileDecodingLeavesNoTrace) {
    writeBrokenData("broken.png", 8, 8);
    writePicture("kept.png", 4, 4, 0xffffffff);
    TextureCache& c = TextureCache::get();
    c.holdDecoding(true);
    c.addImage("broken.png");
    Texture2D* kept = c.addImage("kept.png");
    kept->retain();
    ReleasePool::get().drain();  // as at a frame's end: the cache's hold is all they have
    EXPECT_EQ(c.decodingCount(), 2u);
    logged.clear();
    c.removeAllTextures();  // the broken one goes with the cache's hold; the other is still shown
    EXPECT_EQ(c.decodingCount(), 0u);
    EXPECT_TRUE(logged.empty()) << logged.front();
    EXPECT_TRUE(kept->isDecoded());
    EXPECT_FALSE(kept->isPlaceholder());
    kept->release();
    c.holdDecoding(false);
}

TEST_F(Fixture, APictureStillDecodingSurvivesALostContext) {
    writePicture("c.png", 800, 600, 0x2040a0ff);
    Layer* l = runLayer(Layer::create());
    Sprite* s = Sprite::create("c.png");
    s->setPosition(400, 300);
    l->addChild(s);
    TextureCache::get().reloadAllTextures();
    renderer->reloadGL();
    frames(1);
    auto p = pixelAt(gl, 400, 300);
    EXPECT_EQ(p[0], 0x20);
    EXPECT_EQ(p[2], 0xa0);
}

// In the browser the files come over the network: a scene made before one of its files came shows
// the placeholder, and the file's arrival lets the next scene have the real picture.
TEST_F(Fixture, APictureWhoseFileArrivesLateIsRealInTheNextSceneABrokenOneStaysThePlaceholder) {
    recordTrace();
    writeBrokenData("broken.png", 40, 30);
    auto* d = Director::getInstance();
    Scene* first = sceneOf("First", {"late.png", "broken.png"});
    d->runWithScene(first);
    for (int i = 0; i < 3; ++i) frameNoting(false);
    EXPECT_TRUE(spriteOf(first, "late.png")->getTexture()->isPlaceholder());
    EXPECT_TRUE(spriteOf(first, "broken.png")->getTexture()->isPlaceholder());
    writePicture("late.png", 32, 32, 0x00ff00ff);
    TextureCache::get().fileArrived("late.png");
    TextureCache::get().fileArrived("broken.png");  // it was there, broken: no news
    TextureCache::get().fileArrived("never-asked.png");
    Scene* next = sceneOf("Next", {"late.png", "broken.png"});
    d->replaceScene(next);
    for (int i = 0; i < 3; ++i) frameNoting(false);
    Texture2D* late = spriteOf(next, "late.png")->getTexture();
    EXPECT_FALSE(late->isPlaceholder());
    EXPECT_EQ(late->getPixelsWide(), 32);
    EXPECT_EQ(TextureCache::get().getTextureForKey("late.png"), late);
    auto p = pixelAt(gl, 40, 40);
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[1], 255);
    EXPECT_TRUE(spriteOf(next, "broken.png")->getTexture()->isPlaceholder());
    // Each told once: the missing file when it was first asked for, the broken one when decoded.
    auto texts = textureLogs();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NE(texts[0].find("missing picture 'late.png'"), std::string::npos) << texts[0];
    EXPECT_NE(texts[1].find("cannot decode picture 'broken.png'"), std::string::npos) << texts[1];
}

}  // namespace
