/*
 * Drives the director by hand: the tests ask for scene changes, feed in touches and back keys,
 * step frames, then check what the layers were told and what is on screen. Thirty frames take a
 * one-second move halfway, so a frame counts as 1/60 s and the frame numbers below follow from
 * that. A requested fade starts at the end of the next frame, so one of n seconds is over after 1
 * + 60n frames. Touches go in as view points, with y running down, and layers read them as canvas
 * points, with y running up.
 */
#include "support.h"

using namespace eng;
using testing_support::EngineTest;
using testing_support::frames;

namespace {

// A layer that counts what it is given and lives for one test.
class Probe : public Layer {
public:
    // The caller gets no reference of its own: the probe must be added to a scene before the
    // release pool next runs, or it is destroyed there. A counter passed in must outlive the
    // probe, because the destructor writes through it.
    static Probe* make(int* destroyed = nullptr) {
        auto* p = new Probe();
        p->init();
        p->destroyed_ = destroyed;
        p->setTouchEnabled(true);
        p->setKeypadEnabled(true);
        p->autorelease();
        return p;
    }
    ~Probe() override {
        if (destroyed_) ++*destroyed_;
    }
    void onTouchesBegan(const std::vector<Touch*>& t, Event*) override {
        // Counts calls, not fingers: a report of several touches adds one here and leaves only the
        // first one's place in `last`. The vector must not be empty.
        ++began;
        last = t[0]->getLocation();
    }
    void onTouchesEnded(const std::vector<Touch*>&, Event*) override { ++ended; }
    void onKeyBackClicked() override { ++backs; }
    int began = 0, ended = 0, backs = 0;
    Vec2 last;

private:
    int* destroyed_ = nullptr;
};

Scene* sceneWith(Layer* l, const char* name) {
    Scene* s = Scene::create();
    s->setName(name);
    s->addChild(l);
    return s;
}

// Both phases go in with no frame between them, so a tap falls wholly before or wholly after a
// scene change that a frame carries out.
void tapView(float x, float y) {
    Director::getInstance()->handleTouch(TouchPhase::Began, 1, {x, y});
    Director::getInstance()->handleTouch(TouchPhase::Ended, 1, {x, y});
}

using DirectorTest = EngineTest;

TEST_F(DirectorTest, FadeSwapsAtItsEndAndDestroysTheOldScene) {
    int destroyed = 0;
    Probe* a = Probe::make(&destroyed);
    Director::getInstance()->runWithScene(sceneWith(a, "A"));
    frames(1);
    Probe* b = Probe::make();
    Director::getInstance()->replaceScene(transitionFade(1, sceneWith(b, "B")));
    frames(1);  // the fade starts at the end of this frame
    EXPECT_TRUE(Director::getInstance()->isInTransition());
    // 1 + 59 frames make 59 of the fade's 60 steps, the last moment at which it must still be
    // running and the old scene alive. The next frame is the 60th step and ends it.
    frames(59);
    EXPECT_TRUE(Director::getInstance()->isInTransition());
    EXPECT_EQ(destroyed, 0);
    frames(1);
    EXPECT_FALSE(Director::getInstance()->isInTransition());
    EXPECT_EQ(Director::getInstance()->getRunningScene()->getName(), "B");
    frames(1);  // the release pool runs at the end of a frame
    EXPECT_EQ(destroyed, 1);
}

TEST_F(DirectorTest, TouchesAndBackAreNotDeliveredDuringAFade) {
    Probe* a = Probe::make();
    Director::getInstance()->runWithScene(sceneWith(a, "A"));
    Probe* b = Probe::make();
    Director::getInstance()->replaceScene(transitionFade(0.5, sceneWith(b, "B")));
    tapView(100, 100);  // asked to leave: no second tap on the way out, even in the same frame
    frames(1);
    tapView(100, 100);
    Director::getInstance()->handleBackKey();
    frames(15);
    tapView(100, 100);
    // One sum covers both scenes and both kinds of input, so a single delivery to either layer
    // fails the test.
    EXPECT_EQ(a->began + b->began + a->backs + b->backs, 0);
    // The half-second fade needs 30 steps after its starting frame. 1 + 15 + 20 frames are past
    // that, so input must now reach B.
    frames(20);
    tapView(100, 100);
    Director::getInstance()->handleBackKey();
    EXPECT_EQ(b->began, 1);
    EXPECT_EQ(b->backs, 1);
}

TEST_F(DirectorTest, NewScenesActionsStartWithTheFade) {
    Director::getInstance()->runWithScene(sceneWith(Probe::make(), "A"));
    Probe* b = Probe::make();
    Sprite* s = Sprite::create();
    b->addChild(s);
    s->runAction(moveTo(1, {60, 0}));
    int fired = 0;
    // 0.25 s is 15 steps, well inside the 30 run below, so the timer must fire exactly once while
    // the fade is still on.
    b->scheduleOnce([&] { ++fired; }, 0.25f);
    Director::getInstance()->replaceScene(transitionFade(1, sceneWith(b, "B")));
    frames(1);
    EXPECT_EQ(s->getPosition().x, 0);  // created but not yet entered
    frames(30);
    EXPECT_NEAR(s->getPosition().x, 30, 1e-3);  // running under the fade
    EXPECT_EQ(fired, 1);
}

TEST_F(DirectorTest, ReplaceAskedDuringAFadeIsHonouredAfterIt) {
    std::vector<std::string> entered;
    trace::setSink([&](const std::string& line) {
        // The name is read by its place in the trace line, the character at index 24, so scenes in
        // this test need one-letter names and a change in the line's layout breaks it.
        if (line.find("\"ev\":\"entered\"") != std::string::npos) entered.push_back(line.substr(24, 1));
    });
    Director::getInstance()->runWithScene(sceneWith(Probe::make(), "A"));
    Director::getInstance()->replaceScene(transitionFade(0.5, sceneWith(Probe::make(), "B")));
    frames(10);
    Director::getInstance()->replaceScene(transitionFade(0.5, sceneWith(Probe::make(), "C")));
    frames(30);
    // At frame 40 B's fade is over and C's is under way, yet the trace has not named C as entered.
    // That line is expected by frame 71, when C's fade has ended too.
    EXPECT_EQ(entered, (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(Director::getInstance()->isInTransition());  // C's fade follows B's at once
    frames(31);
    EXPECT_EQ(entered, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(Director::getInstance()->getRunningScene()->getName(), "C");
    EXPECT_FALSE(Director::getInstance()->isInTransition());
}

TEST_F(DirectorTest, TwoPlainReplacesInOneFrameEndOnTheSecond) {
    Director::getInstance()->runWithScene(sceneWith(Probe::make(), "A"));
    Director::getInstance()->replaceScene(sceneWith(Probe::make(), "B"));
    Director::getInstance()->replaceScene(sceneWith(Probe::make(), "C"));
    frames(3);
    EXPECT_EQ(Director::getInstance()->getRunningScene()->getName(), "C");
}

TEST_F(DirectorTest, ATouchDoesNotOutliveTheSceneItBeganOn) {
    writePicture("b.png", 100, 100, 0xffffffff);
    Probe* a = Probe::make();
    int pressed = 0;
    auto* button = ImageButton::create("b.png", "b.png", [&](Ref*) { ++pressed; });
    button->setPosition(200, 200);
    Menu* menu = Menu::create();
    menu->addChild(button);
    a->addChild(menu);
    Director::getInstance()->runWithScene(sceneWith(a, "A"));
    Probe* b = Probe::make();
    // One finger holds the button, another rests on the layer, while the scene changes under them.
    const TouchPoint fingers[] = {{1, {200, 440}}, {2, {600, 100}}};
    // On a canvas 640 high, finger 1 at view y 440 is at canvas (200, 200), the middle of the
    // button. Finger 2 is at canvas (600, 540), well off its 100 x 100 picture.
    Director::getInstance()->handleTouches(TouchPhase::Began, fingers);
    Director::getInstance()->replaceScene(transitionFade(0.5, sceneWith(b, "B")));
    frames(40);  // the fade ends and scene A, its menu and its button are gone
    // The fade is over and B takes input again, so it is not the transition that holds these back:
    // they must be dropped because the scene they began on is gone.
    Director::getInstance()->handleTouches(TouchPhase::Ended, fingers);
    EXPECT_EQ(pressed, 0);
    EXPECT_EQ(b->ended, 0);  // B never saw these touches begin
}

TEST_F(DirectorTest, ALayerRemovedByAnotherDuringDispatchIsNotTold) {
    struct Remover : Layer {
        Layer* victim = nullptr;
        void onTouchesBegan(const std::vector<Touch*>&, Event*) override {
            if (victim) victim->removeFromParent();
        }
        void onKeyBackClicked() override {
            if (victim) victim->removeFromParent();
        }
    };
    auto* first = new Remover();
    first->init();
    first->setTouchEnabled(true);
    first->setKeypadEnabled(true);
    first->autorelease();
    Probe* second = Probe::make();
    // Removal drops the scene's reference in the middle of the dispatch. This one keeps the
    // probe's counter readable afterwards and is given back at the end of the test.
    second->retain();
    Scene* s = sceneWith(first, "A");
    s->addChild(second);
    first->victim = second;
    Director::getInstance()->runWithScene(s);
    tapView(10, 10);
    EXPECT_EQ(second->began, 0);
    // Needs no retain: no frame runs in this test, so the release pool still holds this probe when
    // its counter is read.
    Probe* third = Probe::make();
    s->addChild(third);
    first->victim = third;
    Director::getInstance()->handleBackKey();
    EXPECT_EQ(third->backs, 0);
    second->release();
}

TEST_F(DirectorTest, FadeDarkensToBlackThenBrightens) {
    writePicture("white.png", 960, 640, 0xffffffff);
    Probe* a = Probe::make();
    Sprite* bg = Sprite::create("white.png");
    bg->setPosition(480, 320);
    a->addChild(bg);
    Director::getInstance()->runWithScene(sceneWith(a, "A"));
    Probe* b = Probe::make();
    Sprite* bg2 = Sprite::create("white.png");
    bg2->setPosition(480, 320);
    b->addChild(bg2);
    Director::getInstance()->replaceScene(transitionFade(1, sceneWith(b, "B")));
    // Reads the first byte of the frame. Both scenes are covered by a white picture the size of
    // the canvas, so any value below 255 comes from the fade.
    auto grey = [&] { return int(gl->readPixels()[0]); };
    frames(1);
    int start = grey();
    frames(15);
    int quarter = grey();
    frames(15);
    int half = grey();
    frames(15);
    int threeQuarters = grey();
    EXPECT_EQ(start, 255);
    // The first half of the fade, 30 steps, goes from 255 to black. 15 steps are half of that,
    // about 128, and the second half mirrors it.
    EXPECT_NEAR(quarter, 128, 6);
    EXPECT_LE(half, 8);
    EXPECT_NEAR(threeQuarters, 128, 6);
}

TEST_F(DirectorTest, TouchesAreConvertedToCanvasPointsForAnyFrameSize) {
    struct Case {
        float fw, fh, vx, vy, cx, cy;
    };
    // Each axis is scaled by itself to the 960 x 640 canvas and y is turned over. In the last case
    // x is 360 * 960 / 720 = 480 and y is 640 - 320 * 640 / 1280 = 480.
    for (Case c : {Case{960, 640, 480, 320, 480, 320}, Case{1920, 1080, 0, 1080, 0, 0},
                   Case{1920, 1080, 1920, 0, 960, 640}, Case{720, 1280, 360, 320, 480, 480}}) {
        Director::getInstance()->reset();
        GLView::getShared()->setFrameSize(c.fw, c.fh);
        Probe* p = Probe::make();
        Director::getInstance()->runWithScene(sceneWith(p, "A"));
        tapView(c.vx, c.vy);
        EXPECT_NEAR(p->last.x, c.cx, 1e-3) << c.fw << "x" << c.fh;
        EXPECT_NEAR(p->last.y, c.cy, 1e-3) << c.fw << "x" << c.fh;
    }
}

TEST_F(DirectorTest, StoppedAnimationFreezesTheScene) {
    Probe* a = Probe::make();
    Sprite* s = Sprite::create();
    a->addChild(s);
    Director::getInstance()->runWithScene(sceneWith(a, "A"));
    s->runAction(moveTo(1, {60, 0}));
    frames(30);
    Director::getInstance()->stopAnimation();
    frames(30);
    // 30 steps ran before the stop, so x is 30 of 60, and the 30 frames since must not have added
    // to it.
    EXPECT_NEAR(s->getPosition().x, 30, 1e-3);
    Director::getInstance()->startAnimation();
    frames(30);
    EXPECT_NEAR(s->getPosition().x, 60, 1e-3);
}

// A layer that keeps every touch it is told of, by phase, with where it was at that moment.
struct Recorder : Layer {
    using Seen = std::vector<std::pair<int, Vec2>>;
    Seen began, moved, ended, cancelled;
    // Stores ids and places as values, one entry per finger, so the tests can read them after the
    // dispatch without touching the Touch objects again.
    static void keep(Seen& to, const std::vector<Touch*>& t) {
        for (Touch* x : t) to.emplace_back(x->getId(), x->getLocation());
    }
    void onTouchesBegan(const std::vector<Touch*>& t, Event*) override { keep(began, t); }
    void onTouchesMoved(const std::vector<Touch*>& t, Event*) override { keep(moved, t); }
    void onTouchesEnded(const std::vector<Touch*>& t, Event*) override { keep(ended, t); }
    void onTouchesCancelled(const std::vector<Touch*>& t, Event*) override { keep(cancelled, t); }
};

Recorder* recorder() {
    auto* r = new Recorder();
    r->init();
    r->setTouchEnabled(true);
    r->autorelease();
    return r;
}

// A host may hand over any array; a screen follows a handful of fingers. A report of 20,000 took
// 25 s when every id was looked for among every finger followed.
TEST_F(DirectorTest, AReportTakesNoMoreFingersThanAScreenFollows) {
    auto* r = static_cast<Recorder*>(runLayer(recorder()));
    std::vector<TouchPoint> many(20000);
    // Ids run from 0 up, so the fingers taken can be told by id below, and x wraps at 960 to stay
    // within the canvas width.
    for (size_t i = 0; i < many.size(); ++i) many[i] = {int(i), {float(i % 960), 320}};
    for (TouchPhase phase : {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended}) {
        logged.clear();
        Director::getInstance()->handleTouches(phase, many);
        ASSERT_EQ(logged.size(), 1u);
        // The text spells out 16 while the checks below use kMaxTouches, so a change of the limit
        // has to be made here too.
        EXPECT_EQ(logged[0], "touches: 20000 in one report, the first 16 taken");
    }
    ASSERT_EQ(r->began.size(), kMaxTouches);
    EXPECT_EQ(r->moved.size(), kMaxTouches);
    EXPECT_EQ(r->ended.size(), kMaxTouches);
    for (size_t i = 0; i < kMaxTouches; ++i) EXPECT_EQ(r->began[i].first, int(i));
    // Every finger was lifted: a new report of one is the only one followed.
    logged.clear();
    const TouchPoint one[] = {{3, {10, 630}}};
    Director::getInstance()->handleTouches(TouchPhase::Moved, one);
    // Finger 3 was among those followed but has been lifted. A move with no new Began reaches no
    // layer, so the count stays as it was, and nothing is logged.
    EXPECT_EQ(r->moved.size(), kMaxTouches);
    EXPECT_TRUE(logged.empty());
}

// One report may name a finger twice (a host that merges two events): the first touch handed out
// stays whole while the layers read it, and the second starts the finger over.
TEST_F(DirectorTest, AFingerDownTwiceInOneReportStartsOverSafely) {
    auto* r = static_cast<Recorder*>(runLayer(recorder()));
    const TouchPoint twice[] = {{7, {100, 540}}, {7, {300, 340}}};
    Director::getInstance()->handleTouches(TouchPhase::Began, twice);
    ASSERT_EQ(r->began.size(), 2u);
    // Still 100, not 300: the second entry for finger 7 must not overwrite the touch already
    // handed out for the first. View y 540 is canvas y 100.
    EXPECT_EQ(r->began[0].second.x, 100);
    EXPECT_EQ(r->began[0].second.y, 100);
    EXPECT_EQ(r->began[1].second.x, 300);
    const TouchPoint lifted[] = {{7, {310, 340}}, {7, {320, 340}}};
    Director::getInstance()->handleTouches(TouchPhase::Ended, lifted);
    // Both lifts are delivered, each with its own place, although they name one finger. It is
    // forgotten only for the next report, which adds nothing.
    ASSERT_EQ(r->ended.size(), 2u);
    EXPECT_EQ(r->ended[1].second.x, 320);
    Director::getInstance()->handleTouches(TouchPhase::Ended, lifted);
    EXPECT_EQ(r->ended.size(), 2u);  // that finger is no longer followed
}

}  // namespace
