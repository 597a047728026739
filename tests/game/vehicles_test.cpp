// The vehicles: wheels spin by rotate-to pairs and freeze where they are, a drive ends in its
// callback, and whatever rides on a vehicle keeps its place on it.
#include <cmath>

#include "TractorSmoke.h"
#include "Vehicles.h"
#include "support.h"

using namespace eng;
using testing_support::EngineTest;
using testing_support::frames;

namespace {

class VehiclesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        writePicture("body.png", 200, 100, 0xff0000ff);
        writePicture("wheel.png", 40, 40, 0x202020ff);
        writePicture("load.png", 30, 30, 0x00ff00ff);
        layer = runLayer(Layer::create());
    }
    Sprite* add(Node* parent, const char* pic, Vec2 at) {
        Sprite* s = Sprite::create(pic);
        s->setPosition(at);
        parent->addChild(s, 3);
        return s;
    }
    Layer* layer = nullptr;
};

TEST_F(VehiclesTest, WheelsSpinTheWayTheyAreToldAndStopWhereTheyAre) {
    vehicles::Tractor tractor;
    tractor.trolley = add(layer, "body.png", {100, 100});
    tractor.backTyre = add(tractor.trolley, "wheel.png", {150, 10});
    tractor.frontTyre = add(tractor.trolley, "wheel.png", {190, 0});
    tractor.trolleyTyre1 = add(tractor.trolley, "wheel.png", {60, 5});
    tractor.trolleyTyre2 = add(tractor.trolley, "wheel.png", {20, 5});
    vehicles::Lifter lifter;
    lifter.lifter = add(layer, "body.png", {600, 100});
    lifter.frontWheel = add(lifter.lifter, "wheel.png", {20, 10});
    lifter.backWheel = add(lifter.lifter, "wheel.png", {180, 10});

    tractor.spinWheels(vehicles::Turn::Clockwise);
    lifter.spinWheels(vehicles::Turn::Anticlockwise);
    frames(12);  // 0.2 s: half way to the first half turn
    for (Sprite* w : tractor.wheels()) EXPECT_NEAR(w->getRotation(), 90, 0.01);
    for (Sprite* w : lifter.wheels()) EXPECT_NEAR(w->getRotation(), -90, 0.01);
    frames(36);  // 0.8 s in all: one whole turn, and the next one under way
    for (Sprite* w : tractor.wheels()) EXPECT_NEAR(std::fmod(w->getRotation(), 360.f), 0, 0.01);
    frames(6);
    float angle = tractor.backTyre->getRotation();
    EXPECT_NEAR(std::fmod(angle, 360.f), 45, 0.01);  // still turning clockwise, into the second turn

    float lifterAngle = lifter.frontWheel->getRotation();
    tractor.stopWheels();
    frames(12);
    for (Sprite* w : tractor.wheels()) EXPECT_EQ(w->getRotation(), angle);
    // The other vehicle's wheels go on turning the other way.
    EXPECT_NEAR(lifter.frontWheel->getRotation() - lifterAngle, -90, 0.01);
}

TEST_F(VehiclesTest, LoadsRideAlongAndTheDriveEndsInItsCallback) {
    vehicles::Lifter lifter;
    lifter.lifter = add(layer, "body.png", {600, 100});
    lifter.liftPlatform = add(lifter.lifter, "body.png", {-50, 50});
    Sprite* load = add(lifter.liftPlatform, "load.png", {40, 60});
    int arrived = 0, raised = 0;
    lifter.driveTo(1, {300, 100}, [&] { ++arrived; });
    lifter.movePlatform(0.5, 0.5, {-50, 140}, [&] { ++raised; });
    Vec2 before = load->convertToWorldSpace({0, 0});
    frames(30);
    EXPECT_EQ(raised, 0);
    frames(31);
    EXPECT_EQ(arrived, 1);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(lifter.lifter->getPosition(), Vec2(300, 100));
    EXPECT_EQ(lifter.liftPlatform->getPosition(), Vec2(-50, 140));
    // The load kept its place on the platform, so it went 300 left and 90 up with it.
    Vec2 after = load->convertToWorldSpace({0, 0});
    EXPECT_NEAR(after.x - before.x, -300, 0.01);
    EXPECT_NEAR(after.y - before.y, 90, 0.01);
    EXPECT_EQ(load->getPosition(), Vec2(40, 60));
}

TEST_F(VehiclesTest, AVehicleNotBuiltDoesNothing) {
    vehicles::Tractor tractor;
    tractor.spinWheels(vehicles::Turn::Clockwise);
    tractor.stopWheels();
    tractor.driveTo(1, {1, 1}, [] { FAIL(); });
    EXPECT_EQ(tractor.addSmoke({0, 0}, 0.4f), nullptr);
    frames(70);
}

TEST_F(VehiclesTest, SmokeTakesItsLookAndRidesOnItsParent) {
    vehicles::Tractor tractor;
    tractor.trolley = add(layer, "body.png", {100, 100});
    ParticleSystem* smoke = tractor.addSmoke({190, 90}, 0.4f);
    ASSERT_NE(smoke, nullptr);
    EXPECT_EQ(tractor.smoke, smoke);
    EXPECT_EQ(smoke->getParent(), tractor.trolley);
    EXPECT_EQ(smoke->getLocalZOrder(), 20);
    EXPECT_EQ(smoke->getScaleX(), 0.4f);
    EXPECT_EQ(smoke->getScaleY(), 0.4f);
    ParticleSystem* plume = addSmoke(layer, {100, 500}, 20, SmokeLook{0.45f, 1, {0, 0, 0, 1}});
    EXPECT_EQ(plume->getScaleX(), 0.45f);
    EXPECT_EQ(plume->getScaleY(), 1);
    EXPECT_EQ(plume->getParent(), layer);
}

}  // namespace
