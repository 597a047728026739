#include "GermMiniGameScene.h"

#include <cstdio>
#include <cstdlib>

#include "LoadScene.h"
#include "VeternaityScene.h"

using namespace eng;

namespace {

// One draw of the system generator, as a float in [0, 1]. Every call is one lrand48 call: the
// order of the draws is part of the game (a run replays exactly).
float randomUnit() { return float(::lrand48()) * 4.656613e-10f; }

// A gun and its beam; the beam starts faded out.
struct GunRow {
    Vec2 pos;
    const char* gun;
    const char* beam;
    Vec2 beamPos;
};

constexpr GunRow kFirstGun{{631.4741f, -61.733948f}, "germ scene/laser gun/1.png", "germ scene/laser beams/1.png",
                           {-52.743683f, 552.0978f}};
constexpr GunRow kSecondGun{{631.4741f, -61.733948f}, "germ scene/laser gun/2.png", "germ scene/laser beams/2.png",
                            {-92.38405f, 568.8805f}};
constexpr GunRow kThirdGun{{926.05316f, 181.0911f}, "germ scene/laser gun/3.png", "germ scene/laser beams/3.png",
                           {-58.581192f, 556.8805f}};

// The kind-3 germs start apart, each at its own size.
struct GermRow {
    Vec2 pos;
    float scale;
};

constexpr GermRow kThirdGerms[4] = {
    {{419.4584f, 420.4719f}, 0.6f},
    {{481.20483f, 199.72583f}, 0.8f},
    {{339.7329f, 253.5213f}, 0.5f},
    {{538.7765f, 452.835f}, 0.7f},
};

constexpr Vec2 kHintAt{877.1977f, 455.5213f};

ActionPtr beamFlash() { return sequence(fadeIn(0.1), fadeOut(0)); }

}  // namespace

GermMiniGameScene::~GermMiniGameScene() {
    for (ObjectList* list : {firstGerms, secondGerms, thirdGerms})
        if (list) list->release();
}

bool GermMiniGameScene::init() {
    if (!initFrame()) return false;
    showAddBanner();
    setKeypadEnabled(true);

    auto makeGun = [this](const GunRow& row, Sprite*& beam, const char* gunName, const char* beamName) {
        Sprite* gun = Sprite::create(row.gun);
        gun->setName(gunName);
        gun->setPosition(row.pos);
        addChild(gun, 2);
        beam = Sprite::create(row.beam);
        beam->setName(beamName);
        beam->setPosition(row.beamPos);
        beam->runAction(fadeOut(0));
        gun->addChild(beam, 2);
        return gun;
    };
    auto makeList = [](Sprite* const* germs, int n) {
        ObjectList* list = ObjectList::create(6);
        list->retain();
        for (int i = 0; i < n; ++i) list->addObject(germs[i]);
        return list;
    };
    char name[32];

    background = Sprite::create("germ scene/bg.png");
    background->setName("background");
    background->setPosition(canvasSize.width / 2, canvasSize.height / 2);
    addChild(background, 0);

    firstGun = makeGun(kFirstGun, firstBeam, "firstGun", "firstBeam");
    for (int i = 0; i < 5; ++i) {
        std::snprintf(name, sizeof name, "firstGermSprites[%d]", i);
        firstGermSprites[i] = makeGerm("germ scene/germs/1.png", {400, 400}, 1, name);
    }
    firstGerms = makeList(firstGermSprites, 5);

    secondGun = makeGun(kSecondGun, secondBeam, "secondGun", "secondBeam");
    secondGun->setVisible(false);
    for (int i = 0; i < 5; ++i) {
        std::snprintf(name, sizeof name, "secondGermSprites[%d]", i);
        secondGermSprites[i] = makeGerm("germ scene/germs/2.png", {400, 400}, 1, name);
    }
    secondGerms = makeList(secondGermSprites, 5);

    thirdGun = makeGun(kThirdGun, thirdBeam, "thirdGun", "thirdBeam");
    thirdGun->setVisible(false);
    for (int i = 0; i < 4; ++i) {
        std::snprintf(name, sizeof name, "thirdGermSprites[%d]", i);
        thirdGermSprites[i] = makeGerm("germ scene/germs/3.png", kThirdGerms[i].pos, kThirdGerms[i].scale, name);
    }
    thirdGerms = makeList(thirdGermSprites, 4);

    // Next sits lower here than elsewhere, over the place of the hint card, which is gone by then.
    addNextBack(20, [this](Ref* sender) { menuNextBack(sender); }, {890.63995f, 430.3299f});
    nextButton->setName("nextButton");
    backButton->setName("backButton");

    Sprite** hints[3] = {&firstHint, &secondHint, &thirdHint};
    const char* hintPictures[3] = {"germ scene/images/1.png", "germ scene/images/2.png", "germ scene/images/3.png"};
    const char* hintNames[3] = {"firstHint", "secondHint", "thirdHint"};
    for (int i = 0; i < 3; ++i) {
        Sprite* hint = Sprite::create(hintPictures[i]);
        hint->setName(hintNames[i]);
        hint->setPosition(kHintAt);
        hint->setVisible(i == 0);
        addChild(hint, 0);
        *hints[i] = hint;
    }

    runAction(sequence(delay(3), call(this, &GermMiniGameScene::playRandomSound)));

    setTouchEnabled(true);
    return true;
}

