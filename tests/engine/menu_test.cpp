#include "support.h"

using namespace eng;
using testing_support::EngineTest;
using testing_support::frames;

namespace {

class Counting : public Layer {
public:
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
    EXPECT_NE(Director::getInstance()->getRunningScene(), before);
}

}  // namespace
