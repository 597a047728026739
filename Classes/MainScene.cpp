/*
 * Builds the title screen once in init() and then leaves it to its own looping actions; only
 * touches change anything afterwards. init() fills the sprite fields from one table, and
 * everything that follows, from the actions to the smoke, relies on those fields being set. Some
 * sprites hang from others, so a movement of the cow's face also carries its ears, nose and
 * lenses. A touch acts the moment it begins: two buttons open a web page and leave the scene
 * running, while Play replaces it with the loading screen.
 */
#include "MainScene.h"

#include "Layout.h"
#include "LoadScene.h"
#include "SelectionScene.h"
#include "TractorSmoke.h"

using namespace eng;

#ifndef VELLOMAR_STORE_HOST
// Can be defined from the build to point both pages elsewhere. It must be a quoted string with
// neither scheme nor slashes around it, because the addresses below are joined from adjacent
// literals at compile time.
#define VELLOMAR_STORE_HOST "play.google.com"
#endif

namespace {

const char* const kDetailsPage = "https://" VELLOMAR_STORE_HOST "/store/apps/details?id=com.tarnwick.vellomar";
const char* const kDeveloperPage = "https://" VELLOMAR_STORE_HOST "/store/apps/developer?id=Tarnwick";
const char* const kButtonSound = "CowSoundParticels/color_category_chancge-01.mp3";

// Shrinks to 0.9 and comes back to 1, one second a cycle. Each call builds a new action, so every
// button has its own.
ActionPtr buttonPulse() { return repeatForever(sequence(scaleTo(0.5, 0.9f), scaleTo(0.5, 1))); }

// Swells to 1.05 rather than shrinking, in the same one-second rhythm as the buttons.
ActionPtr machinePulse() { return repeatForever(sequence(scaleTo(0.5, 1.05f), scaleTo(0.5, 1))); }

// Each lens looks around its own resting place.
ActionPtr glance(Sprite* lens) {
    // The resting place is read once, at the time of the call, so the lens must already stand
    // where it belongs. The moves are absolute: a lens resting at x = 76 goes to 72, 72, 80, 76
    // and 76 again. The last move ends at the starting point, so the loop repeats without a jump.
    // One round takes 15.5 s: five moves of 0.5 s, four waits of 2 s and one of 5 s.
    Vec2 p = lens->getPosition();
    float x = p.x, y = p.y;
    return repeatForever(sequence(moveTo(0.5, {x - 4, y}), delay(2), moveTo(0.5, {x - 4, y - 4}), delay(2),
                                  moveTo(0.5, {x + 4, y - 4}), delay(2), moveTo(0.5, {x, y + 4}), delay(2),
                                  moveTo(0.5, {x, y}), delay(5)));
}

}  // namespace

