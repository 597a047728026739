#pragma once
// Timed actions on nodes, composable: node->runAction(sequence(moveTo(2, {777, 322}), call(this, &X::done))).
#include <functional>
#include <memory>
#include <vector>

#include "engine/Types.h"

namespace eng {

class Node;
class Action;
using ActionPtr = std::unique_ptr<Action>;

class Action {
public:
    virtual ~Action() = default;
    // Binds the action to its node and captures start values.
    virtual void start(Node* target) { target_ = target; }
    // Advances by `dt` seconds. Returns the time left over once the action has finished (>= 0),
    // or a negative number while it is still running.
    virtual double step(double dt) = 0;
    // Seconds the action lasts; infinite for repeat forever.
    virtual double duration() const = 0;
    virtual ActionPtr clone() const = 0;
    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int t) { tag_ = t; }

protected:
    // Whether the top-level action being stepped now was stopped from one of its own callbacks:
    // a composite then stops stepping its children at once.
    static bool stoppedWhileStepping();

    Node* target_ = nullptr;
    int tag_ = -1;
};

// An action over a duration that maps normalised time 0..1 to the node's state.
class IntervalAction : public Action {
public:
    explicit IntervalAction(double d) : duration_(d < 0 ? 0 : d) {}
    void start(Node* target) override;
    double step(double dt) override;
    double duration() const override { return duration_; }
    // Applies progress t in 0..1 (may leave that range under easing).
    virtual void update(double t) = 0;

protected:
    double duration_;
    double elapsed_ = 0;
};

// --- builders -------------------------------------------------------------------------------
// Move to a point in the parent's space over d seconds.
ActionPtr moveTo(double d, Vec2 to);
// Rotate to an angle (degrees, clockwise) the shorter way from the current angle reduced mod 360.
ActionPtr rotateTo(double d, float angle);
ActionPtr scaleTo(double d, float s);
ActionPtr scaleTo(double d, float sx, float sy);
ActionPtr fadeIn(double d);
ActionPtr fadeOut(double d);
// Wait d seconds.
ActionPtr delay(double d);
// Calls a function once.
ActionPtr call(std::function<void()> fn);
// Calls fn with the node that runs the action.
ActionPtr callN(std::function<void(Node*)> fn);
template <class T>
ActionPtr call(T* target, void (T::*member)()) {
    return call([target, member] { (target->*member)(); });
}
template <class T>
ActionPtr callN(T* target, void (T::*member)(Node*)) {
    return callN([target, member](Node* n) { (target->*member)(n); });
}
// Runs actions one after the other; leftover time carries from one into the next.
ActionPtr sequence(std::vector<ActionPtr> actions);
template <class... A>
ActionPtr sequence(ActionPtr first, A&&... rest) {
    std::vector<ActionPtr> v;
    v.push_back(std::move(first));
    (v.push_back(std::forward<A>(rest)), ...);
    return sequence(std::move(v));
}
// Runs two actions at once; done when both are.
ActionPtr spawn(ActionPtr a, ActionPtr b);
// Repeats an action forever.
ActionPtr repeatForever(ActionPtr a);
// Elastic in-out easing of an interval action (period 0.3 by default).
ActionPtr easeElasticInOut(ActionPtr a, float period = 0.3f);
// The elastic in-out curve: 0 at 0, 1 at 1.
double elasticInOut(double t, double period);

}  // namespace eng
