#include <utility>

#include "support.h"

using namespace eng;
using testing_support::EngineTest;

namespace {

Sprite* box(float w, float h) {
    auto* s = Sprite::create();
    s->setTextureRect({0, 0, w, h});
    return s;
}

void expectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.origin.x, x, 1e-3);
    EXPECT_NEAR(r.origin.y, y, 1e-3);
    EXPECT_NEAR(r.size.width, w, 1e-3);
    EXPECT_NEAR(r.size.height, h, 1e-3);
}

using NodeTest = EngineTest;

TEST_F(NodeTest, BoundingBoxFollowsAnchorScaleAndRotation) {
    Sprite* s = box(100, 50);
    s->setPosition(200, 100);
    expectRect(s->getBoundingBox(), 150, 75, 100, 50);  // centred anchor by default
    s->setAnchorPoint({0, 1});
    expectRect(s->getBoundingBox(), 200, 50, 100, 50);  // hangs from its top-left corner
    s->setAnchorPoint({0.5f, 0.5f});
    s->setScale(2, 0.5f);
    expectRect(s->getBoundingBox(), 100, 87.5f, 200, 25);
    s->setScale(1);
    s->setRotation(90);  // clockwise: the box stands up
    expectRect(s->getBoundingBox(), 175, 50, 50, 100);
    s->setRotation(45);
    float d = (100 + 50) / std::sqrt(2.0f);
    expectRect(s->getBoundingBox(), 200 - d / 2, 100 - d / 2, d, d);
    s->setVisible(false);
    expectRect(s->getBoundingBox(), 200 - d / 2, 100 - d / 2, d, d);  // hidden nodes keep their box
}

TEST_F(NodeTest, ChildPositionsAreInTheParentPicturesOwnSpace) {
    Sprite* parent = box(400, 300);
    parent->setPosition(480, 320);
    parent->setScale(0.5f);
    Sprite* child = box(20, 20);
    child->setPosition(0, 0);  // the parent's lower-left corner, whatever its anchor
    parent->addChild(child);
    expectRect(child->getBoundingBox(), -10, -10, 20, 20);  // in the parent's space, unconverted
    Vec2 world = child->convertToWorldSpace({10, 10});
    EXPECT_NEAR(world.x, 480 - 100, 1e-3);
    EXPECT_NEAR(world.y, 320 - 75, 1e-3);
    Vec2 back = child->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, 10, 1e-3);
    EXPECT_NEAR(back.y, 10, 1e-3);
    parent->setRotation(180);
    world = child->convertToWorldSpace({10, 10});
    EXPECT_NEAR(world.x, 480 + 100, 1e-3);
    EXPECT_NEAR(world.y, 320 + 75, 1e-3);
}

TEST_F(NodeTest, MirroringKeepsTheBox) {
    Sprite* s = box(30, 10);
    s->setPosition(15, 5);
    s->setFlippedX(true);
    expectRect(s->getBoundingBox(), 0, 0, 30, 10);
}

TEST_F(NodeTest, ChildrenDrawByZThenOrderOfAdding) {
    Node* root = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    Node* d = Node::create();
    root->addChild(a, 5);
    root->addChild(b, -1);
    root->addChild(c, 5);
    root->addChild(d, 0);
    EXPECT_EQ(root->getChildren(), (std::vector<Node*>{b, d, a, c}));
    a->setLocalZOrder(5);  // reordering goes after its equals, as if added anew
    EXPECT_EQ(root->getChildren(), (std::vector<Node*>{b, d, c, a}));
    c->setLocalZOrder(-2);
    EXPECT_EQ(root->getChildren(), (std::vector<Node*>{c, b, d, a}));
}

