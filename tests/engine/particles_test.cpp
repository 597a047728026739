/*
 * Checks the particle emitter from its description text to the pixels it draws. Descriptions are
 * parsed directly, loaded from files or filled in by hand; the emitter then joins a running layer
 * and is advanced by whole frames. Its results are read from the live particle count, the log
 * lines the fixture gathers, or the finished picture. Timed cases depend on a frame being a
 * sixtieth of a second, so rates, lives and frame counts have to be changed together.
 */
#include <set>

#include "support.h"
#include "engine/SmokePuff.h"

using namespace eng;
using testing_support::EngineTest;
using testing_support::frames;

namespace {

// The zero variances make counts predictable. The stated rate of 40 differs on purpose from
// maxParticles over lifespan, 50 / 2 = 25: half a second gives 20 particles at the stated rate but
// only about 12 at the other. The cap of 50 is never reached by one burst.
const char* kGood = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>emitterType</key><real>0</real>
  <key>maxParticles</key><integer>50</integer>
  <key>duration</key><real>0.5</real>
  <key>angle</key><real>90</real><key>angleVariance</key><real>0</real>
  <key>speed</key><real>100</real><key>speedVariance</key><real>0</real>
  <key>particleLifespan</key><real>2</real><key>particleLifespanVariance</key><real>0</real>
  <key>startParticleSize</key><real>8</real><key>finishParticleSize</key><real>4</real>
  <key>startColorRed</key><real>1</real><key>startColorGreen</key><real>0.5</real>
  <key>startColorBlue</key><real>0</real><key>startColorAlpha</key><real>1</real>
  <key>gravityx</key><real>0</real><key>gravityy</key><real>0</real>
  <key>radialAcceleration</key><real>0</real>
  <key>blendFuncSource</key><integer>770</integer><key>blendFuncDestination</key><integer>1</integer>
  <key>emissionRate</key><real>40</real>
  <key>textureFileName</key><string>dot.png</string>
</dict></plist>)";

using ParticlesTest = EngineTest;

TEST_F(ParticlesTest, DescriptionKeysAreRead) {
    EmitterDef d;
    std::string error;
    ASSERT_TRUE(ParticleSystem::parsePlist(kGood, "fx", d, error)) << error;
    EXPECT_EQ(d.maxParticles, 50);
    EXPECT_FLOAT_EQ(d.duration, 0.5f);
    EXPECT_FLOAT_EQ(d.speed, 100);
    EXPECT_FLOAT_EQ(d.startColor.g, 0.5f);
    EXPECT_EQ(d.blend, BlendFunc::additive());
    // The picture's name is taken relative to the folder passed as second argument, so "dot.png"
    // under "fx" becomes "fx/dot.png".
    EXPECT_EQ(d.textureFile, "fx/dot.png");
}