bool MainScene::init() {
    if (!initFrame()) return false;
    showAddBanner();
    setKeypadEnabled(true);

    // Comes before the moo is started, or it would silence that too. Without it, a return to this
    // scene could lay a second looping moo over one still sounding.
    AudioEngine::get().stopAllEffects();
    AudioEngine::get().playBackgroundMusic("CowSoundParticels/background2.mp3", true);
    // Nothing here stops the moo: it goes on until a later scene stops all effects.
    AudioEngine::get().playEffect("CowSoundParticels/moo.wav", true);

    // Creation order; equal z orders draw in this order.
    using namespace layout;
    // Anchors as fractions of a sprite's own size, y upwards. Ears, tail and tail hairs turn about
    // the chosen corner instead of their centre, so they seem to hinge where they join the cow. In
    // the table below a parent is named by the address of its field, because the field is still
    // null when the table is written; each parent stands in an earlier row than its children.
    constexpr Vec2 kTopRight{1, 1}, kTopLeft{0, 1}, kBottomRight{1, 0};
    // clang-format off
    build(this, canvasSize, {
        // field              name                   picture                                          parent     position                    z    look   scale x, y rot anchor
        {&background,          "background",          "main page/bg.png",                              nullptr,   kCentre,                    0},
        {&farmer,              "farmer",              "main page/character.png",                       nullptr,   {156.14648f, 257.9146f},    10},
        {&farmerBlink,         "farmerBlink",         "main page/eye-blinking.png",                    nullptr,   {100.371826f, 429.9146f},   11},
        {&developerPageButton, "developerPageButton", "main page/2.png",                               nullptr,   {781.2125f, 194.14688f},    10},
        {&storePageButton,     "storePageButton",     "main page/3.png",                               nullptr,   {879.2407f, 192.14682f},    10},
        {&playButton,          "playButton",          "main page/1.png",                               nullptr,   {827.55896f, 276.8261f},    10},
        {&titleText,           "titleText",           "main page/txt.png",                             nullptr,   {766.6389f, 492.67163f},    10},
        {&fence,               "fence",               "main page/fence.png",                           nullptr,   {477.27332f, 439.9146f},    2},
        {&hut,                 "hut",                 "main page/hut.png",                             nullptr,   {849.1042f, 419.9146f},     2},
        {&cowBody,             "cowBody",             "main page/cow/body.png",                        nullptr,   {402.39447f, 178.5f},       7},
        {&cowFace,             "cowFace",             "main page/cow/face.png",                        &cowBody,  {290.84512f, 306.5f},       8},
        {&rightEar,            "rightEar",            "main page/cow/right-ear.png",                   &cowFace,  {287.4649f, 216.50002f},    -9,  Shown, 1, 1, 0, kTopRight},
        {&leftEar,             "leftEar",             "main page/cow/left-ear.png",                    &cowFace,  {-42.11258f, 218.49997f},   -9,  Shown, 1, 1, 0, kTopLeft},
        {&tail,                "tail",                "main page/cow/tail.png",                        &cowBody,  {22.112732f, 284.5f},       -9,  Shown, 1, 1, 0, kTopRight},
        {&tailHairs,           "tailHairs",           "main page/cow/tail-hairs.png",                  &tail,     {28.87326f, -3.499985f},    9,   Shown, 1, 1, 0, kBottomRight},
        {&nose,                "nose",                "main page/cow/nose.png",                        &cowFace,  {131.97192f, 66.5f},        9},
        {&leftLens,            "leftLens",            "selection/common items/lense 4 all cows/l.png", &cowFace,  {76.19737f, 154.50002f},    9},
        {&rightLens,           "rightLens",           "selection/common items/lense 4 all cows/r.png", &cowFace,  {169.15504f, 158.5f},       9},
        {&pipeScenery1,        "pipeScenery1",        "milk scene/2.png",                              nullptr,   {684.507f, 103.99996f},     2},
        {&pipeScenery2,        "pipeScenery2",        "milk scene/2.png",                              nullptr,   {863.662f, 108.000015f},    2},
        {&pipe1,               "pipe1",               "milk scene/pipe-1.png",                         nullptr,   {910.98584f, 99.999985f},   3},
        {&pipe2,               "pipe2",               "milk scene/pipe2.png",                          nullptr,   {848.45074f, 98},           3},
        {&machine1,            "machine1",            "milk scene/milk-machine.png",                   nullptr,   {357.74655f, -104},         10},
        {&machine2,            "machine2",            "milk scene/milk-machine.png",                   nullptr,   {308.7324f, -94},           10},
        {&machine3,            "machine3",            "milk scene/milk-machine.png",                   nullptr,   {283.38028f, -63.999985f},  10},
        {&pipe3,               "pipe3",               "milk scene/pipe2.png",                          nullptr,   {679.43665f, 93.999985f},   3},
        {&fan,                 "fan",                 "selection/fan.png",                             nullptr,   {156.63385f, 582},          1},
        {&tractor,             "tractor",             "main page/tractore.png",                        nullptr,   {437.7465f, 473},           1},
        {&backFence,           "backFence",           "selection/back-fence.png",                      nullptr,   {478.30978f, 450},          3},
    });
    // clang-format on

    farmerBlink->runAction(repeatForever(sequence(fadeOut(0), delay(2), fadeIn(0), delay(0.2))));
    // The three buttons start together with equal timings, so they pulse in step.
    developerPageButton->runAction(buttonPulse());
    storePageButton->runAction(buttonPulse());
    playButton->runAction(buttonPulse());
    // Only the first swing starts upright. Later ones cover the full 10 degrees from -5 to 5 in
    // the same half second, so they look twice as fast.
    titleText->runAction(repeatForever(sequence(rotateTo(0.5, 5), rotateTo(0.5, -5))));
    // The face rests for 8 s at -2 degrees, not upright, and its children tilt with it.
    cowFace->runAction(repeatForever(sequence(rotateTo(0.5, 2), rotateTo(0.5, -2), delay(8))));
    // A round takes 11 s here against 9 s for the face and the left ear. The right ear therefore
    // drifts out of step with them and falls back in only every 99 s.
    rightEar->runAction(repeatForever(sequence(rotateTo(0.5, 2), rotateTo(0.5, -2), delay(10))));
    leftEar->runAction(repeatForever(sequence(rotateTo(0.5, 2), rotateTo(0.5, -2), delay(8))));
    // The hairs are a child of the tail, so this swing is added to theirs: with the tail at 4 and
    // the hairs at 40 degrees they stand at 44.
    tail->runAction(repeatForever(sequence(rotateTo(0.5, 4), rotateTo(0.5, -4), delay(5))));
    // Swings between 40 and 10 degrees and does not return to 0 after the start.
    tailHairs->runAction(repeatForever(sequence(rotateTo(0.5, 40), rotateTo(0.5, 10), delay(1))));
    nose->runAction(repeatForever(sequence(scaleTo(0.8, 1.05f), scaleTo(0.8, 1), delay(2))));
    // The two lenses can't share one action, since glance() builds the resting place of its lens
    // into the moves.
    leftLens->runAction(glance(leftLens));
    rightLens->runAction(glance(rightLens));
    // One full turn in 1.6 s, made of two half turns; 360 looks the same as the 0 it started from.
    fan->runAction(repeatForever(sequence(rotateTo(0.8, 180), rotateTo(0.8, 360))));
    // Drives off to the right, reappears far to the left and waits before the next pass.
    tractor->runAction(
        repeatForever(sequence(moveTo(15, {1437.7465f, 473.9146f}), moveTo(0, {-200.74649f, 473.9146f}), delay(5))));
    // The six milking nodes pulse together.
    for (Sprite* s : {machine1, machine2, machine3, pipe1, pipe2, pipe3}) s->runAction(machinePulse());

    // Needs the tractor sprite, so it has to come after build().
    showsSmoke();
    setTouchEnabled(true);
    return true;
}