TEST_F(NodeTest, NegativeZDrawsBehindTheParentsPictureAndZeroInFront) {
    writePicture("red.png", 40, 40, 0xff0000ff);
    writePicture("blue.png", 40, 40, 0x0000ffff);
    writePicture("green.png", 40, 40, 0x00ff00ff);
    auto* layer = runLayer(Layer::create());
    Sprite* parent = Sprite::create("red.png");
    parent->setPosition(100, 100);
    layer->addChild(parent);
    Sprite* behind = Sprite::create("blue.png");
    behind->setPosition(20, 20);
    parent->addChild(behind, -1);
    Sprite* front = Sprite::create("blue.png");
    front->setPosition(60, 20);  // half over the parent's right edge
    parent->addChild(front, 1);
    Sprite* level = Sprite::create("green.png");
    level->setPosition(20, 50);  // over the parent's upper quarter
    parent->addChild(level, 0);
    testing_support::frames(1);
    auto px = gl->readPixels();
    auto at = [&](int x, int y) {  // canvas point -> pixel (rows top first)
        size_t i = (size_t(640 - 1 - y) * 960 + size_t(x)) * 4;
        return uint32_t(px[i]) << 24 | uint32_t(px[i + 1]) << 16 | uint32_t(px[i + 2]) << 8 | px[i + 3];
    };
    EXPECT_EQ(at(100, 100), 0xff0000ffu);  // the parent covers the child behind it
    EXPECT_EQ(at(115, 100), 0xff0000ffu);
    EXPECT_EQ(at(130, 100), 0x0000ffffu);  // the front child covers the parent
    EXPECT_EQ(at(100, 115), 0x00ff00ffu);  // z order 0 is in front of the parent's own picture
    EXPECT_EQ(at(100, 130), 0x00ff00ffu);
}

TEST_F(NodeTest, RemovingAChildWithCleanupStopsItsActions) {
    auto* layer = runLayer(Layer::create());
    Sprite* s = box(10, 10);
    s->retain();
    layer->addChild(s);
    s->runAction(repeatForever(rotateTo(1, 90)));
    EXPECT_EQ(s->getNumberOfRunningActions(), 1u);
    layer->removeChild(s);
    EXPECT_EQ(s->getNumberOfRunningActions(), 0u);
    s->release();
}

TEST(ObjectList, HoldsAReferenceOnEveryElement) {
    ObjectList* list = ObjectList::create(2000);
    list->retain();
    EXPECT_GE(list->capacity(), 2000u);
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    for (Node* n : {a, b, c}) list->addObject(n);
    EXPECT_EQ(list->count(), 3u);
    EXPECT_EQ(a->getReferenceCount(), 2);
    EXPECT_EQ(list->at<Node>(1), b);
    EXPECT_EQ(list->objectAtIndex(7), nullptr);
    list->removeObject(b);
    EXPECT_EQ(list->count(), 2u);
    EXPECT_EQ(b->getReferenceCount(), 1);
    list->removeObjectAtIndex(0);
    EXPECT_EQ(list->at<Node>(0), c);
    EXPECT_EQ(a->getReferenceCount(), 1);
    list->removeObject(b);  // not there any more: nothing happens
    EXPECT_EQ(list->count(), 1u);
    ReleasePool::get().drain();
    EXPECT_EQ(c->getReferenceCount(), 1);  // only the list holds it now
    list->release();
}

TEST(RefPtr, HoldsOneReferenceForItsLifetime) {
    Node* n = Node::create();
    {
        RefPtr<Node> a(n);
        EXPECT_EQ(n->getReferenceCount(), 2);
        ReleasePool::get().drain();  // the creator's reference goes: only the handle keeps it
        EXPECT_EQ(n->getReferenceCount(), 1);
        RefPtr<Node> b = a;
        EXPECT_EQ(n->getReferenceCount(), 2);
        RefPtr<Node> c = std::move(b);
        EXPECT_FALSE(b);
        EXPECT_EQ(n->getReferenceCount(), 2);
        c = a;  // the same object again: nothing is given up on the way
        a = c;
        EXPECT_EQ(n->getReferenceCount(), 2);
        c.reset();
        EXPECT_EQ(n->getReferenceCount(), 1);
#ifdef __clang__
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wself-assign-overloaded"  // the self-assignment is the case
#endif
        a = a;  // self-assignment keeps the last reference
#ifdef __clang__
#pragma clang diagnostic pop
#endif
        EXPECT_EQ(a.get(), n);
        EXPECT_EQ(n->getReferenceCount(), 1);
    }
    // Adopting takes over a reference without another one.
    bool gone = false;
    struct Watched : Node {
        explicit Watched(bool& g) : g_(g) {}
        ~Watched() override { g_ = true; }
        bool& g_;
    };
    {
        auto p = RefPtr<Node>::adopt(new Watched(gone));
        EXPECT_EQ(p->getReferenceCount(), 1);
    }
    EXPECT_TRUE(gone);
}

TEST(ReleasePool, DrainGivesUpTheCreatorsReference) {
    Node* n = Node::create();
    n->retain();
    EXPECT_EQ(n->getReferenceCount(), 2);
    ReleasePool::get().drain();
    EXPECT_EQ(n->getReferenceCount(), 1);
    n->release();
}

}  // namespace
