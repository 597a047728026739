#include <cstdio>
#include <cstring>
#include <filesystem>

#include <GLES2/gl2.h>
#include <stb_image.h>

#include "support.h"

using namespace eng;
using testing_support::EngineTest;
using testing_support::frames;

namespace {

using RenderTest = EngineTest;

TEST_F(RenderTest, RenderTextureSavedAsPngReadsBackPixelForPixel) {
    writePicture("red.png", 20, 10, 0xff0000ff);
    RenderTexture* rt = RenderTexture::create(64, 32);
    ASSERT_NE(rt, nullptr);
    // The test holds its own reference to the render texture and gives it back with release at the
    // end. The other render texture tests do the same.
    rt->retain();
    Sprite* s = Sprite::create("red.png");
    s->setAnchorPoint({0, 0});
    s->setPosition(4, 2);  // lower-left corner at (4, 2): near the bottom of the picture
    rt->beginWithClear(0, 0, 1, 1);
    rt->drawNode(s);
    rt->end();
    auto px = rt->readPixels();
    std::string path = assets + "/out.png";
    ASSERT_TRUE(rt->saveToFile(path));
    int w = 0, h = 0, comp = 0;
    // The final 4 makes stb_image return four channels whatever the file stores, so the buffer can
    // be compared byte for byte with the pixels read back. It belongs to the test until
    // stbi_image_free.
    stbi_uc* file = stbi_load(path.c_str(), &w, &h, &comp, 4);
    ASSERT_NE(file, nullptr);
    // Both sizes are asserted before the comparison, because memcmp reads px.size() bytes from the
    // file's buffer and the lookup below assumes rows of 64 pixels.
    ASSERT_EQ(w, 64);
    ASSERT_EQ(h, 32);
    EXPECT_EQ(0, std::memcmp(file, px.data(), px.size()));
    // Packs a pixel as red, green, blue, alpha from the high byte down, the same form as the
    // colours given to writePicture.
    auto pixel = [&](int x, int yFromTop) {
        const stbi_uc* p = file + (size_t(yFromTop) * 64 + size_t(x)) * 4;
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    };
    // The right way up: the red box sits near the bottom rows of the file.
    EXPECT_EQ(pixel(5, 31 - 3), 0xff0000ffu);
    // A 20 by 10 box at (4, 2) covers x 4 to 23 and y 2 to 11, so (23, 11) is its last corner
    // pixel. The next two checks step just outside it, to x = 24 and to y = 12, and must find the
    // blue clear colour.
    EXPECT_EQ(pixel(23, 31 - 11), 0xff0000ffu);
    EXPECT_EQ(pixel(24, 31 - 3), 0x0000ffffu);
    EXPECT_EQ(pixel(5, 31 - 12), 0x0000ffffu);
    EXPECT_EQ(pixel(5, 0), 0x0000ffffu);
    stbi_image_free(file);
    rt->release();
}

TEST_F(RenderTest, BeginWithoutClearKeepsWhatTheTextureHolds) {
    writePicture("g.png", 8, 8, 0x00ff00ff);
    RenderTexture* rt = RenderTexture::create(16, 16);
    rt->retain();
    Sprite* s = Sprite::create("g.png");
    s->setAnchorPoint({0, 0});
    rt->beginWithClear(1, 1, 1, 1);
    rt->end();
    // The second pass starts with begin, which must leave the white of the first pass in place
    // wherever the green sprite does not reach.
    rt->begin();
    rt->drawNode(s);
    rt->end();
    auto px = rt->readPixels();
    // Row 15 of 16 is the bottom one, as rows are read back from the top.
    EXPECT_EQ(px[(15 * 16 + 1) * 4 + 1], 255);  // lower-left: green over white
    EXPECT_EQ(px[(15 * 16 + 1) * 4 + 0], 0);
    EXPECT_EQ(px[(0 * 16 + 15) * 4 + 0], 255);  // upper-right: still white
    rt->release();
}

TEST_F(RenderTest, ConsecutiveSpritesSharingTextureAndBlendShareADrawCall) {
    writePicture("a.png", 8, 8, 0xffffffff);
    writePicture("b.png", 8, 8, 0xffffffff);
    Layer* l = runLayer(Layer::create());
    for (int i = 0; i < 50; ++i) {
        Sprite* s = Sprite::create("a.png");
        s->setPosition(float(i * 10), 10);
        // Differing positions and rotations must not split the batch, so each sprite's transform
        // cannot depend on a draw call of its own.
        s->setRotation(float(i));
        l->addChild(s);
    }
    frames(1);
    // Reset after a first frame, so the count covers exactly one ordinary frame.
    renderer->resetDrawCalls();
    frames(1);
    EXPECT_EQ(renderer->drawCalls(), 1);
    Sprite* other = Sprite::create("b.png");
    l->addChild(other);
    Sprite* same = Sprite::create("a.png");
    same->setBlendFunc(BlendFunc::additive());
    // Shares its texture with the run of 50 but neither its blend nor its place in the order, so
    // it cannot join that run.
    l->addChild(same);
    renderer->resetDrawCalls();
    frames(1);
    EXPECT_EQ(renderer->drawCalls(), 3);  // the run of 50, the other texture, the other blend
}

TEST_F(RenderTest, ColourMaskLimitsWritesToTheChosenChannels) {
    writePicture("w.png", 4, 4, 0xffffffff);
    RenderTexture* rt = RenderTexture::create(4, 4);
    rt->retain();
    Sprite* s = Sprite::create("w.png");
    s->setAnchorPoint({0, 0});
    // One and zero make the sprite replace what is there, so the alpha found afterwards is the
    // sprite's own and the colour bytes show the mask alone.
    s->setBlendFunc({blend::kOne, blend::kZero});
    rt->beginWithClear(0, 0, 0, 0);
    // Set after the clear, so it is in force for the sprite only. The renderer keeps the mask
    // until told otherwise, hence the full mask straight after.
    renderer->setColorMask(false, false, false, true);
    rt->drawNode(s);
    renderer->setColorMask(true, true, true, true);
    rt->end();
    auto px = rt->readPixels();
    EXPECT_EQ(px[0], 0);
    EXPECT_EQ(px[1], 0);
    EXPECT_EQ(px[2], 0);
    EXPECT_EQ(px[3], 255);
    rt->release();
}

// A bad picture never yields a null texture, so sprites can be built and placed as usual. Both
// failures are already known and logged when the sprite is created, before any frame is drawn.
TEST_F(RenderTest, MissingOrBrokenPictureIsLoggedAndDrawnAsAPlaceholder) {
    writeFile("broken.png", "this is not a png");
    Sprite* missing = Sprite::create("no such/picture.png");
    Sprite* broken = Sprite::create("broken.png");
    for (Sprite* s : {missing, broken}) {
        ASSERT_NE(s->getTexture(), nullptr);
        EXPECT_TRUE(s->getTexture()->isPlaceholder());
        // A placeholder without size would be invisible.
        EXPECT_GT(s->getContentSize().width, 0);
    }
    bool sawMissing = false, sawBroken = false;
    for (auto& l : logged) {
        sawMissing |= l.find("no such/picture.png") != std::string::npos;
        // The name and the word "decode" must be in the same line, which tells an unreadable file
        // apart from a missing one.
        sawBroken |= l.find("broken.png") != std::string::npos && l.find("decode") != std::string::npos;
    }
    EXPECT_TRUE(sawMissing);
    EXPECT_TRUE(sawBroken);
    Layer* l = runLayer(Layer::create());
    missing->setPosition(100, 100);
    l->addChild(missing);
    frames(1);
    auto px = gl->readPixels();
    size_t i = (size_t(640 - 1 - 100) * 960 + 100) * 4;
    EXPECT_EQ(px[i], 255);  // magenta or white: loud, not black
    EXPECT_EQ(px[i + 2], 255);
}

TEST_F(RenderTest, TexturesAreLoadedOncePerPathAndSurviveAContextReload) {
    writePicture("once.png", 8, 8, 0x123456ff);
    Texture2D* a = TextureCache::get().addImage("once.png");
    Texture2D* b = TextureCache::get().addImage("once.png");
    // The same pointer, not just an equal picture: the second request is answered from the cache.
    EXPECT_EQ(a, b);
    Layer* l = runLayer(Layer::create());
    Sprite* s = Sprite::createWithTexture(a);
    s->setPosition(4, 4);
    l->addChild(s);
    frames(1);
    unsigned before = a->getName();
    EXPECT_NE(before, 0u);
    // The context itself stays alive here. This covers the reload calls alone, while the tests
    // that call gl->recreate cover a real loss.
    TextureCache::get().reloadAllTextures();
    renderer->reloadGL();
    frames(1);
    // Asked after a drawn frame, since a picture is uploaded when it is drawn, not when it is
    // loaded. The number may differ from the earlier one, so only zero is ruled out.
    EXPECT_NE(a->getName(), 0u);
    auto px = gl->readPixels();
    size_t i = (size_t(640 - 1 - 4) * 960 + 4) * 4;
    EXPECT_EQ(px[i], 0x12);
    EXPECT_EQ(px[i + 1], 0x34);
}

TEST_F(RenderTest, RenderTexturesWorkAgainAfterTheContextIsReloaded) {
    writePicture("r.png", 8, 8, 0xff0000ff);
    RenderTexture* rt = RenderTexture::create(16, 16);
    rt->retain();
    // A real loss: a new context, in which the old names mean nothing.
    std::string error;
    ASSERT_TRUE(gl->recreate(error)) << error;
    renderer->reloadGL();
    renderer->setDefaultFramebuffer(gl->framebuffer());
    Director::getInstance()->contextRecreated();
    Sprite* s = Sprite::create("r.png");
    s->setAnchorPoint({0, 0});
    rt->beginWithClear(0, 0, 1, 1);
    rt->drawNode(s);
    rt->end();
    auto px = rt->readPixels();
    EXPECT_EQ(px[(15 * 16 + 1) * 4 + 0], 255);  // red in the lower-left corner
    EXPECT_EQ(px[(0 * 16 + 15) * 4 + 2], 255);  // the clear colour elsewhere
    rt->release();
}

TEST_F(RenderTest, AWindowSystemSurfaceReadsBackTopRowFirstAndItsEndLeavesTheOtherContext) {
    {
        // Lives in its own block so that it is destroyed before the fixture's context is used
        // again below.
        platform::EglOffscreen surface;
        std::string error;
        ASSERT_TRUE(surface.create(64, 32, error, platform::EglOffscreen::Target::surface)) << error;
        // Zero is the default framebuffer in OpenGL ES, which for a window system surface is the
        // surface itself.
        EXPECT_EQ(surface.framebuffer(), 0u);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // Red in the upper half, in the graphics interface's own upward rows.
        glEnable(GL_SCISSOR_TEST);
        // Scissor rows count from the bottom, so y 16 to 31 is the upper half. Read back from the
        // top, that half becomes rows 0 to 15, which is why row 2 is red and row 29 is black.
        glScissor(0, 16, 64, 16);
        glClearColor(1, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        surface.finish();
        auto px = surface.readPixels();
        ASSERT_EQ(px.size(), size_t(64 * 32 * 4));
        EXPECT_EQ(px[(2 * 64 + 5) * 4], 255);   // a top row
        EXPECT_EQ(px[(29 * 64 + 5) * 4], 0);    // a bottom row
        surface.resize(32, 16);
        // Read-back follows the new size: 32 by 16 at four bytes is 2048 bytes, down from 8192.
        EXPECT_EQ(surface.readPixels().size(), size_t(32 * 16 * 4));
    }
    // Both lived on the process's one display: ending the second must not end the first's context.
    ASSERT_TRUE(gl->makeCurrent());
    // These calls bypass the renderer, so the target and the viewport are set by hand.
    glBindFramebuffer(GL_FRAMEBUFFER, gl->framebuffer());
    glViewport(0, 0, 960, 640);
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    gl->finish();
    auto px = gl->readPixels();
    EXPECT_EQ(px[(320 * 960 + 480) * 4 + 1], 255);
    EXPECT_EQ(px[(320 * 960 + 480) * 4 + 0], 0);
}

TEST_F(RenderTest, UnusedTexturesAreDroppedWhenMemoryIsNeeded) {
    writePicture("keep.png", 4, 4, 0xffffffff);
    writePicture("drop.png", 4, 4, 0xffffffff);
    Sprite* keep = Sprite::create("keep.png");
    // Keeps the sprite alive through the drain below, and with it the use of keep.png.
    keep->retain();
    TextureCache::get().addImage("drop.png");
    // Drained first, so that references still waiting in the pool do not make drop.png look used.
    ReleasePool::get().drain();
    TextureCache::get().removeUnusedTextures();
    EXPECT_NE(TextureCache::get().getTextureForKey("keep.png"), nullptr);
    EXPECT_EQ(TextureCache::get().getTextureForKey("drop.png"), nullptr);
    keep->release();
}

}  // namespace

namespace {

using TextureMemoryTest = EngineTest;

// Follows one picture's bytes through decoding, upload, a lost context and the loss of its file.
// Pixels sit in main memory only between decoding and upload, so the file is the source for any
// later reload.
TEST_F(TextureMemoryTest, APicturesPixelsLeaveMemoryOnceUploadedAndComeBackFromItsFile) {
    writePicture("p.png", 16, 8, 0x20a040ff);
    Texture2D* t = TextureCache::get().addImage("p.png");
    // Waits for the decoder, so the byte counts below do not depend on its speed.
    TextureCache::get().finishDecoding();  // decoded by the decoder
    EXPECT_EQ(t->cpuBytes(), 16u * 8 * 4);  // decoded, not yet drawn
    EXPECT_EQ(t->gpuBytes(), 0u);
    Layer* l = runLayer(Layer::create());
    Sprite* s = Sprite::createWithTexture(t);
    s->setPosition(8, 4);
    l->addChild(s);
    frames(1);
    EXPECT_EQ(t->cpuBytes(), 0u);
    EXPECT_EQ(t->gpuBytes(), 16u * 8 * 4);
    // The white texture is the one still holding pixels, so the cache's total must equal its
    // share.
    EXPECT_EQ(TextureCache::get().cpuBytes(), TextureCache::get().white()->cpuBytes());
    // A new context: the picture is decoded again from its file, and dropped again once uploaded.
    std::string error;
    // The next frame has to decode, upload and drop the pixels all over again.
    ASSERT_TRUE(gl->recreate(error)) << error;
    renderer->reloadGL();
    renderer->setDefaultFramebuffer(gl->framebuffer());
    TextureCache::get().reloadAllTextures();
    frames(1);
    auto px = gl->readPixels();
    size_t i = (size_t(640 - 1 - 4) * 960 + 8) * 4;
    EXPECT_EQ(px[i], 0x20);
    EXPECT_EQ(px[i + 1], 0xa0);
    EXPECT_EQ(t->cpuBytes(), 0u);
    // A picture gone from the folder meanwhile comes back as the placeholder, at the same size.
    std::filesystem::remove(assets + "/p.png");
    ASSERT_TRUE(gl->recreate(error)) << error;
    renderer->reloadGL();
    renderer->setDefaultFramebuffer(gl->framebuffer());
    TextureCache::get().reloadAllTextures();
    frames(1);
    // The index i still fits, because the placeholder keeps the 16 by 8 size and the sprite has
    // not moved.
    px = gl->readPixels();
    EXPECT_EQ(px[i], 255);
    EXPECT_EQ(px[i + 2], 255);
    EXPECT_EQ(t->getPixelsWide(), 16);
    bool logged_ = false;
    for (auto& line : logged) logged_ |= line.find("missing picture 'p.png'") != std::string::npos;
    EXPECT_TRUE(logged_);
}

// Unlike a picture from a file, this texture has nothing to be decoded from again, so its 1 by 1
// by 4 = 4 bytes stay in main memory after the upload.
TEST_F(TextureMemoryTest, TexturesMadeInCodeKeepTheirPixels) {
    const uint8_t px[4] = {1, 2, 3, 4};
    Texture2D* t = Texture2D::createWithPixels(px, 1, 1, "<code>");
    TextureCache::get().addTexture("<code>", t);
    Layer* l = runLayer(Layer::create());
    Sprite* s = Sprite::createWithTexture(t);
    s->setPosition(1, 1);
    l->addChild(s);
    frames(1);
    EXPECT_EQ(t->cpuBytes(), 4u);
    EXPECT_EQ(t->gpuBytes(), 4u);
}

// A scene showing one sprite of each picture named.
Scene* sceneOf(std::initializer_list<const char*> pictures) {
    Scene* s = Scene::create();
    s->setName("S");
    Layer* l = Layer::create();
    // All sprites stay at the default position: what counts is which textures the scene holds, not
    // where they appear.
    for (const char* p : pictures) l->addChild(Sprite::create(p));
    s->addChild(l);
    return s;
}

// Textures used by the old scene alone go once it has gone, while those shared with the new scene
// stay loaded.
TEST_F(TextureMemoryTest, TheOldScenesPicturesAreDroppedWhenItIsGone) {
    writePicture("a.png", 4, 4, 0xff0000ff);
    writePicture("both.png", 4, 4, 0x00ff00ff);
    writePicture("b.png", 4, 4, 0x0000ffff);
    auto* d = Director::getInstance();
    d->runWithScene(sceneOf({"a.png", "both.png", "missing.png"}));
    frames(1);
    d->replaceScene(transitionFade(0.5, sceneOf({"both.png", "b.png"})));
    // A fade of 0.5 s lasts 30 frames. 29 stop just short of its end, and the two after that go
    // just past it.
    frames(29);  // the fade still runs: the old scene and its pictures are there
    EXPECT_NE(TextureCache::get().getTextureForKey("a.png"), nullptr);
    frames(2);
    EXPECT_EQ(TextureCache::get().getTextureForKey("a.png"), nullptr);
    EXPECT_NE(TextureCache::get().getTextureForKey("both.png"), nullptr);
    EXPECT_NE(TextureCache::get().getTextureForKey("b.png"), nullptr);
    // A placeholder stays, so a missing picture is reported once, not in every scene that names it.
    EXPECT_NE(TextureCache::get().getTextureForKey("missing.png"), nullptr);
    // A plain replace drops them too, at the end of the frame that swapped the scenes.
    d->replaceScene(sceneOf({"a.png"}));
    frames(1);
    EXPECT_EQ(TextureCache::get().getTextureForKey("b.png"), nullptr);
    EXPECT_NE(TextureCache::get().getTextureForKey("a.png"), nullptr);
}

// Passing false as the second argument of mainLoop runs a frame without drawing. The white sprite
// covers the whole canvas, so a single pixel tells whether a frame was really drawn.
TEST_F(TextureMemoryTest, AFrameNotDrawnWalksTheSceneButLeavesTheFramebufferAndTexturesAlone) {
    writePicture("w.png", 960, 640, 0xffffffff);
    writePicture("r.png", 8, 8, 0xff0000ff);
    Layer* l = runLayer(Layer::create());
    frames(1);  // black
    Sprite* s = Sprite::create("w.png");
    s->setPosition(480, 320);
    l->addChild(s);
    RenderTexture* rt = RenderTexture::create(8, 8);
    rt->retain();
    renderer->resetDrawCalls();
    Director::getInstance()->mainLoop(testing_support::kFrame, false);
    EXPECT_EQ(renderer->drawCalls(), 0);
    EXPECT_EQ(gl->readPixels()[0], 0);  // still the black frame
    // Nothing was drawn, so the picture was not uploaded either.
    EXPECT_EQ(s->getTexture()->gpuBytes(), 0u);
    // Drawing into a render texture in between is real drawing.
    Sprite* red = Sprite::create("r.png");
    red->setAnchorPoint({0, 0});
    rt->beginWithClear(0, 0, 0, 0);
    rt->drawNode(red);
    rt->end();
    EXPECT_EQ(rt->readPixels()[0], 255);
    // Drawing into the render texture must not switch canvas drawing back on for the next undrawn
    // frame.
    Director::getInstance()->mainLoop(testing_support::kFrame, false);
    EXPECT_EQ(gl->readPixels()[0], 0);
    // An ordinary frame now shows the white sprite, so the skipped frames have lost nothing.
    frames(1);
    EXPECT_EQ(gl->readPixels()[0], 255);
    rt->release();
}

// The washing scene's frame with a success burst under the fade, in the renderer's own terms: an
// opaque background drawn unblended, its page's pictures, the next page's, a burst added from that
// page, a see-through rectangle over it all. Unblended, the background takes a call of its own: past
// four calls it draws blended with its page's pictures instead, giving the same pixels. Without the
// fade it keeps its own call.
TEST_F(RenderTest, AnOpaquePictureDrawnUnblendedCostsNoCallBeyondFourAFrame) {
    auto picture = [](int w, int h, uint8_t alpha, int seed) {
        std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
        for (size_t i = 0; i < px.size(); i += 4) {
            px[i] = uint8_t(i * 7 + size_t(seed) * 50), px[i + 1] = uint8_t(i / 3), px[i + 2] = uint8_t(seed * 90);
            px[i + 3] = alpha == 255 ? 255 : uint8_t(alpha + (i / 4) % 60);
        }
        return Texture2D::createWithPixels(px.data(), w, h, "page" + std::to_string(seed));
    };
    RefPtr<Texture2D> pageA(picture(16, 16, 255, 1)), pageB(picture(16, 16, 120, 2));
    SpriteMesh opaque;
    opaque.opaque = true;
    auto quad = [&](Texture2D* t, const SpriteMesh* mesh, BlendFunc blend, float x, float y, float w, float h,
                    uint8_t alpha = 255) {
        DrawSource src;
        src.texture = t;
        src.mesh = mesh;
        QuadVertex v[4] = {{x, y, 0, 1, 255, 255, 255, alpha},
                           {x + w, y, 1, 1, 255, 255, 255, alpha},
                           {x, y + h, 0, 0, 255, 255, 255, alpha},
                           {x + w, y + h, 1, 0, 255, 255, 255, alpha}};
        renderer->drawQuad(src, blend, v);
    };
    // Calls with the background blended, and unblended where it may be.
    const struct {
        const char* name;
        bool fade;
        long calls[2];
    } cases[] = {{"burst under the fade", true, {4, 4}}, {"burst alone", false, {3, 4}}};
    for (const auto& c : cases) {
        std::vector<uint8_t> frame[2];
        long calls[2] = {};
        for (int unblended = 0; unblended < 2; ++unblended) {
            RendererOptions o;
            o.opaqueUnblended = unblended == 1;
            renderer->setOptions(o);
            renderer->resetDrawCalls();
            renderer->beginFrame(960, 640, Size(960, 640));
            quad(pageA.get(), &opaque, BlendFunc::alphaBlend(), 0, 0, 960, 640);
            for (int i = 0; i < 3; ++i) quad(pageA.get(), nullptr, BlendFunc::alphaBlend(), 100.0f + 150 * i, 300, 120, 90);
            for (int i = 0; i < 5; ++i) quad(pageB.get(), nullptr, BlendFunc::alphaBlend(), 60.0f * i, 80, 200, 150);
            for (int i = 0; i < 4; ++i) quad(pageB.get(), nullptr, BlendFunc::additive(), 300.0f + 40 * i, 200, 90, 90);
            if (c.fade) quad(pageB.get(), nullptr, BlendFunc::alphaBlend(), 0, 0, 960, 640, 100);
            renderer->endFrame();
            calls[unblended] = renderer->drawCalls();
            gl->finish();
            frame[unblended] = gl->readPixels();
        }
        EXPECT_EQ(calls[0], c.calls[0]) << c.name;
        EXPECT_EQ(calls[1], c.calls[1]) << c.name;
        EXPECT_TRUE(frame[0] == frame[1]) << c.name << ": the pixels differ from the background drawn blended";
    }
}

}  // namespace