void MainScene::showsSmoke() {
    // The smoke is tied to the tractor sprite, so the tractor field must be set before this is
    // called.
    smoke = addTractorSmoke(tractor, {220.28172f, 84});
}

void MainScene::onTouchesBegan(const std::vector<Touch*>& touches, Event*) {
    Vec2 p = pointOf(touches);
    // Each button is tested on its own against its box as the pulse has it now; a point on two
    // buttons sets off both.
    if (hits(storePageButton, p, {playButton, developerPageButton})) {
        AudioEngine::get().playEffect(kButtonSound);
        openURL(kDetailsPage);
    }
    if (playButton->isVisible() && hits(playButton, p, {storePageButton, developerPageButton})) {
        // A new game always starts at cow selection, whatever an earlier pass left here.
        LoadScene::sceneNum = story::chapterOf(SelectionScene::kName);
        AudioEngine::get().playEffect(kButtonSound);
        // The loading screen is created by this call, so sceneNum has to be set above it. The
        // change fades over one second.
        Director::getInstance()->replaceScene(transitionFade(1, LoadScene::scene()));
    }
    if (developerPageButton->isVisible() && hits(developerPageButton, p, {storePageButton, playButton})) {
        AudioEngine::get().playEffect(kButtonSound);
        openURL(kDeveloperPage);
    }
}

VELLOMAR_REGISTER_SCENE(MainScene);
