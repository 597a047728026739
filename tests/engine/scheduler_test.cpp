/*
 * Checks layer callbacks against simulated time. Each test runs an empty layer, registers
 * callbacks on it and steps the director with frames(), so expected values are whole frame numbers
 * at 60 frames a second. The callbacks capture locals by reference, which holds because frames are
 * stepped only inside the test body.
 */
#include "support.h"

using namespace eng;
using testing_support::EngineTest;
using testing_support::frames;

namespace {

using SchedulerTest = EngineTest;

TEST_F(SchedulerTest, ShortIntervalFiresOnceAFrame) {
    Layer* l = runLayer(Layer::create());
    int calls = 0;
    // The interval is shorter than a frame: 100 frames last about 1.67 s, yet the missed intervals
    // are not made up, so the count is 100 and not 166.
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
    // 3.1 s * 60 = frame 186, and 10.3 s * 60 = frame 618.
    l->scheduleOnce([&] { ++calls; at = Director::getInstance()->getFrameCount(); }, 3.1);
    long at2 = 0;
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
    // The ten stopped frames are neither counted nor caught up afterwards.
    EXPECT_EQ(calls, 10);
}

}  // namespace
