#include "GermMiniGameScene.h"

#include <cstdio>
#include <cstdlib>

#include "Layout.h"
#include "LoadScene.h"
#include "MilkScene.h"
#include "VeternaityScene.h"

using namespace eng;

namespace {

// One draw of the system generator, as a float in [0, 1]. Every call is one lrand48 call: the
// order of the draws is part of the game (a run replays exactly).
float randomUnit() { return float(::lrand48()) * 4.656613e-10f; }

ActionPtr beamFlash() { return sequence(fadeIn(0.1), fadeOut(0)); }

// What each gun does at a tap: its sound, where it goes from the finger, and what a hit logs
// before the number of germs left.
struct Shot {
    const char* sound;
    Vec2 fromTouch;
    const char* counted;
};
constexpr Shot kShots[3] = {
    {"fire gun.mp3", {370, -370}, "count="},
    {"laser sound.mp3", {460, -330}, "count="},
    {"fire gun.mp3", {445, -180}, "vacum -= "},
};

}  // namespace

bool GermMiniGameScene::init() {
    if (!initFrame()) return false;
    showAddBanner();
    setKeypadEnabled(true);

    using namespace layout;
    // The germs are kept only by their lists: a shot germ leaves both its list and the layer.
    Sprite* first[5] = {};
    Sprite* second[5] = {};
    Sprite* third[4] = {};
    constexpr const char* kGerm1 = "germ scene/germs/1.png";
    constexpr const char* kGerm2 = "germ scene/germs/2.png";
    constexpr const char* kGerm3 = "germ scene/germs/3.png";
    // clang-format off
    build(this, canvasSize, {
        // field        name                    picture                          parent      position                      z  look      scale x, y
        {&background,   "background",           "germ scene/bg.png",             nullptr,    kCentre,                      0},
        {&guns[0].gun,  "firstGun",             "germ scene/laser gun/1.png",    nullptr,    {631.4741f, -61.733948f},     2},
        {&guns[0].beam, "firstBeam",            "germ scene/laser beams/1.png",  &guns[0].gun, {-52.743683f, 552.0978f},   2, FadedOut},
        {&first[0],     "firstGermSprites[0]",  kGerm1,                          nullptr,    {400, 400},                   0},
        {&first[1],     "firstGermSprites[1]",  kGerm1,                          nullptr,    {400, 400},                   0},
        {&first[2],     "firstGermSprites[2]",  kGerm1,                          nullptr,    {400, 400},                   0},
        {&first[3],     "firstGermSprites[3]",  kGerm1,                          nullptr,    {400, 400},                   0},
        {&first[4],     "firstGermSprites[4]",  kGerm1,                          nullptr,    {400, 400},                   0},
        {&guns[1].gun,  "secondGun",            "germ scene/laser gun/2.png",    nullptr,    {631.4741f, -61.733948f},     2, Hidden},
        {&guns[1].beam, "secondBeam",           "germ scene/laser beams/2.png",  &guns[1].gun, {-92.38405f, 568.8805f},    2, FadedOut},
        {&second[0],    "secondGermSprites[0]", kGerm2,                          nullptr,    {400, 400},                   0},
        {&second[1],    "secondGermSprites[1]", kGerm2,                          nullptr,    {400, 400},                   0},
        {&second[2],    "secondGermSprites[2]", kGerm2,                          nullptr,    {400, 400},                   0},
        {&second[3],    "secondGermSprites[3]", kGerm2,                          nullptr,    {400, 400},                   0},
        {&second[4],    "secondGermSprites[4]", kGerm2,                          nullptr,    {400, 400},                   0},
        {&guns[2].gun,  "thirdGun",             "germ scene/laser gun/3.png",    nullptr,    {926.05316f, 181.0911f},      2, Hidden},
        {&guns[2].beam, "thirdBeam",            "germ scene/laser beams/3.png",  &guns[2].gun, {-58.581192f, 556.8805f},   2, FadedOut},
        // The kind-3 germs start apart, each at its own size.
        {&third[0],     "thirdGermSprites[0]",  kGerm3,                          nullptr,    {419.4584f, 420.4719f},       0, Shown,    0.6f, 0.6f},
        {&third[1],     "thirdGermSprites[1]",  kGerm3,                          nullptr,    {481.20483f, 199.72583f},     0, Shown,    0.8f, 0.8f},
        {&third[2],     "thirdGermSprites[2]",  kGerm3,                          nullptr,    {339.7329f, 253.5213f},       0, Shown,    0.5f, 0.5f},
        {&third[3],     "thirdGermSprites[3]",  kGerm3,                          nullptr,    {538.7765f, 452.835f},        0, Shown,    0.7f, 0.7f},
    });
    // clang-format on
    guns[0].germs = listOf(first);
    guns[1].germs = listOf(second);
    guns[2].germs = listOf(third);

    // Next sits lower here than elsewhere, over the place of the hint card, which is gone by then.
    addNextBack(20, [this](Ref* sender) { menuNextBack(sender); }, {890.63995f, 430.3299f});

    // clang-format off
    build(this, canvasSize, {
        {&guns[0].hint, "firstHint",            "germ scene/images/1.png",       nullptr,    {877.1977f, 455.5213f},       0},
        {&guns[1].hint, "secondHint",           "germ scene/images/2.png",       nullptr,    {877.1977f, 455.5213f},       0, Hidden},
        {&guns[2].hint, "thirdHint",            "germ scene/images/3.png",       nullptr,    {877.1977f, 455.5213f},       0, Hidden},
    });
    // clang-format on

    runAction(sequence(delay(3), call(this, &GermMiniGameScene::playRandomSound)));

    setTouchEnabled(true);
    return true;
}

