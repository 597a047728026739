/*
 * Plays the washing of the chosen cow as a chain of stages driven by dragging tools. init() builds
 * the picture first and the five drags after it, then the cow walks in, and its arrival opens the
 * first stage. From there each touch is offered to all five drags, and the shared stage field
 * decides which of them may react. A drag's move hook does the cleaning and records it in flags or
 * counters; its release hook checks that record and moves the stage on. The last release shows the
 * Next button, which leads out of the scene.
 */
#include "WashScene.h"

#include <algorithm>
#include <iterator>

#include "SelectionScene.h"
#include "VeternaityScene.h"

using namespace eng;

namespace {

// Indexed by insect: entry i is played when insects[i] falls, so the table needs as many entries
// as there are insects. Sounds repeat, for instance the first and the last insect share one.
const char* const kInsectSounds[8] = {
    "CowSoundParticels/germ_1.mp3", "CowSoundParticels/germ_2.mp3", "CowSoundParticels/germ_3.mp3",
    "CowSoundParticels/germ_4.mp3", "CowSoundParticels/germ_5.mp3", "CowSoundParticels/germ_3.mp3",
    "CowSoundParticels/germ_4.mp3", "CowSoundParticels/germ_1.mp3",
};

// A piece knocked off the cow hops up, drops and fades.
ActionPtr fallOff(Vec2 at) {
    // The targets are worked out once from the position passed in. A piece at (100, 200) rises to
    // (100, 215), sinks to (100, 120) and then fades, 1.1 seconds in all. For a child of the cow
    // these are points in the cow's own space.
    return sequence(moveTo(0.4, {at.x, at.y + 15}), moveTo(0.4, {at.x, at.y - 80}), fadeOut(0.3));
}

// A tool on the shelf pulses while its stage is open and it has not been taken yet.
ActionPtr pulse() { return hint::pulse(1.1f, 1.0f); }

// Taken in hand, a shelf tool stops pulsing and is back at its own size.
void offShelf(Sprite* tool) {
    tool->stopAllActions();
    tool->setScale(1.0f);
}

// A piece the tool passes over falls off, once. The dirt pieces and insects are the cow's
// children: their boxes are in the cow picture's own space, compared as they are with the tool's
// canvas box.
void knockOff(const Node* tool, Sprite* piece, bool& removed, const char* sound = nullptr) {
    if (!tool->getBoundingBox().intersectsRect(piece->getBoundingBox()) || removed) return;
    if (sound) AudioEngine::get().playEffect(sound);
    // Set at the hit, before the fall has played. The piece still overlaps the tool on the
    // following moves, and without the flag each of them would start another fall from wherever
    // the piece had got to.
    removed = true;
    piece->runAction(fallOff(piece->getPosition()));
}

// N is deduced from the array itself, so this takes the flag arrays directly and a change of their
// length needs no change here.
template <size_t N>
bool all(const bool (&flags)[N]) {
    return std::all_of(std::begin(flags), std::end(flags), [](bool b) { return b; });
}

// The sponge's stage ends at a release once more bubbles than this have been made; the shower's
// once more than this have been rinsed.
constexpr int kSoapedAbove = 199;
// Both tests are strict: 200 bubbles end the soaping, 150 rinsed ones the rinsing. A player who
// stops at exactly 200 may therefore leave 50 unrinsed. Keep this limit no higher than
// kSoapedAbove, or someone with just enough bubbles to leave the soaping could never finish the
// rinsing.
constexpr int kRinsedAbove = 149;

}  // namespace

