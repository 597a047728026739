// The mask layer on a real (offscreen) graphics context: what its texture holds after each masking
// operation, how its two variants compose over what lies beneath, and the references it holds.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "MaskLayer.h"
#include "support.h"

using namespace eng;
using testing_support::EngineTest;
using testing_support::frames;

namespace {

constexpr int kW = 960, kH = 640;  // the fixture's canvas, and so the texture's size in pixels

struct Px {
    int r = 0, g = 0, b = 0, a = 0;
};

Px unpack(uint32_t rgba) {
    return {int(rgba >> 24), int((rgba >> 16) & 255), int((rgba >> 8) & 255), int(rgba & 255)};
}

std::string show(Px p) {
    std::ostringstream s;
    s << "(" << p.r << "," << p.g << "," << p.b << "," << p.a << ")";
    return s.str();
}

bool near(Px x, Px y, int tolerance = 2) {
    return std::abs(x.r - y.r) <= tolerance && std::abs(x.g - y.g) <= tolerance &&
           std::abs(x.b - y.b) <= tolerance && std::abs(x.a - y.a) <= tolerance;
}

// Ordinary alpha blending as the graphics interface does it: every channel, alpha included, is
// src * srcAlpha + dst * (1 - srcAlpha).
Px over(Px src, Px dst) {
    double sa = src.a / 255.0;
    auto mix = [&](int s, int d) { return int(std::lround(s * sa + d * (1 - sa))); };
    return {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), mix(src.a, dst.a)};
}