Sprite* GermMiniGameScene::makeGerm(const char* picture, Vec2 pos, float scale, const char* name) {
    Sprite* germ = Sprite::create(picture);
    germ->setName(name);
    germ->setPosition(pos);
    germ->setScale(scale);
    addChild(germ, 0);
    // The first move draws its duration before its target; later moves draw the other way round.
    float u = randomUnit();
    Vec2 target = GetrandomGermPosition();
    germ->runAction(sequence(moveTo(u * 3, target), callN(this, &GermMiniGameScene::MoveGerms)));
    return germ;
}

// --- touches ------------------------------------------------------------------------------------

void GermMiniGameScene::onTouchesBegan(const std::vector<Touch*>& touches, Event*) {
    Vec2 p = touches[0]->getLocation();
    auto& audio = AudioEngine::get();

    // Each block runs if its gun is up when it is reached, so the tap that clears a kind also shoots
    // at the next kind. The gun sound, placing and flash repeat once for every germ still listed; a
    // hit shrinks the list under the index, so the germ after a hit is not looked at in this tap.
    if (firstGun->isVisible()) {
        for (size_t i = 0; i < firstGerms->count(); ++i) {
            audio.playEffect("fire gun.mp3");
            Sprite* germ = firstGerms->at<Sprite>(i);
            firstGun->setPosition(p.x + 370, p.y - 370);
            firstBeam->runAction(beamFlash());
            if (germ->getBoundingBox().containsPoint(p) && germ->isVisible()) {
                firstGerms->removeObjectAtIndex(i);
                playRandomSound();
                germ->removeFromParent();
                log("count=%d", int(firstGerms->count()));
                if (firstGerms->count() == 0) {
                    firstGun->setVisible(false);
                    firstHint->setVisible(false);
                    secondHint->setVisible(true);
                    secondGun->setVisible(true);
                }
            }
        }
    }
    if (secondGun->isVisible()) {
        for (size_t i = 0; i < secondGerms->count(); ++i) {
            Sprite* germ = secondGerms->at<Sprite>(i);
            audio.playEffect("laser sound.mp3");
            secondGun->setPosition(p.x + 460, p.y - 330);
            secondBeam->runAction(beamFlash());
            if (germ->getBoundingBox().containsPoint(p) && germ->isVisible()) {
                playRandomSound();
                secondGerms->removeObjectAtIndex(i);
                germ->removeFromParent();
                log("count=%d", int(secondGerms->count()));
                if (secondGerms->count() == 0) {
                    secondGun->setVisible(false);
                    secondHint->setVisible(false);
                    thirdHint->setVisible(true);
                    thirdGun->setVisible(true);
                }
            }
        }
    }
    if (thirdGun->isVisible()) {
        for (size_t i = 0; i < thirdGerms->count(); ++i) {
            Sprite* germ = thirdGerms->at<Sprite>(i);
            thirdGun->setPosition(p.x + 445, p.y - 180);
            audio.playEffect("fire gun.mp3");
            thirdBeam->runAction(beamFlash());
            if (germ->getBoundingBox().containsPoint(p) && germ->isVisible()) {
                playRandomSound();
                thirdGerms->removeObjectAtIndex(i);
                germ->removeFromParent();
                log("vacum -= %d", int(thirdGerms->count()));
                if (thirdGerms->count() == 0) {
                    thirdGun->setVisible(false);
                    if (firstGerms->count() == 0 && secondGerms->count() == 0) {
                        nextButton->setVisible(true);
                        thirdHint->setVisible(false);
                    }
                }
            }
        }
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
    if (firstGerms->count() || secondGerms->count() || thirdGerms->count())
        runAction(sequence(delay(3), call(this, &GermMiniGameScene::playRandomSound)));
}

// --- leaving ------------------------------------------------------------------------------------

void GermMiniGameScene::menuNextBack(Ref* sender) {
    if (sender == nextButton) {
        LoadScene::sceneNum = 2;
        leaveTo(&LoadScene::scene);
    } else if (sender == backButton) {
        leaveTo(&VeternaityScene::scene);
    }
}

VELLOMAR_REGISTER_SCENE(GermMiniGameScene);