TEST_F(ParticlesTest, MalformedDescriptionsAreRefusedWithAReason) {
    struct Case {
        const char* xml;
        const char* why;
    };
    for (Case c : {Case{"", "not well-formed"}, Case{"<plist><dict><key>speed</key>", "not well-formed"},
                   Case{"<plist><array/></plist>", "no <plist><dict>"},
                   Case{"<plist><dict><key>speed</key><real>fast</real></dict></plist>", "not a number"},
                   Case{"<plist><dict><key>speed</key></dict></plist>", "has no value"}}) {
        // A new definition and error for each case, so a reason left by an earlier case cannot
        // satisfy the check of a later one.
        EmitterDef d;
        std::string error;
        EXPECT_FALSE(ParticleSystem::parsePlist(c.xml, "", d, error)) << c.xml;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
}

// Callers get a usable node even when the description fails: it can be added, reset and stepped
// without a null check, and the log names the path that failed.
TEST_F(ParticlesTest, BrokenOrMissingFileGivesAnEmitterThatEmitsNothing) {
    writeFile("fx/bad.plist", "<plist><dict><key>speed</key>");
    Layer* l = runLayer(Layer::create());
    for (const char* path : {"fx/bad.plist", "fx/missing.plist"}) {
        ParticleSystem* p = ParticleSystem::create(path);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(p->isBroken());
        l->addChild(p);
        p->resetSystem();
        frames(30);
        EXPECT_EQ(p->getParticleCount(), 0u);
        bool logged_ = false;
        for (auto& line : logged) logged_ |= line.find(path) != std::string::npos;
        EXPECT_TRUE(logged_) << path;
    }
}

TEST_F(ParticlesTest, EmitsForItsDurationThenParticlesDieOut) {
    writeFile("fx/good.plist", kGood);
    writePicture("fx/dot.png", 8, 8, 0xffffffff);
    Layer* l = runLayer(Layer::create());
    ParticleSystem* p = ParticleSystem::create("fx/good.plist");
    EXPECT_FALSE(p->isBroken());
    l->addChild(p);
    frames(30);  // 0.5 s at 40 a second
    EXPECT_NEAR(double(p->getParticleCount()), 20, 1);
    // One second has now passed. Emission ended at 0.5 s and the oldest particle is only 1 s into
    // its 2 s life, so the count still stands near 20.
    frames(30);
    EXPECT_FALSE(p->isActive());
    size_t alive = p->getParticleCount();
    EXPECT_NEAR(double(alive), 20, 1);
    // Three seconds in all: the last particle, born at about 0.5 s, ended at about 2.5 s.
    frames(120);
    EXPECT_EQ(p->getParticleCount(), 0u);
    p->resetSystem();
    frames(15);
    EXPECT_GT(p->getParticleCount(), 0u);
    p->stopSystem();
    size_t atStop = p->getParticleCount();
    // Even the oldest particle is then about 25 frames old, well under its 2 s life, so a changed
    // count could only mean new births.
    frames(10);
    EXPECT_EQ(p->getParticleCount(), atStop);  // no new ones, the old ones live on
}

TEST_F(ParticlesTest, ParticlesStayInWorldSpaceWhenTheEmitterMoves) {
    writePicture("w.png", 4, 4, 0xffffffff);
    Layer* l = runLayer(Layer::create());
    EmitterDef d;
    // One slot, filled at once by the high rate and held for 10 s: no second particle can be born
    // at the new position and confuse the result.
    d.maxParticles = 1;
    d.emissionRate = 1000;
    d.life = 10;
    d.speed = 0;
    d.startSize = 6;
    d.startColor = {1, 1, 1, 1};
    d.endColor = {1, 1, 1, 1};
    d.blend = BlendFunc::alphaBlend();
    d.textureFile = "w.png";
    ParticleSystem* p = ParticleSystem::createWithDef(d);
    p->setPosition(100, 100);
    l->addChild(p);
    frames(2);
    p->setPosition(400, 300);
    frames(1);
    auto px = gl->readPixels();
    // Rows are read top first while y counts upward, so y = 100 is row 539; four bytes a pixel,
    // and the first one, red, is tested.
    auto lit = [&](int x, int y) { return px[(size_t(640 - 1 - y) * 960 + size_t(x)) * 4] > 200; };
    EXPECT_TRUE(lit(100, 100));
    EXPECT_FALSE(lit(400, 300));
}

TEST_F(ParticlesTest, SmokeSettingsAndAdditiveSwitch) {
    Layer* l = runLayer(Layer::create());
    ParticleSystem* smoke = ParticleSystem::createSmoke();
    smoke->setLife(0.5f);
    smoke->setDuration(500.5f);
    smoke->setScale(0.2f);
    smoke->setStartColor({166 / 255.f, 166 / 255.f, 166 / 255.f, 1});
    smoke->setEndColor({166 / 255.f, 166 / 255.f, 166 / 255.f, 1});
    smoke->setGravity({0, 150});
    smoke->setEmissionRate(100);
    EXPECT_FALSE(smoke->isBlendAdditive());
    smoke->setBlendAdditive(true);
    EXPECT_TRUE(smoke->isBlendAdditive());
    l->addChild(smoke);
    frames(60);
    // 100 a second living 0.5 s: about 50 alive at a time.
    EXPECT_NEAR(double(smoke->getParticleCount()), 50, 3);
    EXPECT_TRUE(smoke->isActive());
}

TEST_F(ParticlesTest, SmokeDrawsItsOwnPuffAfterTheContextIsReloaded) {
    writePicture("red.png", 64, 64, 0xff0000ff);
    Layer* l = runLayer(Layer::create());
    ParticleSystem* smoke = ParticleSystem::createSmoke();
    smoke->setStartColor({0.6f, 0.6f, 0.6f, 1});
    smoke->setEndColor({0.6f, 0.6f, 0.6f, 1});
    smoke->setPosition(480, 320);
    l->addChild(smoke, 1);
    frames(30);
    std::string error;
    ASSERT_TRUE(gl->recreate(error)) << error;
    // The new context has to exist before the renderer rebuilds in it, and the renderer needs the
    // new framebuffer's name before the next frame is drawn.
    renderer->reloadGL();
    renderer->setDefaultFramebuffer(gl->framebuffer());
    TextureCache::get().reloadAllTextures();
    Sprite* red = Sprite::create("red.png");  // drawn first: takes the first name in the new context
    red->setPosition(100, 100);
    l->addChild(red, 0);
    frames(1);
    auto px = gl->readPixels();
    // The pixel lies 10 above the emitter and far from the red sprite, which spans 68 to 132 both
    // ways. Red here could only come from smoke drawn with the sprite's texture; grey has equal
    // red and green.
    size_t i = (size_t(640 - 1 - 330) * 960 + 480) * 4;
    EXPECT_GT(px[i + 1], 40);  // grey smoke over black, not red
    EXPECT_NEAR(px[i], px[i + 1], 6);
}

TEST_F(ParticlesTest, TheSmokesPuffIsToldToTheDrawRecorderAsAPictureOtherTexturesMadeInCodeAreNot) {
    // The asset build puts the puff on the pages of the scenes the recorder saw it drawn in.
    struct Heard : DrawRecorder {
        std::set<std::string> pictures;
        void pictureDrawn(const std::string&, const std::string& picture, long) override { pictures.insert(picture); }
        void frameDrawn(const std::string&, long) override {}
    } heard;
    TextureCache::get().setDrawRecorder(&heard);
    Layer* l = runLayer(Layer::create());
    ParticleSystem* smoke = ParticleSystem::createSmoke();
    smoke->setPosition(480, 320);
    l->addChild(smoke);
    const uint8_t px[4] = {1, 2, 3, 255};
    Sprite* made = Sprite::createWithTexture(Texture2D::createWithPixels(px, 1, 1, "<code>"));
    made->setPosition(10, 10);
    l->addChild(made);
    frames(10);
    // The recorder lives on this test's stack, so the cache must let go of its pointer before the
    // test returns.
    TextureCache::get().setDrawRecorder(nullptr);
    // The set folds ten frames of drawing into one entry, and comparing the whole set also proves
    // that "<code>" was not reported.
    EXPECT_EQ(heard.pictures, std::set<std::string>{kSmokePuffKey});
}

TEST_F(ParticlesTest, RadialAccelerationPushesOutward) {
    writePicture("w.png", 4, 4, 0xffffffff);
    EmitterDef d;
    d.maxParticles = 1;
    d.emissionRate = 1000;
    d.life = 10;
    d.speed = 0;
    d.sourcePos = {10, 0};  // born right of the emitter: "outward" is +x
    d.radialAccel = 100;
    d.startSize = 6;
    d.endColor = {1, 1, 1, 1};
    d.blend = BlendFunc::alphaBlend();
    d.textureFile = "w.png";
    ParticleSystem* p = ParticleSystem::createWithDef(d);
    p->setPosition(200, 200);
    Layer* l = runLayer(Layer::create());
    l->addChild(p);
    frames(61);
    auto px = gl->readPixels();
    auto lit = [&](int x, int y) { return px[(size_t(640 - 1 - y) * 960 + size_t(x)) * 4] > 200; };
    // x = 10 + 100 t^2 / 2 after one second: about 60 right of the emitter.
    EXPECT_TRUE(lit(260, 200));
    // The birthplace is dark because the only particle has left it and its slot stays taken for 10
    // s.
    EXPECT_FALSE(lit(210, 200));
}

}  // namespace