// The order matters: buildTools() copies node pointers that buildMeadow() fills in, and the cloud
// and eagle actions below need those nodes too.
bool WashScene::init() {
    if (!initFrame()) return false;
    showAddBanner();
    setKeypadEnabled(true);

    bubbles.reset(ObjectList::create(2000));

    buildMeadow();
    buildTools();

    clouds[0]->runAction(repeatForever(sequence(moveTo(25, {-100, 568}), moveTo(25, {1000, 568}))));
    clouds[1]->runAction(repeatForever(sequence(moveTo(25, {1500, 548}), moveTo(25, {-100, 548}))));
    // The move of zero seconds is a jump back to the left. From the second round on, the first leg
    // only lifts the cloud from y 500 to 510, which makes a pause of 20 seconds at x 1000 before
    // the next jump.
    clouds[2]->runAction(
        repeatForever(sequence(moveTo(20, {1000, 510}), moveTo(0, {-100, 510}), moveTo(25, {1000, 500}))));
    // The eagle runs two endless actions side by side: this one swaps its two pictures every 0.1
    // seconds, the next one carries it across. The wings keep beating while the flight waits.
    eagle->runAction(repeatForever(sequence(call(this, &WashScene::EagleAnimation1), delay(0.1),
                                            call(this, &WashScene::EagleAnimation2), delay(0.1))));
    // The first flight starts from the eagle's place in the table, 1100 points in 7 seconds; later
    // ones start from x -168.6 and cover about 1337 points in the same time, so they are faster.
    // The 20 second wait comes after the jump, at the left end.
    eagle->runAction(repeatForever(
        sequence(moveTo(7, {1168.5775f, 560}), moveTo(0, {-168.57748f, 560}), delay(20))));

    // Touches are turned on last, when the drags they are passed to exist.
    setTouchEnabled(true);
    return true;
}

