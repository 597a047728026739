// The layout table and the drag helper: what a row gives its node, and how a drag ends.
#include <vector>

#include "Drag.h"
#include "Layout.h"
#include "support.h"

using namespace eng;
using testing_support::EngineTest;
using testing_support::frames;

namespace {

// The picture sizes matter to the drag tests below: the box is 40x20 and the target 30x30, and
// their overlap is worked out from these.
class LayoutTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        writePicture("box.png", 40, 20, 0xff0000ff);
        writePicture("target.png", 30, 30, 0x00ff00ff);
        layer = runLayer(Layer::create());
    }
    Layer* layer = nullptr;
};

TEST_F(LayoutTest, EveryColumnReachesTheNode) {
    Sprite* parent = nullptr;
    Sprite* child = nullptr;
    Sprite* zone = nullptr;
    Sprite* centred = nullptr;
    Sprite* fromHalf = nullptr;
    using namespace layout;
    // build writes each new sprite through the row's first pointer. A row's parent is given as the
    // address of such a pointer, so the parent's row has to come before its children's.
    Rests rests = build(layer, {960, 640},
                        {
                            {&parent, "parent", "box.png", nullptr, {100, 200}, 7, Shown, 2, 3, 45, {0, 1}},
                            {&child, "child", "target.png", &parent, {5, 6}, -2, Hidden | FadedOut},
                            {&zone, "zone", nullptr, nullptr, {10, 20}, 3, Hidden, 1, 1, 0, kMiddle, {70, 80}},
                            {&centred, "centred", "box.png", nullptr, kCentre},
                            {&fromHalf, "fromHalf", "box.png", nullptr, halfWidth(-200, 50)},
                        });
    // The checks below dereference all five, so stop here if a row left one null.
    ASSERT_TRUE(parent && child && zone && centred && fromHalf);
    EXPECT_EQ(parent->getName(), "parent");
    EXPECT_EQ(parent->getPicturePath(), "box.png");
    EXPECT_EQ(parent->getParent(), layer);
    EXPECT_EQ(parent->getPosition(), Vec2(100, 200));
    EXPECT_EQ(parent->getLocalZOrder(), 7);
    EXPECT_EQ(parent->getScaleX(), 2);
    EXPECT_EQ(parent->getScaleY(), 3);
    EXPECT_EQ(parent->getRotation(), 45);
    EXPECT_EQ(parent->getAnchorPoint(), Vec2(0, 1));
    EXPECT_TRUE(parent->isVisible());
    EXPECT_EQ(parent->getOpacity(), 255);

    EXPECT_EQ(child->getParent(), parent);
    EXPECT_EQ(child->getLocalZOrder(), -2);
    EXPECT_FALSE(child->isVisible());
    frames(1);  // a fade of 0 s acts at the first step
    EXPECT_EQ(child->getOpacity(), 0);
    EXPECT_EQ(child->getAnchorPoint(), Vec2(0.5f, 0.5f));

    // A row without a picture still makes a sprite, an invisible area whose size comes from the
    // last column.
    EXPECT_EQ(zone->getPicturePath(), "");
    EXPECT_EQ(zone->getContentSize(), Size(70, 80));
    // The middle anchor puts half the size on either side of (10, 20), so the corner is at (-25,
    // -20).
    EXPECT_EQ(zone->getBoundingBox(), Rect(10 - 35, 20 - 40, 70, 80));

    EXPECT_EQ(centred->getPosition(), Vec2(480, 320));
    // halfWidth counts from the middle of the canvas: 960 / 2 - 200 = 280.
    EXPECT_EQ(fromHalf->getPosition(), Vec2(280, 50));
    EXPECT_EQ(rests.of(fromHalf), Vec2(280, 50));
    // The rest place is the row's own position, here relative to the parent sprite and not to the
    // layer.
    EXPECT_EQ(rests.of(child), Vec2(5, 6));

    // Rows are added in order: equal z orders draw in the table's order.
    std::vector<std::string> names;
    for (Node* n : layer->getChildren()) names.push_back(n->getName());
    // Order is by z first: 0, 0, 3, 7. The two rows at 0 keep their table order, and "child" is
    // absent because it hangs on "parent".
    EXPECT_EQ(names, (std::vector<std::string>{"centred", "fromHalf", "zone", "parent"}));
}

