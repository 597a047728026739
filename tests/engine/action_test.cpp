/*
 * Drives the engine's actions frame by frame and checks where sprites end up. A typical test puts
 * a sprite in the running scene, gives it an action, steps the clock with frames(n) at 60 frames a
 * second and reads back position, rotation, scale or opacity. A flag set by a call at the end of a
 * sequence shows when the sequence got that far. A parameterised suite covers the choice of
 * turning direction, and one test checks an easing curve directly.
 */
#include <cmath>
#include <ostream>
#include <string>

#include "support.h"

using namespace eng;
using testing_support::EngineTest;
using testing_support::frames;

namespace {

class ActionTest : public EngineTest {
protected:
    // The first call makes and runs the layer; later calls add to the same one, since actions wait
    // until their node is in the running scene.
    Sprite* sprite() {
        if (!layer_) layer_ = runLayer(Layer::create());
        auto* s = Sprite::create();
        s->setTextureRect({0, 0, 10, 10});
        layer_->addChild(s);
        return s;
    }
    Layer* layer_ = nullptr;
};

TEST_F(ActionTest, SequenceRepeatedManyTimesDoesNotDrift) {
    // A 0.27 s step is 16.2 frames: only if each step's leftover time carries over into the next
    // do 222 of them end within a minute (dropped, every step would take 17 frames: 211).
    Sprite* s = sprite();
    int calls = 0;
    s->runAction(repeatForever(sequence(delay(0.27), call([&] { ++calls; }))));
    frames(60 * 60);  // one minute
    // 60 / 0.27 is 222.2, so the 222nd call comes at 59.94 s, just inside the minute.
    EXPECT_EQ(calls, 222);
}

TEST_F(ActionTest, MoveReachesItsEndExactlyOnTime) {
    Sprite* s = sprite();
    s->setPosition(0, 0);
    bool done = false;
    s->runAction(sequence(moveTo(2, {120, 60}), call([&] { done = true; })));
    frames(60);
    EXPECT_NEAR(s->getPosition().x, 60, 1e-3);
    EXPECT_NEAR(s->getPosition().y, 30, 1e-3);
    EXPECT_FALSE(done);
    frames(60);
    EXPECT_TRUE(done);
    EXPECT_EQ(s->getPosition(), Vec2(120, 60));
}

TEST_F(ActionTest, ZeroDurationHappensAtOnceWithinTheSameStep) {
    Sprite* s = sprite();
    // Three actions of no length must all end in one frame; if each took a frame, only the move
    // would be done.
    s->runAction(sequence(moveTo(0, {500, 5}), fadeOut(0), rotateTo(0, 30)));
    frames(1);
    EXPECT_EQ(s->getPosition(), Vec2(500, 5));
    EXPECT_EQ(s->getOpacity(), 0);
    EXPECT_FLOAT_EQ(s->getRotation(), 30);
}

TEST_F(ActionTest, RotateToHalfTurnsRepeatedSpinClockwise) {
    Sprite* s = sprite();
    s->runAction(repeatForever(sequence(rotateTo(0.8, 180), rotateTo(0.8, 360))));
    float prev = s->getRotation();
    int backwards = 0;
    for (int i = 0; i < 60 * 8; ++i) {
        frames(1);
        float now = s->getRotation();
        // A step is 3.75 degrees (180 over 48 frames), so going from 360 round to 0 shows as about
        // -356, which the bound of -300 below leaves out.
        float moved = now - prev;
        // The angle is reduced modulo 360 at each step's start; only real reversals count.
        if (moved < 0 && moved > -300) ++backwards;
        prev = now;
    }
    EXPECT_EQ(backwards, 0);
}

struct RotateCase {
    float from, to, expectHalfway;
};

void PrintTo(const RotateCase& c, std::ostream* os) { *os << c.from << " to " << c.to; }

// "From350To10", "FromMinus10To5": which turn a case is, in the test's name.
std::string rotateCaseName(const ::testing::TestParamInfo<RotateCase>& info) {
    // Google Test takes only letters, digits and underscores in such a name, so a minus sign
    // becomes a word: -10 gives "Minus10".
    auto word = [](float v) {
        std::string s = std::to_string(int(std::lround(std::fabs(v))));
        return (v < 0 ? "Minus" : "") + s;
    };
    return "From" + word(info.param.from) + "To" + word(info.param.to);
}

class RotateRule : public ActionTest, public ::testing::WithParamInterface<RotateCase> {};

TEST_P(RotateRule, TakesTheShorterWay) {
    Sprite* s = sprite();
    s->setRotation(GetParam().from);
    s->runAction(rotateTo(1, GetParam().to));
    // Halfway through the one-second turn the direction shows: 0 to 270 passes -45 the short way,
    // but 135 the long way.
    frames(30);
    EXPECT_NEAR(s->getRotation(), GetParam().expectHalfway, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Cases, RotateRule,
                         ::testing::Values(RotateCase{0, 90, 45}, RotateCase{0, 270, -45},
                                           RotateCase{350, 10, 360},  // 350 reduced mod 360, then +20
                                           RotateCase{0, 180, 90},     // exactly 180: positive, clockwise
                                           RotateCase{180, 360, 270}, RotateCase{720, 180, 90},
                                           RotateCase{-10, 5, -2.5f}, RotateCase{5, -2, 1.5f}),
                         rotateCaseName);

TEST(Easing, ElasticInOutEndsAndMiddle) {
    EXPECT_DOUBLE_EQ(elasticInOut(0, 0.3), 0);
    EXPECT_DOUBLE_EQ(elasticInOut(1, 0.3), 1);
    EXPECT_NEAR(elasticInOut(0.5, 0.3), 0.5, 0.6);
    // It overshoots past 1 somewhere in the second half: that is the elastic look.
    double maxv = 0;
    for (int i = 0; i <= 100; ++i) maxv = std::max(maxv, elasticInOut(i / 100.0, 0.3));
    EXPECT_GT(maxv, 1.0);
}

TEST_F(ActionTest, EasedMoveEndsOnTarget) {
    Sprite* s = sprite();
    s->runAction(easeElasticInOut(moveTo(1, {300, 200})));
    // One frame more than the second needs, so rounding in the summed frame times cannot leave the
    // move unfinished.
    frames(61);
    EXPECT_EQ(s->getPosition(), Vec2(300, 200));
}

TEST_F(ActionTest, StopAllActionsFreezesTheNodeWhereItIs) {
    Sprite* s = sprite();
    s->runAction(moveTo(2, {200, 0}));
    s->runAction(scaleTo(2, 3));
    frames(60);
    s->stopAllActions();
    Vec2 at = s->getPosition();
    float scale = s->getScale();
    frames(120);
    EXPECT_EQ(s->getPosition(), at);
    EXPECT_EQ(s->getScale(), scale);
    EXPECT_EQ(s->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, CallbackThatStopsItsOwnSequenceEndsIt) {
    Sprite* s = sprite();
    s->setPosition(0, 0);
    // The call ends the sequence from inside it; were the sequence to go on, the instant move
    // would put the sprite at (99, 99).
    s->runAction(sequence(call([s] { s->stopAllActions(); }), moveTo(0, {99, 99})));
    frames(2);
    EXPECT_EQ(s->getPosition(), Vec2(0, 0));
}

TEST_F(ActionTest, SpawnRunsBothAndEndsWithTheLonger) {
    Sprite* s = sprite();
    bool done = false;
    s->runAction(sequence(spawn(moveTo(1, {60, 0}), scaleTo(2, 2, 4)), call([&] { done = true; })));
    frames(60);
    EXPECT_EQ(s->getPosition().x, 60);
    EXPECT_FALSE(done);
    frames(60);
    EXPECT_TRUE(done);
    EXPECT_EQ(s->getScaleX(), 2);
    EXPECT_EQ(s->getScaleY(), 4);
}

TEST_F(ActionTest, CallWithNodeGetsTheRunner) {
    Sprite* s = sprite();
    Node* got = nullptr;
    s->runAction(callN([&](Node* n) { got = n; }));
    frames(1);
    EXPECT_EQ(got, s);
}

TEST_F(ActionTest, FadesChangeOpacityOverTime) {
    Sprite* s = sprite();
    s->runAction(sequence(fadeOut(1), fadeIn(1)));
    frames(30);
    // Half of 255 is 127.5, so 127 and 128 both pass.
    EXPECT_NEAR(s->getOpacity(), 128, 1);
    frames(30);
    EXPECT_EQ(s->getOpacity(), 0);
    frames(60);
    EXPECT_EQ(s->getOpacity(), 255);
}

TEST_F(ActionTest, ActionsWaitUntilTheNodeIsInTheRunningScene) {
    auto* s = Sprite::create();
    s->runAction(moveTo(1, {100, 0}));
    runLayer(Layer::create());
    frames(30);
    EXPECT_EQ(s->getPosition().x, 0);  // not in the scene yet
    Director::getInstance()->getRunningScene()->addChild(s);
    // Had the first 30 frames counted, the move would be at its end, 100, by now.
    frames(30);
    EXPECT_NEAR(s->getPosition().x, 50, 1e-3);
}

}  // namespace