// Parents are given as the address of a field, not its value: the table is put together while cow
// is still null, and the field is filled only as the rows are built.
void WashScene::buildMeadow() {
    using namespace layout;
    // In drawing order: nodes with equal z orders draw in this order. Children of the cow are
    // placed in the cow picture's own coordinates.
    // clang-format off
    build(this, canvasSize, {
        // field            name            picture                                       parent   position                   z   look    scale x, y
        {&background,       "background",   "wash scene/bg.png",                          nullptr, kCentre,                   0},
        {&clouds[0],        "cloud1",       "clouds/1.png",                               nullptr, {782.53516f, 578},         0,  Shown,  0.6f, 0.6f},
        {&clouds[1],        "cloud2",       "clouds/2.png",                               nullptr, {100.53516f, 518},         0,  Shown,  0.6f, 0.6f},
        {&clouds[2],        "cloud3",       "clouds/3.png",                               nullptr, halfWidth(0, 490),         0,  Shown,  0.6f, 0.6f},
        {&fence,            "fence",        "wash scene/fence.png",                       nullptr, {799.43665f, 256},         10},
        {&shelves,          "shelves",      "wash scene/shelves.png",                     nullptr, {843.3803f, 320},          11},
        {&eagle,            "eagle",        "selection/bird ani/1.png",                   nullptr, {68.577484f, 560},         4},
        {&cow,              "cow",          nullptr,                                      nullptr, {816.479f, 312.5f},        8,  Shown,  0.17f, 0.17f, 0, kMiddle, {},
         [this] {
             // The cow has no picture file in its row; this function makes it from the current
             // selection, so cowSelected must be set before the scene is built.
             log("cow Selected in wash scene %d", SelectionScene::cowSelected);
             return cowrig::makeCow(SelectionScene::cowSelected, false, parts);
         }},
        {&dirtPieces[0],    "dirt1",        "wash scene/falling elements/1.png",          &cow,    {123.52124f, 68.500015f},  10},
        {&dirtPieces[1],    "dirt2",        "wash scene/falling elements/2.png",          &cow,    {152.25362f, 166.5f},      10},
        {&dirtPieces[2],    "dirt3",        "wash scene/falling elements/3.png",          &cow,    {280.70435f, 188.49998f},  10},
        {&dirtPieces[3],    "dirt4",        "wash scene/falling elements/4.png",          &cow,    {324.648f, 300.5f},        10},
        {&dirtPieces[4],    "dirt5",        "wash scene/falling elements/5.png",          &cow,    {89.718414f, 380.5f},      10},
        {&dirtPieces[5],    "dirt6",        "wash scene/falling elements/6.png",          &cow,    {241.83112f, 330.5f},      10},
        {&dirtPieces[6],    "dirt7",        "wash scene/falling elements/7.png",          &cow,    {202.95792f, 266.5f},      10},
        {&insects[0],       "insect1",      "wash scene/falling elements/insects/1.png",  &cow,    {177.6058f, 218.5f},       10},
        {&insects[1],       "insect2",      "wash scene/falling elements/insects/2.png",  &cow,    {344.92978f, 126.499985f}, 10},
        {&insects[2],       "insect3",      "wash scene/falling elements/insects/3.png",  &cow,    {81.26779f, 288.5f},       10},
        {&insects[3],       "insect4",      "wash scene/falling elements/insects/4.png",  &cow,    {270.56354f, 288.5f},      10},
        {&insects[4],       "insect5",      "wash scene/falling elements/insects/5.png",  &cow,    {211.40863f, 66.499985f},  10},
        {&insects[5],       "insect6",      "wash scene/falling elements/insects/6.png",  &cow,    {263.803f, 354.5f},        10},
        {&insects[6],       "insect7",      "wash scene/falling elements/insects/7.png",  &cow,    {169.15512f, 390.5f},      10},
        {&insects[7],       "insect8",      "wash scene/falling elements/insects/8.png",  &cow,    {111.69034f, 158.49995f},  10},
        {&mud,              "mud",          "wash scene/mud.png",                         &cow,    {182.67624f, 200.49995f},  10},
        {&shelfCloth,       "shelfCloth",   "wash scene/clothe.png",                      nullptr, {840.141f, 488.49994f},    12},
        {&brush,            "brush",        "wash scene/brush.png",                       nullptr, {846.90155f, 360.49994f},  12},
        {&tub,              "tub",          "wash scene/tub.png",                         nullptr, {813.0988f, 230.49994f},   12},
        {&showerButton,     "showerButton", "wash scene/shower-btn.png",                  nullptr, {816.479f, 62.49994f},     12},
        {&scrubCloth,       "scrubCloth",   "wash scene/clothe.png",                      nullptr, {840.141f, 488.49994f},    12, Hidden},
        {&dryingCloth,      "dryingCloth",  "wash scene/clothe.png",                      nullptr, {840.141f, 488.49994f},    12, Hidden},
        {&handBrush,        "handBrush",    "wash scene/brush2.png",                      nullptr, {846.90155f, 360.49994f},  12, Hidden},
        {&sponge,           "sponge",       "wash scene/sponge.png",                      nullptr, {811.4087f, 262.49994f},   12},
        {&shower,           "shower",       "wash scene/shower.png",                      nullptr, {1054.7885f, 24.499939f},  12, Hidden},
        {&bubbleZones[0],   "bubbleZone1",  nullptr,                                      nullptr, {407.324f, 264},           20, Hidden, 1, 1, 0, kMiddle, {210, 230}},
        {&bubbleZones[1],   "bubbleZone2",  nullptr,                                      nullptr, {246.76059f, 128},         20, Hidden, 1, 1, 0, kMiddle, {100, 100}},
        {&bubbleZones[2],   "bubbleZone3",  nullptr,                                      nullptr, {163.9437f, 244},          20, Hidden, 1, 1, 0, kMiddle, {60, 20}},
        {&bubbleZones[3],   "bubbleZone4",  nullptr,                                      nullptr, {175.77469f, 426},         20, Hidden, 1, 1, 0, kMiddle, {60, 10}},
        {&drops[0],         "drop1",        "wash scene/drop.png",                        nullptr, {429.437f, 356},           9,  Hidden, 1, 1},
        {&drops[1],         "drop2",        "wash scene/drop.png",                        nullptr, {297.60626f, 362},         9,  Hidden, 0.7f, 0.7f},
        {&drops[2],         "drop3",        "wash scene/drop.png",                        nullptr, {169.15552f, 378},         9,  Hidden, 1.2f, 1.2f},
        {&drops[3],         "drop4",        "wash scene/drop.png",                        nullptr, {295.91605f, 92},          9,  Hidden, 1, 1},
        {&drops[4],         "drop5",        "wash scene/drop.png",                        nullptr, {404.08514f, 274},         9,  Hidden, 0.5f, 0.5f},
        {&drops[5],         "drop6",        "wash scene/drop.png",                        nullptr, {218.16965f, 270},         9,  Hidden, 0.8f, 0.8f},
        {&drops[6],         "drop7",        "wash scene/drop.png",                        nullptr, {360.14148f, 206},         9,  Hidden, 1.1f, 1.1f},
        {&drops[7],         "drop8",        "wash scene/drop.png",                        nullptr, {307.74707f, 272},         9,  Hidden, 1.5f, 1.5f},
        {&drops[8],         "drop9",        "wash scene/drop.png",                        nullptr, {165.77527f, 246},         9,  Hidden, 1.0f, 1.0f},
    });
    // clang-format on
    // Move and growth as one, so the stop at their end finds the growth complete.
    cow->runAction(walkCycleOf(SelectionScene::cowSelected));
    // Halfway, after 8 seconds, the cow is near x 552 at scale 0.585. Dirt, insects and mud travel
    // and grow with it as its children. The bubble zones and drops do not: they are placed on the
    // canvas to suit the cow at this end point and full size, so a change of either here means
    // moving them as well.
    cow->runAction(sequence(spawn(moveTo(16, {287.4649f, 256.49997f}), scaleTo(16, 1.0f)),
                            call(this, &WashScene::CoWStopAction)));
    addNextBack(20, [this](Ref* s) { menuNextBack(s); });
}