TEST_F(LayoutTest, ARowWithItsOwnMakerTakesThatSprite) {
    Sprite* made = nullptr;
    Sprite* cow = nullptr;
    Sprite* spot = nullptr;
    using namespace layout;
    build(layer, {960, 640},
          {
              {&cow, "cow", nullptr, nullptr, {300, 200}, 8, Shown, 0.5f, 0.5f, 0, kMiddle, {},
               [&] {
                   // The maker keeps its sprite in a local, so the test can tell that the row
                   // adopted this very object and not a copy.
                   made = Sprite::create("box.png");
                   made->addChild(Sprite::create("target.png"));  // what it brings along stays
                   return made;
               }},
              {&spot, "spot", "target.png", &cow, {4, 4}, 1},
          });
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(cow, made);
    EXPECT_EQ(cow->getName(), "cow");
    EXPECT_EQ(cow->getParent(), layer);
    EXPECT_EQ(cow->getPosition(), Vec2(300, 200));
    EXPECT_EQ(cow->getScaleX(), 0.5f);
    EXPECT_EQ(cow->getLocalZOrder(), 8);
    // One child came with the maker's sprite and the other is "spot" from the next row.
    EXPECT_EQ(cow->getChildren().size(), 2u);
    EXPECT_EQ(spot->getParent(), cow);  // a later row may hang on it
}

// An item at (100, 100), covering x 80 to 120 and y 90 to 110, and a target at (500, 300),
// covering x 485 to 515 and y 285 to 315.
class DragTest : public LayoutTest {
protected:
    void SetUp() override {
        LayoutTest::SetUp();
        layout::build(layer, {960, 640},
                      {
                          {&item, "item", "box.png", nullptr, {100, 100}, 1},
                          {&target, "target", "target.png", nullptr, {500, 300}, 1},
                      });
    }
    // Completes a definition with the fixture's sprites, flags and counter, overwriting whatever
    // the caller put in those fields. Tests that need several targets or no target build their
    // Drag directly.
    Drag make(Drag::Def extra = {}) {
        extra.node = item;
        extra.target = target;
        extra.dragging = &dragging;
        extra.placed = &placed;
        extra.onPlaced = [this] { ++placedCalls; };
        return Drag(std::move(extra));
    }
    Sprite* item = nullptr;
    Sprite* target = nullptr;
    // The drag writes to these through pointers, so they must outlive it; the tests keep their
    // Drag as a local for that reason.
    bool dragging = false, placed = false;
    int placedCalls = 0;
};

TEST_F(DragTest, AnOverlapSnapsOnceAndStaysPlaced) {
    Drag::Def d;
    // Set apart from the target's own position, so the test can tell a snap to this point from one
    // to the target's centre.
    d.snapTo = Vec2(510, 310);
    Drag drag = make(d);
    EXPECT_TRUE(drag.began({105, 95}));
    EXPECT_TRUE(dragging);
    EXPECT_FALSE(drag.moved({300, 200}, {105, 95}));
    // By default the item's centre goes to the finger; the (5, -5) between them at pick-up is not
    // kept.
    EXPECT_EQ(item->getPosition(), Vec2(300, 200));
    // At (490, 295) the box covers x 470 to 510 and y 285 to 305, which overlaps the target. moved
    // returns true on the move that places the item.
    EXPECT_TRUE(drag.moved({490, 295}, {300, 200}));  // boxes touch here first
    EXPECT_TRUE(placed);
    EXPECT_EQ(item->getPosition(), Vec2(510, 310));
    // Later moves and the release leave it where it snapped; it cannot be picked again.
    EXPECT_FALSE(drag.moved({800, 600}, {490, 295}));
    drag.ended();
    EXPECT_EQ(item->getPosition(), Vec2(510, 310));
    // The point is in the middle of the item, so it is the placed flag that refuses the pick-up.
    EXPECT_FALSE(drag.began({510, 310}));
    EXPECT_EQ(placedCalls, 1);
}

TEST_F(DragTest, AShortDropReturnsToRest) {
    Drag::Def d;
    d.offset = {0, -50};
    // Differs from the row's (100, 100), which shows that an explicit rest wins over the starting
    // place.
    d.rest = Vec2(80, 150);
    Drag drag = make(d);
    ASSERT_TRUE(drag.began({100, 100}));
    drag.moved({300, 300}, {100, 100});
    EXPECT_EQ(item->getPosition(), Vec2(300, 250));  // hangs below the finger
    drag.ended();
    EXPECT_FALSE(dragging);
    EXPECT_FALSE(placed);
    EXPECT_EQ(item->getPosition(), Vec2(80, 150));
    EXPECT_EQ(placedCalls, 0);
}

TEST_F(DragTest, RestDefaultsToTheRowsPlace) {
    Drag drag = make();
    ASSERT_TRUE(drag.began({100, 100}));
    drag.moved({200, 200}, {100, 100});
    drag.ended();
    EXPECT_EQ(item->getPosition(), Vec2(100, 100));
}