template <size_t N>
RefPtr<ObjectList> GermMiniGameScene::listOf(Sprite* const (&germs)[N]) {
    RefPtr<ObjectList> list(ObjectList::create(6));
    for (Sprite* germ : germs) {
        list->addObject(germ);
        startDrifting(germ);
    }
    return list;
}

void GermMiniGameScene::startDrifting(Sprite* germ) {
    // The first move draws its duration before its target; later moves draw the other way round.
    float u = randomUnit();
    Vec2 target = GetrandomGermPosition();
    germ->runAction(sequence(moveTo(u * 3, target), callN(this, &GermMiniGameScene::MoveGerms)));
}

// --- touches ------------------------------------------------------------------------------------

void GermMiniGameScene::onTouchesBegan(const std::vector<Touch*>& touches, Event*) {
    Vec2 p = pointOf(touches);
    // Each gun shoots if it is up when it is reached, so the tap that clears a kind also shoots at
    // the next kind.
    for (size_t k = 0; k < 3; ++k)
        if (guns[k].gun->isVisible()) shoot(k, p);
}

void GermMiniGameScene::shoot(size_t k, Vec2 p) {
    const Gun& g = guns[k];
    const Shot& shot = kShots[k];
    // The gun sound, placing and flash repeat once for every germ still listed; a hit shrinks the
    // list under the index, so the germ after a hit is not looked at in this tap.
    for (size_t i = 0; i < g.germs->count(); ++i) {
        AudioEngine::get().playEffect(shot.sound);
        Sprite* germ = g.germs->at<Sprite>(i);
        g.gun->setPosition(p.x + shot.fromTouch.x, p.y + shot.fromTouch.y);
        g.beam->runAction(beamFlash());
        if (germ->getBoundingBox().containsPoint(p) && germ->isVisible()) {
            // The germ is still listed while the sound decides whether to chain on (a later
            // kind's germ always is, so for the first kind too it chains).
            playRandomSound();
            g.germs->removeObjectAtIndex(i);
            germ->removeFromParent();
            log("%s%d", shot.counted, int(g.germs->count()));
            if (g.germs->count() == 0) cleared(k);
        }
    }
}

void GermMiniGameScene::cleared(size_t k) {
    guns[k].gun->setVisible(false);
    if (k + 1 < 3) {
        guns[k].hint->setVisible(false);
        guns[k + 1].hint->setVisible(true);
        guns[k + 1].gun->setVisible(true);
    } else if (guns[0].germs->count() == 0 && guns[1].germs->count() == 0) {
        nextButton->setVisible(true);
        guns[k].hint->setVisible(false);
    }
}

// --- action callbacks ---------------------------------------------------------------------------

Vec2 GermMiniGameScene::GetrandomGermPosition() {
    float u1 = randomUnit();
    float u2 = randomUnit();
    return {u1 * 500 + 250.73874f, u2 * 360.3285f + 100.8307f};
}

void GermMiniGameScene::MoveGerms(Node* node) {
    Vec2 target = GetrandomGermPosition();
    float u = randomUnit();
    node->runAction(sequence(moveTo(u * 3, target), callN(this, &GermMiniGameScene::MoveGerms)));
    float size = randomUnit();
    node->setScale(size * 0.75f + 0.25f);
}

void GermMiniGameScene::playRandomSound() {
    int n = int(randomUnit() * 100) % 5 + 1;
    char path[48];
    std::snprintf(path, sizeof path, "CowSoundParticels/germ_%d.mp3", n);
    AudioEngine::get().playEffect(path);
    // Every call keeps a chain of its own going, so the sounds pile up as germs are shot.
    if (guns[0].germs->count() || guns[1].germs->count() || guns[2].germs->count())
        runAction(sequence(delay(3), call(this, &GermMiniGameScene::playRandomSound)));
}

std::vector<Node*> GermMiniGameScene::waitingFor() {
    for (const Gun& g : guns) {
        if (!g.gun->isVisible()) continue;
        std::vector<Node*> out;
        for (size_t i = 0; i < g.germs->count(); ++i) out.push_back(g.germs->at<Sprite>(i));
        return out;
    }
    return SceneFrameBase::waitingFor();
}

// --- leaving ------------------------------------------------------------------------------------

void GermMiniGameScene::menuNextBack(Ref* sender) {
    if (sender == nextButton) {
        LoadScene::sceneNum = story::chapterOf(MilkScene::kName);
        leaveTo(&LoadScene::scene);
    } else if (sender == backButton) {
        leaveTo(&VeternaityScene::scene);
    }
}

VELLOMAR_REGISTER_SCENE(GermMiniGameScene);