// A box in canvas pixels, lower-left corner first.
struct Box {
    int x, y, w, h;
    bool contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

// A texture read back: canvas coordinates, y up.
struct Picture {
    std::vector<uint8_t> px;
    int w = kW, h = kH;
    Px at(int x, int y) const {
        const uint8_t* p = &px[(size_t(h - 1 - y) * size_t(w) + size_t(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

// The layer's texture is its one child.
RenderTexture* textureOf(MaskLayer* layer) {
    if (layer->getChildrenCount() != 1) return nullptr;
    return dynamic_cast<RenderTexture*>(layer->getChildren()[0]);
}

Picture readBack(MaskLayer* layer) {
    RenderTexture* rt = textureOf(layer);
    if (!rt) return {};
    return {rt->readPixels(), rt->getPixelsWide(), rt->getPixelsHigh()};
}

// What an opaque object drawn into a texture cleared to `clear`, then cut by opaque-or-not masks,
// must look like: the mask only scales alpha by (1 - mask alpha) and never touches colour.
struct Expected {
    Px clear;
    Box object;
    Px objectColour;
    std::vector<std::pair<Box, int>> masks;  // box, mask alpha
    Px at(int x, int y) const {
        Px p = object.contains(x, y) ? over(objectColour, clear) : clear;
        double a = p.a;
        for (auto& [box, alpha] : masks)
            if (box.contains(x, y)) a *= 1 - alpha / 255.0;
        p.a = int(std::lround(a));
        return p;
    }
};

::testing::AssertionResult matches(const Picture& pic, const Expected& want) {
    if (pic.w != kW || pic.h != kH || pic.px.size() != size_t(kW) * kH * 4)
        return ::testing::AssertionFailure() << "texture is " << pic.w << "x" << pic.h;
    long wrong = 0;
    std::string first;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (!near(pic.at(x, y), want.at(x, y))) {
                if (!wrong++)
                    first = "at (" + std::to_string(x) + "," + std::to_string(y) + ") got " + show(pic.at(x, y)) +
                            ", want " + show(want.at(x, y));
            }
    if (!wrong) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << wrong << " pixels differ; first " << first;
}

bool sawLine(const std::vector<std::string>& logged, const std::string& text) {
    return std::any_of(logged.begin(), logged.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

class MaskTest : public EngineTest {
protected:
    // A w x h sprite of one colour with its lower-left corner at (x, y).
    Sprite* box(const std::string& name, Box b, uint32_t rgba) {
        writePicture(name, b.w, b.h, rgba);
        Sprite* s = Sprite::create(name);
        s->setAnchorPoint({0, 0});
        s->setPosition(float(b.x), float(b.y));
        return s;
    }
};

constexpr Box kObject{100, 100, 100, 100};
constexpr uint32_t kRed = 0xff0000ff;
const Px kRedPx = unpack(kRed);

TEST_F(MaskTest, MaskCutsTheObjectWhereTheMaskIsOpaque) {
    struct Row {
        const char* what;
        Box mask;
        int maskAlpha;
        std::optional<Color4F> clear;  // none: mask(), which clears to transparent
    };
    const Row rows[] = {
        {"a fully transparent mask leaves the object unchanged", kObject, 0, {}},
        {"an opaque mask covering the object leaves nothing visible", {90, 90, 120, 120}, 255, {}},
        {"a half-covering mask cuts exactly the covered half", {100, 100, 50, 100}, 255, {}},
        {"a half-transparent mask halves the alpha", kObject, 128, {}},
        {"a mask reaching past the object cuts its corner and the clear colour around it",
         {150, 150, 100, 100}, 255, Color4F{0, 1, 0, 1}},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::string tag = std::to_string(n++);
        Sprite* object = box("object" + tag + ".png", kObject, kRed);
        Sprite* mask = box("mask" + tag + ".png", row.mask, 0xffffff00u | uint32_t(row.maskAlpha));
        MaskLayer* layer = MaskLayer::createMaskForObject(object, mask);
        Px clear;
        if (row.clear) {
            layer->maskWithClear(row.clear->r, row.clear->g, row.clear->b, row.clear->a);
            auto c = [](float f) { return int(std::lround(f * 255)); };
            clear = {c(row.clear->r), c(row.clear->g), c(row.clear->b), c(row.clear->a)};
        } else {
            layer->mask();
        }
        EXPECT_TRUE(matches(readBack(layer), {clear, kObject, kRedPx, {{row.mask, row.maskAlpha}}}));
        ReleasePool::get().drain();
    }
}

TEST_F(MaskTest, ObjectIsDrawnWithItsOwnTransformAsIfItsParentStoodAtTheOrigin) {
    Sprite* object = box("object.png", kObject, kRed);
    object->setScale(0.5f);
    Node* parent = Node::create();
    parent->setPosition(300, 200);
    parent->setScale(2);
    parent->addChild(object);
    Sprite* mask = box("mask.png", {100, 100, 25, 50}, 0xffffffff);
    MaskLayer* layer = MaskLayer::createMaskForObject(object, mask);
    layer->mask();
    EXPECT_TRUE(matches(readBack(layer), {{}, {100, 100, 50, 50}, kRedPx, {{{100, 100, 25, 50}, 255}}}));
}

TEST_F(MaskTest, MaskClearsEachTimeWhileMaskWithoutClearDrawsOverTheEarlierResult) {
    // Half-transparent, so each further draw of the object shows in colour and alpha.
    Sprite* object = box("object.png", kObject, 0xff000080);
    Sprite* mask = box("mask.png", kObject, 0xffffff00);
    MaskLayer* layer = MaskLayer::createMaskForObject(object, mask);
    const Px once = over(unpack(0xff000080), {}), twice = over(unpack(0xff000080), once);
    ASSERT_FALSE(near(once, twice));

    layer->maskWithoutClear();
    EXPECT_TRUE(near(readBack(layer).at(150, 150), once)) << show(readBack(layer).at(150, 150));
    layer->maskWithoutClear();
    EXPECT_TRUE(near(readBack(layer).at(150, 150), twice)) << show(readBack(layer).at(150, 150));

    layer->mask();
    Picture first = readBack(layer);
    EXPECT_TRUE(near(first.at(150, 150), once)) << show(first.at(150, 150));
    layer->mask();
    EXPECT_EQ(readBack(layer).px, first.px);
}

TEST_F(MaskTest, ReDrawMaskWithASecondMaskCutsAwayTheUnionOfBoth) {
    Sprite* object = box("object.png", kObject, kRed);
    constexpr Box left{100, 100, 30, 100}, right{170, 100, 30, 100};
    Sprite* first = box("left.png", left, 0xffffffff);
    Sprite* second = box("right.png", right, 0xffffffff);
    MaskLayer* layer = MaskLayer::createMaskForObject(object, first);
    layer->mask();
    EXPECT_EQ(layer->maskSprite(), first);
    layer->setMask(second);
    EXPECT_EQ(layer->maskSprite(), second);
    // reDrawMask draws the mask alone: where the object has gone since does not matter.
    object->setPosition(500, 300);
    layer->reDrawMask();
    EXPECT_TRUE(matches(readBack(layer), {{}, kObject, kRedPx, {{left, 255}, {right, 255}}}));
}

TEST_F(MaskTest, TheTwoVariantsComposeOverWhatLiesBeneathWithTheirOwnWeights) {
    // Blue beneath; a red object whose left half is cut. The first variant shows the object where
    // it is left; the second covers with the texture's colour where the texture is transparent
    // (the cut half in red, the cleared rest in black) and lets the blue through where it is opaque.
    struct Row {
        const char* what;
        bool exchanged;
        int x, y;
        uint32_t want;  // rgb, alpha ignored
    };
    const Row rows[] = {
        {"first variant, cut half", false, 125, 150, 0x0000ff00},
        {"first variant, kept half", false, 175, 150, 0xff000000},
        {"first variant, around the object", false, 400, 400, 0x0000ff00},
        {"second variant, cut half", true, 125, 150, 0xff000000},
        {"second variant, kept half", true, 175, 150, 0x0000ff00},
        {"second variant, around the object", true, 400, 400, 0x00000000},
    };
    for (bool exchanged : {false, true}) {
        Director::getInstance()->reset();
        Layer* screen = runLayer(Layer::create());
        screen->addChild(box("blue.png", {0, 0, kW, kH}, 0x0000ffff), -1);
        Sprite* object = box("object.png", kObject, kRed);
        Sprite* mask = box("mask.png", {100, 100, 50, 100}, 0xffffffff);
        MaskLayer* layer = exchanged ? MaskLayer::createMaskForObject1(object, mask)
                                     : MaskLayer::createMaskForObject(object, mask);
        layer->mask();
        screen->addChild(layer);
        frames(1);
        auto px = gl->readPixels();
        for (const Row& row : rows) {
            if (row.exchanged != exchanged) continue;
            SCOPED_TRACE(row.what);
            const uint8_t* p = &px[(size_t(kH - 1 - row.y) * kW + size_t(row.x)) * 4];
            Px got{p[0], p[1], p[2], 0}, want = unpack(row.want);
            EXPECT_TRUE(near(got, want)) << show(got) << " want " << show(want);
        }
    }
}

TEST_F(MaskTest, TheLayerHoldsOneReferenceOnObjectAndMaskAndGivesThemUpWhenDestroyed) {
    Sprite* object = box("object.png", kObject, kRed);
    Sprite* mask = box("mask.png", kObject, 0xffffffff);
    Sprite* otherObject = box("object2.png", kObject, kRed);
    Sprite* otherMask = box("mask2.png", kObject, 0xffffffff);
    for (Sprite* s : {object, mask, otherObject, otherMask}) s->retain();
    ReleasePool::get().drain();  // only the test's own references remain
    const int before = object->getReferenceCount();
    ASSERT_EQ(before, 1);

    MaskLayer* layer = MaskLayer::createMaskForObject(object, mask);
    layer->retain();
    RenderTexture* rt = textureOf(layer);
    ASSERT_NE(rt, nullptr);
    rt->retain();
    ReleasePool::get().drain();  // the layer lives on the test's reference
    EXPECT_EQ(object->getReferenceCount(), before + 1);
    EXPECT_EQ(mask->getReferenceCount(), before + 1);
    EXPECT_EQ(rt->getReferenceCount(), 2);  // the layer's and the test's

    layer->mask();
    layer->maskWithoutClear();
    layer->reDrawMask();
    EXPECT_EQ(object->getReferenceCount(), before + 1);
    EXPECT_EQ(mask->getReferenceCount(), before + 1);

    // Setting what the layer already holds keeps it alive; replacing gives up the old reference.
    layer->setObject(object);
    layer->setMask(mask);
    EXPECT_EQ(object->getReferenceCount(), before + 1);
    EXPECT_EQ(mask->getReferenceCount(), before + 1);
    layer->setObject(otherObject);
    layer->setMask(otherMask);
    EXPECT_EQ(object->getReferenceCount(), before);
    EXPECT_EQ(mask->getReferenceCount(), before);
    EXPECT_EQ(otherObject->getReferenceCount(), before + 1);
    EXPECT_EQ(otherMask->getReferenceCount(), before + 1);
    EXPECT_EQ(otherMask->getBlendFunc(), (BlendFunc{blend::kZero, blend::kOneMinusSrcAlpha}));

    layer->release();
    for (Sprite* s : {object, mask, otherObject, otherMask}) EXPECT_EQ(s->getReferenceCount(), before);
    EXPECT_EQ(rt->getReferenceCount(), 1);  // removed with the layer's children
    for (Sprite* s : {object, mask, otherObject, otherMask}) s->release();
    rt->release();
}

TEST_F(MaskTest, MissingObjectOrMaskIsReportedAndTheLayerDrawsNothingUntilBothAreSet) {
    struct Row {
        const char* what;
        bool object, mask;
    };
    const Row rows[] = {
        {"no object", false, true},
        {"no mask", true, false},
        {"neither", false, false},
    };
    const std::string noObject = "Invalid sprite for OBJECT", noMask = "Invalid sprite for mask";
    int n = 0;
    for (const Row& row : rows) {
        for (bool exchanged : {false, true}) {
            SCOPED_TRACE(std::string(row.what) + (exchanged ? ", second variant" : ", first variant"));
            Director::getInstance()->reset();
            logged.clear();
            std::string tag = std::to_string(n++);
            Sprite* object = box("object" + tag + ".png", kObject, kRed);
            Sprite* mask = box("mask" + tag + ".png", {100, 100, 50, 100}, 0xffffffff);
            object->retain();  // kept for later, past the frame's release pool
            mask->retain();
            Node* o = row.object ? object : nullptr;
            Sprite* m = row.mask ? mask : nullptr;
            MaskLayer* layer =
                exchanged ? MaskLayer::createMaskForObject1(o, m) : MaskLayer::createMaskForObject(o, m);
            ASSERT_NE(layer, nullptr);
            EXPECT_EQ(sawLine(logged, noObject), !row.object);
            EXPECT_EQ(sawLine(logged, noMask), !row.mask);
            EXPECT_EQ(layer->maskSprite(), m);

            layer->mask();
            layer->maskWithClear(1, 1, 1, 1);
            layer->maskWithoutClear();
            layer->reDrawMask();
            EXPECT_TRUE(matches(readBack(layer), {}));
            Layer* screen = runLayer(Layer::create());
            screen->addChild(layer);
            frames(1);

            // Once both are there the layer works as usual.
            layer->setObject(object);
            layer->setMask(mask);
            layer->mask();
            EXPECT_TRUE(matches(readBack(layer), {{}, kObject, kRedPx, {{{100, 100, 50, 100}, 255}}}));
            object->release();
            mask->release();
        }
    }

    // Taking either away again is reported too, and leaves the texture as it was.
    Director::getInstance()->reset();
    logged.clear();
    Sprite* object = box("object.png", kObject, kRed);
    Sprite* mask = box("mask.png", {100, 100, 50, 100}, 0xffffffff);
    MaskLayer* layer = MaskLayer::createMaskForObject(object, mask);
    layer->mask();
    Picture cut = readBack(layer);
    layer->setMask(nullptr);
    EXPECT_TRUE(sawLine(logged, noMask));
    EXPECT_EQ(layer->maskSprite(), nullptr);
    layer->maskWithClear(1, 1, 1, 1);
    layer->setMask(mask);
    layer->setObject(nullptr);
    EXPECT_TRUE(sawLine(logged, noObject));
    layer->maskWithClear(1, 1, 1, 1);
    layer->reDrawMask();
    EXPECT_EQ(readBack(layer).px, cut.px);
}

}  // namespace