// Each stage's tool; the in-hand copies are hidden at rest but keep their shelf boxes. A stage
// ends only at a release, once its work is complete.
void WashScene::buildTools() {
    // The node pointers are copied into the definitions now, while the hooks capture this and read
    // stage, flags and counters at the time they run.
    Drag::Def cloth;
    cloth.node = scrubCloth;
    // scrubCloth and dryingCloth have the same picture and the same shelf place, so only the stage
    // tells which of the two a touch there may take.
    cloth.open = [this] { return stage == Stage::Wiping; };
    cloth.onMove = [this](Vec2) {
        shelfCloth->setVisible(false);
        // The pulse is not started again if the cloth is put back too early. With no action left
        // running on it, waitingFor() then begins to report it.
        offShelf(shelfCloth);
        scrubCloth->setVisible(true);
        for (int i = 0; i < 7; ++i) knockOff(scrubCloth, dirtPieces[i], dirtRemoved[i]);
    };
    cloth.onReleased = [this] {
        scrubCloth->setVisible(false);
        shelfCloth->setVisible(true);
        // The flags outlast a drag, so the dirt can be taken off in several goes. A release with
        // even one piece left keeps the stage open.
        if (all(dirtRemoved)) {
            showParitcles();
            stage = Stage::Brushing;
            brush->runAction(pulse());
        }
    };

    Drag::Def brushing;
    brushing.node = handBrush;
    brushing.open = [this] { return stage == Stage::Brushing; };
    brushing.onMove = [this](Vec2) {
        brush->setVisible(false);
        handBrush->setVisible(true);
        offShelf(brush);
        // One index runs through insects, flags and sounds, so the three must stay equally long
        // and in the same order.
        for (int i = 0; i < 8; ++i) knockOff(handBrush, insects[i], insectRemoved[i], kInsectSounds[i]);
    };
    brushing.onReleased = [this] {
        handBrush->setVisible(false);
        brush->setVisible(true);
        if (all(insectRemoved)) {
            showParitcles();
            stage = Stage::Soaping;
            sponge->runAction(pulse());
        }
    };

    // The sponge has no in-hand copy: it follows the finger itself and lathers once a move over a
    // zone.
    Drag::Def soaping;
    soaping.node = sponge;
    soaping.open = [this] { return stage == Stage::Soaping; };
    soaping.onMove = [this](Vec2 p) {
        offShelf(sponge);
        for (Sprite* zone : bubbleZones) {
            // The sponge's box is what must touch a zone, but the bubble is placed at the finger.
            if (!sponge->getBoundingBox().intersectsRect(zone->getBoundingBox())) continue;
            Sprite* bubble = Sprite::create("bubbles.png");
            bubble->setPosition(p);
            // Depth 9 puts the bubble over the cow at 8 and under the sponge at 12.
            addChild(bubble, 9);
            // The layer draws the bubble; this list is what the shower goes through to find the
            // ones still to be rinsed.
            bubbles->addObject(bubble);
            ++bubblesMade;
            // At most one bubble comes from a move, even when the sponge touches two zones at
            // once. Ending the stage therefore takes at least 200 moves over the zones.
            break;
        }
    };
    soaping.onReleased = [this] {
        // The count runs on over all drags: releasing at 199 keeps the sponge's stage open, and
        // the next drag needs only one more bubble.
        if (bubblesMade > kSoapedAbove) {
            showParitcles();
            stage = Stage::Rinsing;
            showerButton->runAction(pulse());
        }
    };

    // The shower is held 380 points right of the finger and sprays from the pick-up on.
    Drag::Def rinsing;
    rinsing.node = shower;
    rinsing.offset = {380, 0};
    rinsing.open = [this] { return stage == Stage::Rinsing; };
    rinsing.onPicked = [this] {
        AudioEngine::get().playEffect("CowSoundParticels/shower.mp3", true);
        // Creates the spray and leaves it stopped, so the reset on the next line has to follow:
        // showerSpray is null before this call.
        ShowerParticle();
        showerSpray->resetSystem();
    };
    rinsing.onMove = [this](Vec2) {
        offShelf(showerButton);
        showerButton->setVisible(false);
        shower->setVisible(true);
        // The mud goes at the first move of the shower, wherever that is, and has no part in the
        // completion test.
        mud->setVisible(false);
        // A rinsed bubble shrinks to nothing and leaves the list, though not the layer.
        for (size_t i = 0; i < bubbles->count();) {
            Sprite* bubble = bubbles->at<Sprite>(i);
            if (shower->getBoundingBox().intersectsRect(bubble->getBoundingBox())) {
                ++bubblesRinsed;
                // The bubble can still play its shrinking after it leaves the list because it
                // remains a child of the layer.
                bubble->runAction(scaleTo(0.5, 0));
                // Removal closes the gap, so i stays where it is: with A, B, C in the list and A
                // removed at 0, B is now at 0 and is tested next. It also means a bubble is
                // counted and shrunk once, though the shower may cover it for many moves.
                bubbles->removeObjectAtIndex(i);
            } else {
                ++i;
            }
        }
        // Drops appear where the shower passes, whether or not a bubble was there. Those it misses
        // stay hidden, which does no harm as the drying does not count them.
        for (Sprite* drop : drops)
            if (shower->getBoundingBox().intersectsRect(drop->getBoundingBox())) drop->setVisible(true);
    };
    rinsing.onReleased = [this] {
        shower->setVisible(false);
        showerButton->setVisible(true);
        showerSpray->removeFromParent();  // a new spray comes with the next pick-up
        showerSpray = nullptr;
        AudioEngine::get().stopAllEffects();
        if (bubblesRinsed > kRinsedAbove) {
            showParitcles();
            stage = Stage::Drying;
            // The shelf cloth serves two stages: it pulsed for the wiping and now does so again
            // for the drying.
            shelfCloth->runAction(pulse());
        }
    };

    // No completion test: every release bursts, the first one finishes the scene, whatever drops
    // are left.
    Drag::Def drying;
    drying.node = dryingCloth;
    // This relies on the order of the Stage values: Drying and Finished both pass, so the cloth
    // can still be dragged at the end. A stage added after Drying would open it too.
    drying.open = [this] { return stage >= Stage::Drying; };
    drying.onMove = [this](Vec2) {
        dryingCloth->setVisible(true);
        shelfCloth->setVisible(false);
        offShelf(shelfCloth);
        for (Sprite* drop : drops)
            if (dryingCloth->getBoundingBox().intersectsRect(drop->getBoundingBox())) drop->setVisible(false);
    };
    drying.onReleased = [this] {
        showParitcles();
        dryingCloth->setVisible(false);
        shelfCloth->setVisible(true);
        nextButton->setVisible(true);
        stage = Stage::Finished;
    };

    int i = 0;
    // The list holds pointers because the elements of an initializer list are const and could not
    // be moved from. Its order is the order in which touches try the tools, and it must not have
    // more entries than tools has room for.
    for (Drag::Def* d : {&cloth, &brushing, &soaping, &rinsing, &drying}) tools[i++] = Drag(std::move(*d));
}

