// The factory's shared pieces: the conveyor's gears run and stop, the switch pair swaps its looks.
#include "Conveyor.h"
#include "Layout.h"
#include "Switches.h"
#include "support.h"

using namespace eng;
using testing_support::EngineTest;
using testing_support::frames;

namespace {

// Fixture holding a conveyor of three gears on a running layer. The gears all start at rotation 0,
// which the angle checks below rely on.
class ConveyorTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        writePicture(conveyor::kGear, 20, 20, 0x808080ff);
        layer = runLayer(Layer::create());
        // The table takes the addresses of the belt's gear pointers and the build fills them in,
        // so g1 to g3 can only be copied afterwards.
        layout::build(layer, {960, 640},
                      {
                          {&belt.gear1, "gear1", conveyor::kGear, nullptr, {100, 20}, 2},
                          {&belt.gear2, "gear2", conveyor::kGear, nullptr, {400, 20}, 2},
                          {&belt.gear3, "gear3", conveyor::kGear, nullptr, {700, 20}, 2},
                      });
        g1 = belt.gear1, g2 = belt.gear2, g3 = belt.gear3;
    }
    Layer* layer = nullptr;
    Sprite *g1 = nullptr, *g2 = nullptr, *g3 = nullptr;
    Conveyor belt;
};

TEST_F(ConveyorTest, GearsSpinClockwiseWhileRunningAndFreezeWhenStopped) {
    EXPECT_FALSE(belt.isRunning());
    // The argument is the time of one half turn in seconds: after 0.2 s of 0.4 s a gear stands at
    // 180 * 0.2 / 0.4 = 90 degrees.
    belt.run(0.4f);
    EXPECT_TRUE(belt.isRunning());
    frames(12);  // 0.2 s: halfway to 180
    for (Sprite* g : {g1, g2, g3}) EXPECT_NEAR(g->getRotation(), 90, 0.5);
    frames(24);  // 0.6 s: halfway from 180 to 360, still turning the same way
    // A gear turning back from 180 to 0 would read 90 here, so 270 also proves the direction.
    for (Sprite* g : {g1, g2, g3}) EXPECT_NEAR(g->getRotation(), 270, 0.5);
    belt.stop();
    EXPECT_FALSE(belt.isRunning());
    // Half a second is longer than a half turn, so a gear still moving would be well away from
    // 270.
    frames(30);
    for (Sprite* g : {g1, g2, g3}) EXPECT_NEAR(g->getRotation(), 270, 0.5);
}

TEST_F(ConveyorTest, RunningTwiceTurnsAtTheOneSpeed) {
    belt.run(0.4f);
    frames(6);
    belt.run(0.4f);  // restarts from where the gears are; no second turning on top
    frames(12);
    const float a = g1->getRotation();
    // Six frames bring the gear to 45 degrees. A fresh 0.4 s turn from there to 180 stands near
    // 112 after 12 more, inside both bounds.
    EXPECT_GT(a, 45);
    EXPECT_LT(a, 180);
    EXPECT_EQ(g1->getNumberOfRunningActions(), 1u);
}

TEST_F(ConveyorTest, AnEmptyConveyorDoesNothing) {
    // Its gears were never built, so run and stop have nothing to act on and it must not count as
    // running.
    Conveyor none;
    none.run(0.4f);
    none.stop();
    EXPECT_FALSE(none.isRunning());
}

TEST_F(ConveyorTest, SwitchPairShowsOneAtATime) {
    // Both callbacks share this count, which must stay 0: swapping the looks is not a press.
    int presses = 0;
    // Both switches sit at the same point, so only one may be visible at a time. The false leaves
    // this one disabled yet still shown.
    ImageButton* start = switches::makeStart({470, 356}, [&](Ref*) { ++presses; }, false);
    ImageButton* stop = switches::makeStop({470, 356}, [&](Ref*) { ++presses; });
    EXPECT_EQ(start->getName(), "startSwitch");
    EXPECT_EQ(stop->getName(), "stopSwitch");
    EXPECT_TRUE(start->isVisible());
    EXPECT_FALSE(start->isEnabled());
    EXPECT_FALSE(stop->isVisible());
    EXPECT_EQ(start->getNormalImage()->getPicturePath(), switches::kStart);
    EXPECT_EQ(start->getSelectedImage()->getPicturePath(), switches::kStart);
    EXPECT_EQ(stop->getNormalImage()->getPicturePath(), switches::kStop);
    switches::showStop(start, stop);
    EXPECT_FALSE(start->isVisible());
    EXPECT_TRUE(stop->isVisible());
    switches::showStart(start, stop);
    EXPECT_TRUE(start->isVisible());
    EXPECT_FALSE(stop->isVisible());
    EXPECT_FALSE(start->isEnabled());  // the look leaves enabling to the scene
    EXPECT_EQ(presses, 0);
}

}  // namespace