TEST_F(DragTest, PickUpNeedsTheBoxAndAnOpenStep) {
    bool open = false;
    Drag::Def d;
    // The condition is asked again at each pick-up; it captures the local by reference, so
    // changing open below affects the drag already made.
    d.open = [&] { return open; };
    Drag drag = make(d);
    EXPECT_FALSE(drag.began({100, 100}));  // step closed
    open = true;
    EXPECT_FALSE(drag.began({200, 200}));  // outside the box
    // Nothing was picked up, so a move right over the target neither carries nor places the item.
    EXPECT_FALSE(drag.moved({500, 300}, {200, 200}));
    EXPECT_EQ(item->getPosition(), Vec2(100, 100));
    // Just inside the corner of the box at (120, 110).
    EXPECT_TRUE(drag.began({119, 109}));
}

TEST_F(DragTest, MovementFollowAndStayingPicked) {
    Drag::Def d;
    // Movement adds the finger's step to the item's position: (130, 90) - (110, 100) = (20, -10),
    // so (100, 100) becomes (120, 90) and the grab distance is kept.
    d.follow = Drag::Movement;
    d.release = Drag::Stay;
    Drag drag = make(d);
    ASSERT_TRUE(drag.began({110, 100}));
    drag.moved({130, 90}, {110, 100});
    EXPECT_EQ(item->getPosition(), Vec2(120, 90));
    drag.ended();
    EXPECT_TRUE(dragging);  // still picked: the next move carries it from where it lies
    // Works without another began because Stay left the item picked; the step of (10, 10) is added
    // to (120, 90).
    drag.moved({140, 100}, {130, 90});
    EXPECT_EQ(item->getPosition(), Vec2(130, 100));
}

TEST_F(DragTest, TheFirstFreeTargetTakesIt) {
    Sprite* other = nullptr;
    layout::build(layer, {960, 640}, {{&other, "other", "target.png", nullptr, {300, 100}, 1}});
    bool otherTaken = true;  // the nearer target is full
    int onOther = 0, onTarget = 0;
    Drag::Def d;
    d.node = item;
    d.dragging = &dragging;
    d.placed = &placed;
    // Each entry holds the sprite, a test for whether it is free, the snap point and its own
    // callback. A target that is not free is passed over even when the boxes overlap.
    d.targets = {{other, [&] { return !otherTaken; }, Vec2(300, 100), [&] { ++onOther; }},
                 {target, {}, Vec2(500, 300), [&] { ++onTarget; }}};
    Drag drag(std::move(d));
    ASSERT_TRUE(drag.began({100, 100}));
    EXPECT_FALSE(drag.moved({300, 100}, {100, 100}));  // over the full one: carried on
    EXPECT_FALSE(placed);
    // The same drag goes on; the next move finds the target free and snaps to its point, not to
    // the finger at (305, 100).
    otherTaken = false;
    EXPECT_TRUE(drag.moved({305, 100}, {300, 100}));
    EXPECT_EQ(item->getPosition(), Vec2(300, 100));
    EXPECT_EQ(onOther, 1);
    EXPECT_EQ(onTarget, 0);
}

TEST_F(DragTest, AToolScrubsOnEveryMoveAndKeepsItsOwnFlags) {
    std::vector<Vec2> scrubbed;
    int released = 0;
    // No dragging or placed pointer is given, so the drag keeps that state itself and isDragging
    // reports it.
    Drag::Def d;
    d.node = item;
    // Records the item's distance from the point passed in; zero means the item had already been
    // moved when the hook ran.
    d.onMove = [&](Vec2 p) { scrubbed.push_back(item->getPosition() - p); };
    d.onReleased = [&] { ++released; };
    Drag drag(std::move(d));
    EXPECT_FALSE(drag.isDragging());
    ASSERT_TRUE(drag.began({100, 100}));
    EXPECT_TRUE(drag.isDragging());
    // With no target it is never placed, whatever it passes over.
    EXPECT_FALSE(drag.moved({500, 300}, {100, 100}));
    EXPECT_FALSE(drag.moved({200, 300}, {500, 300}));
    EXPECT_EQ(scrubbed, (std::vector<Vec2>{{0, 0}, {0, 0}}));  // it has followed before the hook runs
    drag.ended();
    EXPECT_FALSE(drag.isDragging());
    // With no release mode chosen, letting go takes the item back to its row's place.
    EXPECT_EQ(item->getPosition(), Vec2(100, 100));
    EXPECT_EQ(released, 1);
    drag.ended();  // a release with nothing in hand does nothing
    EXPECT_EQ(released, 1);
    EXPECT_TRUE(drag.began({100, 100}));  // and it can be taken again
}

TEST_F(DragTest, ADroppedObjectLiesWhereItWasLetGo) {
    Drag::Def d;
    d.release = Drag::Drop;
    Drag drag = make(d);
    ASSERT_TRUE(drag.began({100, 100}));
    drag.moved({250, 150}, {100, 100});
    // Drop ends the drag but leaves the item in place: unlike Stay it clears the dragging flag,
    // and unlike the default it does not return the item to rest.
    drag.ended();
    EXPECT_FALSE(dragging);
    EXPECT_EQ(item->getPosition(), Vec2(250, 150));
}

}  // namespace