void WashScene::onTouchesBegan(const std::vector<Touch*>& touches, Event*) {
    if (touches.empty()) return;
    // Each test stands alone.
    for (Drag& tool : tools) tool.began(touches[0]->getLocation());
}

void WashScene::onTouchesMoved(const std::vector<Touch*>& touches, Event*) {
    if (touches.empty()) return;
    // Only the first touch of the event is followed; further fingers move nothing.
    for (Drag& tool : tools) tool.moved(touches[0]->getLocation(), touches[0]->getPreviousLocation());
}

void WashScene::onTouchesEnded(const std::vector<Touch*>&, Event*) {
    // The touches are not looked at: any release reported here is passed to all the tools. A
    // release hook may change the stage in the middle of this loop, so the later tools can be
    // called with the next stage already open.
    for (Drag& tool : tools) tool.ended();
}

std::vector<Node*> WashScene::waitingFor() {
    Sprite* tool = nullptr;
    switch (stage) {
        case Stage::Arriving: return {};
        case Stage::Wiping: tool = shelfCloth; break;
        case Stage::Brushing: tool = brush; break;
        case Stage::Soaping: tool = sponge; break;
        case Stage::Rinsing: tool = showerButton; break;
        case Stage::Drying: tool = shelfCloth; break;
        case Stage::Finished: return SceneFrameBase::waitingFor();
    }
    // tool is set in the cases that get this far, the other two having returned. A new stage needs
    // a case of its own, since tool starts as null.
    if (tool->getNumberOfRunningActions() > 0) return {};  // its own pulse still shows it
    return {tool};
}

