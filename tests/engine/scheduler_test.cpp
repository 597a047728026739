/*
 * Advances the director a counted number of frames and checks which callbacks ran, on which frame
 * and in what order. Most tests hang timers, actions or updates on a layer of the running scene,
 * call frames() and then compare counters captured by reference. Sixty frames make one second, so
 * every expected number is a frame count and does not depend on the machine's speed.
 */
#include <string>
#include <vector>

#include "support.h"

using namespace eng;
using testing_support::EngineTest;
using testing_support::frames;

namespace {

using SchedulerTest = EngineTest;

// A node that says when it is gone.
class Watched : public Node {
public:
    // Gives its first reference to the release pool, so a parent must take the node before the
    // pool is next drained. The flag must outlive the node, as the destructor writes to it.
    explicit Watched(bool* gone) : gone_(gone) { autorelease(); }
    ~Watched() override { *gone_ = true; }

private:
    bool* gone_;
};

// A frame lasts about 0.0167 s, longer than the interval, yet missed turns are not made up: 100
// calls, not 166.
TEST_F(SchedulerTest, ShortIntervalFiresOnceAFrame) {
    Layer* l = runLayer(Layer::create());
    int calls = 0;
    l->schedule([&] { ++calls; }, 0.01f);
    frames(100);
    EXPECT_EQ(calls, 100);
}

TEST_F(SchedulerTest, HalfSecondIntervalFiresEveryThirtyFrames) {
    Layer* l = runLayer(Layer::create());
    std::vector<long> at;
    l->schedule([&] { at.push_back(Director::getInstance()->getFrameCount()); }, 0.5f);
    frames(95);
    EXPECT_EQ(at, (std::vector<long>{30, 60, 90}));
}

TEST_F(SchedulerTest, OnceAfterDelayFiresOnce) {
    Layer* l = runLayer(Layer::create());
    int calls = 0;
    long at = 0;
    l->scheduleOnce([&] { ++calls; at = Director::getInstance()->getFrameCount(); }, 3.1);
    long at2 = 0;
    // 10.3 s is 618 frames; rounding in summed frame times could push the call to 619.
    l->scheduleOnce([&] { at2 = Director::getInstance()->getFrameCount(); }, 10.3);
    frames(700);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(at, 186);
    EXPECT_EQ(at2, 618);  // exactly on its frame, not one late
}

TEST_F(SchedulerTest, CancelAllFromInsideACallbackStopsEverySchedule) {
    Layer* l = runLayer(Layer::create());
    int a = 0, b = 0;
    l->schedule([&] {
        if (++a == 3) l->unscheduleAllCallbacks();
    }, 0.01f);
    l->schedule([&] { ++b; }, 0.01f);
    frames(20);
    EXPECT_EQ(a, 3);
    // The first timer runs before this one, so its third call cancels this one after two.
    EXPECT_EQ(b, 2);  // cancelled before its third turn in that frame
}

TEST_F(SchedulerTest, NothingRunsWhileTheAnimationIsStopped) {
    Layer* l = runLayer(Layer::create());
    int calls = 0;
    l->schedule([&] { ++calls; }, 0.01f);
    Director::getInstance()->stopAnimation();
    frames(10);
    Director::getInstance()->startAnimation();
    frames(10);
    // The ten stopped frames are not made up after the restart.
    EXPECT_EQ(calls, 10);
}

TEST_F(SchedulerTest, EachFrameStepsActionsThenTimersThenUpdates) {
    Layer* l = runLayer(Layer::create());
    std::vector<std::string> order;
    // Registered in the reverse of the expected order, so the result cannot come from registration
    // order.
    FrameContext::current().getScheduler().scheduleUpdate(l, [&](double) { order.push_back("update"); });
    l->schedule([&] { order.push_back("timer"); }, 0);
    l->runAction(repeatForever(call([&] { order.push_back("action"); })));
    frames(2);
    EXPECT_EQ(order, (std::vector<std::string>{"action", "timer", "update", "action", "timer", "update"}));
    FrameContext::current().getScheduler().unscheduleUpdate(l);
}

TEST_F(SchedulerTest, ANodeOutOfTheRunningScenePausesItsActionsAndTimersUntilItComesBack) {
    Layer* l = runLayer(Layer::create());
    Node* n = Node::create();
    // Without this reference the removal below would free the node.
    RefPtr<Node> hold(n);
    l->addChild(n);
    int ticks = 0;
    n->schedule([&] { ++ticks; }, 0);
    n->runAction(moveTo(1, {60, 0}));
    frames(10);
    n->removeFromParent(false);  // kept, not cleaned up
    frames(20);
    EXPECT_EQ(ticks, 10);
    EXPECT_NEAR(n->getPosition().x, 10, 1e-3);
    l->addChild(n);
    frames(10);
    EXPECT_EQ(ticks, 20);
    // The move covers one unit a frame: 10 before the removal, none during the 20 frames away, 10
    // after.
    EXPECT_NEAR(n->getPosition().x, 20, 1e-3);
}

TEST_F(SchedulerTest, ActionsStopByTagOrByPointerAndKeepTheirNodeAliveThroughTheirLastStep) {
    Layer* l = runLayer(Layer::create());
    // goneInStep starts true so that the test fails if the call never runs.
    bool gone = false, goneInStep = true;
    Node* n = new Watched(&gone);
    l->addChild(n);
    Action* spin = n->runAction(repeatForever(rotateTo(1, 90)));
    ActionPtr tagged = moveTo(1, {60, 0});
    tagged->setTag(7);
    n->runAction(std::move(tagged));
    // Taken out of the scene by its own action: the graph lets go, the action still holds it.
    ActionPtr leave = call([&] {
        n->removeFromParent();
        goneInStep = gone;
    });
    // The delay takes six frames, so five leave the node in place and the sixth removes it. The
    // last move keeps the sequence unfinished at that point.
    n->runAction(sequence(delay(0.1), std::move(leave), moveTo(1, {0, 60})));
    EXPECT_EQ(n->getNumberOfRunningActions(), 3u);
    n->stopActionByTag(7);
    n->stopAction(spin);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    frames(5);
    EXPECT_EQ(n->getPosition().x, 0);  // the tagged move stopped before its first step
    EXPECT_EQ(n->getRotation(), 0);
    EXPECT_FALSE(gone);
    frames(1);  // the sequence reaches its call
    EXPECT_FALSE(goneInStep);
    EXPECT_TRUE(gone);
}

TEST_F(SchedulerTest, ANodeThatGoesTakesItsTimersAndUpdatesWithIt) {
    Layer* l = runLayer(Layer::create());
    bool gone = false;
    Node* n = new Watched(&gone);
    l->addChild(n);
    int ticks = 0, updates = 0;
    n->schedule([&] { ++ticks; }, 0);
    FrameContext::current().getScheduler().scheduleUpdate(n, [&](double) { ++updates; });
    frames(3);
    // Passing false skips the cleanup, so the node's destruction is what must end its timer and
    // update.
    l->removeChild(n, false);
    ASSERT_TRUE(gone);
    frames(3);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(updates, 3);
}

}  // namespace
