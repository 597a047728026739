#include "support.h"

using namespace eng;
using testing_support::EngineTest;
using testing_support::frames;

namespace {

class Counting : public Layer {
public:
    // The creator's reference is handed to the release pool, so the layer must be added to a
    // parent or retained before the pool drains.
    static Counting* make() {
        auto* l = new Counting();
        l->init();
        l->setTouchEnabled(true);
        l->autorelease();
        return l;
    }
    void onTouchesBegan(const std::vector<Touch*>&, Event*) override { ++began; }
    void onTouchesMoved(const std::vector<Touch*>&, Event*) override { ++moved; }
    void onTouchesEnded(const std::vector<Touch*>&, Event*) override { ++ended; }
    int began = 0, moved = 0, ended = 0;
};

class MenuTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        writePicture("b.png", 100, 60, 0x00ff00ff);
        writePicture("p.png", 100, 60, 0xff0000ff);
        layer = Counting::make();
        runLayer(layer);
        button = ImageButton::create("b.png", "p.png", [this](Ref* sender) {
            ++pressed;
            this->sender = sender;
        });
        button->setPosition(200, 200);
        menu = Menu::create();
        menu->addChild(button);
        layer->addChild(menu, 20);
    }
    // Canvas and view agree at 960x640 except that view y runs down.
    void down(float x, float y) { Director::getInstance()->handleTouch(TouchPhase::Began, 3, {x, 640 - y}); }
    void move(float x, float y) { Director::getInstance()->handleTouch(TouchPhase::Moved, 3, {x, 640 - y}); }
    void up(float x, float y) { Director::getInstance()->handleTouch(TouchPhase::Ended, 3, {x, 640 - y}); }

    Counting* layer = nullptr;
    ImageButton* button = nullptr;
    Menu* menu = nullptr;
    int pressed = 0;
    Ref* sender = nullptr;
};

TEST_F(MenuTest, ButtonTakesItsTouchFromTheLayer) {
    down(210, 210);
    EXPECT_TRUE(button->isSelected());
    EXPECT_TRUE(button->getSelectedImage()->isVisible());
    EXPECT_FALSE(button->getNormalImage()->isVisible());
    move(220, 205);
    up(220, 205);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(sender, button);
    // A single sum proves that none of the three phases leaked through to the layer.
    EXPECT_EQ(layer->began + layer->moved + layer->ended, 0);
    EXPECT_FALSE(button->isSelected());
}

TEST_F(MenuTest, ReleasingOffTheButtonDoesNothing) {
    down(210, 210);
    move(500, 500);
    EXPECT_FALSE(button->isSelected());
    up(500, 500);
    EXPECT_EQ(pressed, 0);
    EXPECT_EQ(layer->ended, 0);  // the touch still belonged to the menu
}

TEST_F(MenuTest, HiddenOrDisabledButtonsTakeNoTouches) {
    struct Case {
        bool visible, enabled, menuVisible;
    };
    // Each row switches off one condition, and all three are set again on every pass, so no row
    // inherits from the one before.
    for (Case c : {Case{false, true, true}, Case{true, false, true}, Case{true, true, false}}) {
        button->setVisible(c.visible);
        button->setEnabled(c.enabled);
        menu->setVisible(c.menuVisible);
        int before = layer->began;
        down(200, 200);
        up(200, 200);
        EXPECT_EQ(pressed, 0);
        EXPECT_EQ(layer->began, before + 1);  // the layer gets it instead
    }
}

TEST_F(MenuTest, TopMostButtonWins) {
    int second = 0;
    auto* over = ImageButton::create("b.png", "p.png", [&](Ref*) { ++second; });
    over->setPosition(220, 200);
    menu->addChild(over);
    // The buttons are 100 wide with centres 20 apart, so x 210 lies on both; at equal z the one
    // added later wins.
    down(210, 200);
    up(210, 200);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(pressed, 0);
}

TEST_F(MenuTest, TouchesOutsideButtonsReachTheLayer) {
    down(700, 100);
    move(710, 110);
    up(720, 120);
    EXPECT_EQ(layer->began, 1);
    EXPECT_EQ(layer->moved, 1);
    EXPECT_EQ(layer->ended, 1);
}

TEST_F(MenuTest, HandlerMayReplaceTheScene) {
    ImageButton* b = ImageButton::create("b.png", "p.png", [](Ref*) {
        Director::getInstance()->replaceScene(transitionFade(0.5, Scene::create()));
    });
    b->setPosition(600, 400);
    menu->addChild(b);
    Node* before = layer->getParent();
    down(600, 400);
    up(600, 400);
    frames(40);
    // `before` is only compared, never dereferenced, because the old scene may already be
    // destroyed.
    EXPECT_NE(Director::getInstance()->getRunningScene(), before);
}

// A small button takes touches within the menu's reach around its middle, but never on a
// neighbour's own picture (enabled or not) nor beyond the reach; a round one only on its disc.
TEST_F(MenuTest, ReachWidensSmallButtonsUpToANeighboursPicture) {
    writePicture("s.png", 40, 30, 0x0000ffff);
    ImageButton* small = ImageButton::create("s.png", "s.png", [](Ref*) {});
    small->setPosition(600, 300);
    ImageButton* below = ImageButton::create("s.png", "s.png", [](Ref*) {});
    below->setPosition(600, 262);  // its box reaches up to y 277
    below->setEnabled(false);
    menu->addChild(small);
    menu->addChild(below);
    menu->setReach(80);
    struct Case {
        Vec2 p;
        ImageButton* want;
    };
    for (const Case& c : {Case{{600, 300}, small}, Case{{636, 300}, small}, Case{{564, 300}, small},
                          Case{{600, 338}, small}, Case{{600, 281}, small},  // the reach, above the neighbour
                          Case{{600, 275}, nullptr},                         // the neighbour's picture
                          Case{{642, 300}, nullptr}, Case{{600, 342}, nullptr},  // beyond the reach
                          Case{{210, 210}, button}})                         // a large one as it was
        EXPECT_EQ(menu->itemForTouch(c.p), c.want) << c.p.x << "," << c.p.y;
    // Without a reach, the boxes only.
    menu->setReach(0);
    EXPECT_EQ(menu->itemForTouch({636, 300}), nullptr);
}

TEST_F(MenuTest, ARoundButtonTakesItsDiscNotItsCorners) {
    button->setRound(true);  // 100 x 60 at (200, 200): a disc of radius 50
    EXPECT_EQ(menu->itemForTouch({245, 200}), button);
    EXPECT_EQ(menu->itemForTouch({245, 225}), nullptr);  // the box's corner, off the disc
    EXPECT_EQ(menu->itemForTouch({200, 240}), button);   // the disc beyond the box's short side
}

}  // namespace
