#pragma once
// The scene-graph element: transform, z order, children, actions and schedules.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Types.h"

namespace eng {

class Action;
class Renderer;
class JsonWriter;
using ActionPtr = std::unique_ptr<Action>;

class Node : public Ref {
public:
    static Node* create();
    ~Node() override;
    // Second-phase initialisation; false means the node cannot be used.
    virtual bool init() { return true; }

    // Position of the anchor point in the parent's space (for a sprite's child: the parent picture's
    // own space, origin at its lower-left corner).
    void setPosition(Vec2 p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    Vec2 getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(x, position_.y); }
    void setPositionY(float y) { setPosition(position_.x, y); }
    // Anchor as a fraction of the content size; (0.5, 0.5) by default.
    virtual void setAnchorPoint(Vec2 a) { anchor_ = a; }
    Vec2 getAnchorPoint() const { return anchor_; }
    // Uniform scale sets both factors.
    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScale(float sx, float sy) { scaleX_ = sx; scaleY_ = sy; }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Degrees, clockwise.
    void setRotation(float deg) { rotation_ = deg; }
    float getRotation() const { return rotation_; }
    virtual void setContentSize(Size s) { contentSize_ = s; }
    Size getContentSize() const { return contentSize_; }
    void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    void setTag(int t) { tag_ = t; }
    int getTag() const { return tag_; }
    void setName(const std::string& n) { name_ = n; }
    const std::string& getName() const { return name_; }
    // 0 (transparent) to 255 (opaque).
    void setOpacity(uint8_t o) { opacity_ = o; }
    uint8_t getOpacity() const { return opacity_; }
    void setColor(Color3B c) { color_ = c; }
    Color3B getColor() const { return color_; }

    // Drawing order among siblings: lower first, equal ones in the order they were added or reordered;
    // negative values draw behind the parent's own picture.
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return z_; }

    // The graph takes a reference on the child.
    void addChild(Node* child, int z = 0);
    void addChild(Node* child, int z, int tag);
    // Removes and releases the child; with cleanup its actions and schedules (and its subtree's) stop.
    void removeChild(Node* child, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    Node* getChildByTag(int tag) const;
    // Children in drawing order.
    const std::vector<Node*>& getChildren();
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }

    // Content rectangle transformed into the parent's space (kept while hidden).
    Rect getBoundingBox() const;
    Affine nodeToParentTransform() const;
    Affine nodeToWorldTransform() const;
    Affine worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(Vec2 world) const { return worldToNodeTransform().apply(world); }
    Vec2 convertToWorldSpace(Vec2 local) const { return nodeToWorldTransform().apply(local); }

    // Actions start now if the node is in the running scene, else when it enters it. Taken by
    // reference so that only the caller, which knows the action's type, ever destroys the handle.
    Action* runAction(ActionPtr&& action);
    // Stops every action of this node; the node stays where it is.
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    size_t getNumberOfRunningActions() const;

    // Calls `fn` once after `delay` seconds.
    void scheduleOnce(std::function<void()> fn, double delay);
    // Calls `fn` every `interval` seconds (at most once a frame) until unscheduled.
    void schedule(std::function<void()> fn, double interval);
    // Cancels every schedule of this node.
    void unscheduleAllCallbacks();

    // True while the node is part of the running scene.
    bool isRunning() const { return running_; }
    virtual void onEnter();
    virtual void onExit();
    // Stops actions and schedules of this node and its subtree.
    virtual void cleanup();
    // Pauses or resumes this node's actions and schedules.
    void pause();
    void resume();

    // Draws this node and its children; `parent` is the parent's node-to-world transform.
    virtual void visit(Renderer& r, const Affine& parent);
    // Draws this node's own content; `world` is its node-to-world transform.
    virtual void draw(Renderer&, const Affine&) {}

    // Kind name used in tree dumps ("node", "sprite", "layer", ...).
    virtual const char* kind() const { return "node"; }
    // Writes this node and its subtree as a JSON object.
    void dump(JsonWriter& out);
    // Kind-specific members of the dump (e.g. a sprite's picture).
    virtual void dumpFields(JsonWriter&) const {}

protected:
    Node();
    void sortChildren();

    Vec2 position_;
    Vec2 anchor_{0.5f, 0.5f};
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1, rotation_ = 0;
    bool visible_ = true;
    bool running_ = false;
    int tag_ = -1;
    int z_ = 0;
    long arrival_ = 0;
    uint8_t opacity_ = 255;
    Color3B color_;
    std::string name_;
    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    bool childrenDirty_ = false;
};

}  // namespace eng
