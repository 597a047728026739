/*
 * Implements the scene tree: a node holds references to its children, combines its transform with
 * those of its ancestors and draws its subtree in z order. Actions and timed callbacks live in the
 * current FrameContext's scheduler under their node, and are paused while the node is not running.
 * onEnter and onExit carry that state down the tree. Sorting is put off until the children are
 * drawn or handed out by getChildren.
 */
#include "engine/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/FrameContext.h"
#include "Json.h"
#include "engine/Log.h"
#include "engine/NodeScheduler.h"

namespace eng {

namespace {
// Shared by all trees and only ever counted up, so siblings with equal z have a definite order.
long g_arrival = 0;
NodeScheduler& sched() { return FrameContext::current().getScheduler(); }
}  // namespace

Node::Node() : arrival_(++g_arrival) {}

Node* Node::create() {
    auto* n = new Node();
    n->init();
    n->autorelease();
    return n;
}

Node::~Node() {
    // Children were retained by addChild; actions and schedules must not outlive their node.
    for (Node* c : children_) {
        // A child that is also held elsewhere lives on and must not point at the dead parent.
        c->parent_ = nullptr;
        c->release();
    }
    sched().unscheduleAll(this);
    sched().unscheduleUpdate(this);
    sched().removeAllActions(this);
}

void Node::setPosition(Vec2 p) { position_ = p; }

void Node::setLocalZOrder(int z) {
    z_ = z;
    // The fresh number puts the node after its siblings of the same z, even if z did not change.
    arrival_ = ++g_arrival;
    if (parent_) parent_->childrenDirty_ = true;
}

void Node::addChild(Node* child, int z) { addChild(child, z, child ? child->tag_ : -1); }

void Node::addChild(Node* child, int z, int tag) {
    if (!child) {
        logAssert(false, "addChild: child is null");
        return;
    }
    if (child->parent_) {
        logAssert(false, "addChild: child already has a parent");
        return;
    }
    child->retain();
    child->parent_ = this;
    child->z_ = z;
    child->tag_ = tag;
    child->arrival_ = ++g_arrival;
    children_.push_back(child);
    childrenDirty_ = true;
    // Comes last, when the child is fully linked. Under a node that is not running, the child
    // enters later, together with its parent.
    if (running_) child->onEnter();
}

void Node::removeChild(Node* child, bool doCleanup) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    // Leaves the list first, so the callbacks find the tree without it, though parent_ is still
    // set for them. The release comes last because it may destroy the child.
    children_.erase(it);
    if (child->running_) child->onExit();
    if (doCleanup) child->cleanup();
    child->parent_ = nullptr;
    child->release();
}

void Node::removeAllChildren(bool doCleanup) {
    // Takes the list over whole, so a callback that changes children_ cannot disturb the loop.
    auto kids = std::move(children_);
    children_.clear();
    for (Node* c : kids) {
        if (c->running_) c->onExit();
        if (doCleanup) c->cleanup();
        c->parent_ = nullptr;
        c->release();
    }
}

void Node::removeFromParent(bool doCleanup) {
    if (parent_) parent_->removeChild(this, doCleanup);
}

Node* Node::getChildByTag(int tag) const {
    for (Node* c : children_)
        if (c->tag_ == tag) return c;
    return nullptr;
}

void Node::sortChildren() {
    if (!childrenDirty_) return;
    std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        return a->z_ != b->z_ ? a->z_ < b->z_ : a->arrival_ < b->arrival_;
    });
    childrenDirty_ = false;
}

const std::vector<Node*>& Node::getChildren() {
    sortChildren();
    return children_;
}

Affine Node::nodeToParentTransform() const {
    double rad = -rotation_ * std::numbers::pi / 180.0;  // clockwise degrees
    float cs = float(std::cos(rad)), sn = float(std::sin(rad));
    Vec2 ap{anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    Affine t;
    // Scales, then rotates, then moves the anchor point onto position_. At 90 degrees and scale 1,
    // cs is 0 and sn is -1, so the direction (1, 0) becomes (0, -1).
    t.a = cs * scaleX_;
    t.b = sn * scaleX_;
    t.c = -sn * scaleY_;
    t.d = cs * scaleY_;
    t.tx = position_.x - (t.a * ap.x + t.c * ap.y);
    t.ty = position_.y - (t.b * ap.x + t.d * ap.y);
    return t;
}

Affine Node::nodeToWorldTransform() const {
    Affine t = nodeToParentTransform();
    // Climbs the tree and puts each ancestor on the outside, so a point passes through this node's
    // own transform first.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform().then(t);
    return t;
}

Rect Node::getBoundingBox() const {
    return nodeToParentTransform().applyRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// The action is only moved on, never destroyed here: a node needs no more of an action than its name.
Action* Node::runAction(ActionPtr&& action) {
    if (!action) return nullptr;
    // Taken before the move empties `action`; from then on the scheduler decides how long the
    // pointer stays valid.
    Action* raw = action.get();
    sched().addAction(std::move(action), this, !running_);
    return raw;
}

void Node::stopAllActions() { sched().removeAllActions(this); }
void Node::stopAction(Action* a) { sched().removeAction(a); }
void Node::stopActionByTag(int tag) { sched().removeActionByTag(tag, this); }
size_t Node::getNumberOfRunningActions() const { return sched().actionCount(this); }

void Node::scheduleOnce(std::function<void()> fn, double delay) {
    sched().scheduleOnce(this, std::move(fn), delay, !running_);
}

void Node::schedule(std::function<void()> fn, double interval) {
    sched().schedule(this, std::move(fn), interval, !running_);
}

void Node::unscheduleAllCallbacks() { sched().unscheduleAll(this); }

void Node::pause() { sched().pause(this); }
void Node::resume() { sched().resume(this); }

void Node::onEnter() {
    running_ = true;
    resume();
    // Loops over a copy because a callback may add children. One added now enters through
    // addChild, as running_ is already true, and is not in the copy to enter twice.
    auto kids = children_;
    for (Node* c : kids) c->onEnter();
}

void Node::onExit() {
    running_ = false;
    pause();
    auto kids = children_;
    for (Node* c : kids) c->onExit();
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    for (Node* c : children_) c->cleanup();
}

void Node::visit(Renderer& r, const Affine& parent) {
    if (!visible_) return;
    sortChildren();
    Affine world = parent.then(nodeToParentTransform());
    size_t i = 0;
    // Children with negative z go behind the node's own drawing, the others in front of it.
    for (; i < children_.size() && children_[i]->z_ < 0; ++i) children_[i]->visit(r, world);
    draw(r, world);
    for (; i < children_.size(); ++i) children_[i]->visit(r, world);
}

void Node::dump(JsonWriter& out) {
    out.beginObject();
    out.str("kind", kind());
    dumpFields(out);
    if (!name_.empty()) out.str("name", name_);
    out.num("x", position_.x);
    out.num("y", position_.y);
    out.num("z", z_);
    out.boolean("visible", visible_);
    out.pair("size", contentSize_.width, contentSize_.height);
    out.pair("anchor", anchor_.x, anchor_.y);
    out.pair("scale", scaleX_, scaleY_);
    out.num("rot", rotation_);
    out.num("opacity", opacity_);
    if (tag_ != -1) out.num("tag", tag_);
    out.beginArray("children");
    for (Node* c : getChildren()) c->dump(out);
    out.endArray();
    out.endObject();
}

}  // namespace eng