Sprite* WashScene::cowSprite(int) { return cow; }

void WashScene::CoWStopAction() {
    // This ends the walk cycle, which would otherwise go on and replace the standing frame set
    // below.
    cow->stopAllActions();
    shelfCloth->runAction(pulse());
    // Opens the first drag. Under Arriving none of the five open tests holds, so touches during
    // the walk do nothing.
    stage = Stage::Wiping;
    changetexture(cow, cowrig::framePath(SelectionScene::cowSelected, 1));
}

void WashScene::EagleAnimation1() { changetexture(eagle, "selection/bird ani/1.png"); }
void WashScene::EagleAnimation2() { changetexture(eagle, "selection/bird ani/2.png"); }

void WashScene::ShowerParticle() {
    // Each call overwrites the pointer, so the former spray has to be gone already; the shower's
    // release hook removes it.
    showerSpray = ParticleSystem::create("CowSoundParticels/showerglow.plist");
    showerSpray->setName("showerSpray");
    // Measured in the shower picture's own space, as the spray becomes its child and moves with
    // it.
    showerSpray->setPosition(40.293335f, 50.475586f);
    showerSpray->setScale(1.4f);
    showerSpray->setEmissionRate(2000);
    showerSpray->setRadialAccel(50);
    showerSpray->setBlendAdditive(false);
    shower->addChild(showerSpray);
    // Keeps the new spray from emitting until the pick-up hook resets it.
    showerSpray->stopSystem();
}

// Both buttons report here and are told apart by the sender; a sender that is neither does
// nothing.
void WashScene::menuNextBack(Ref* sender) {
    if (sender == nextButton)
        leaveTo(&VeternaityScene::scene, true);
    else if (sender == backButton)
        leaveTo(&SelectionScene::scene);
}

VELLOMAR_REGISTER_SCENE(WashScene);
