/*
 * Changes a node's position, rotation, scale or opacity over time, and combines such changes in
 * order, side by side or in a loop. An action is started on its node first and then stepped with
 * the seconds passed; step returns -1 while it still runs, or the unused seconds once it is done.
 * Composites pass that remainder on, so a chain loses no time at frame borders. Timed actions turn
 * their elapsed time into a fraction for update, which easing bends on the way. The functions at
 * the end are the way in to these classes.
 */
#include "engine/Action.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "engine/FrameContext.h"
#include "engine/Node.h"
#include "engine/NodeScheduler.h"

namespace eng {

// The flag is the scheduler's, so a composite can ask it right after a child's step, which may
// have run a callback that stopped the action.
bool Action::stoppedWhileStepping() { return FrameContext::current().getScheduler().actionStoppedWhileStepping(); }

namespace {
// Frame times add up inexactly: ten steps of 0.1 come to just under 1. This tolerance ends the
// action in that step, not a frame later.
constexpr double kEpsilon = 1e-9;
}

void IntervalAction::start(Node* target) {
    Action::start(target);
    elapsed_ = 0;
}

double IntervalAction::step(double dt) {
    elapsed_ += dt;
    // Handled first because the fraction below divides by duration_. The action jumps to its end
    // and uses no time.
    if (duration_ <= 0) {
        update(1);
        return dt;
    }
    if (elapsed_ >= duration_ - kEpsilon) {
        update(1);
        // With duration 0.5, elapsed 0.4 and dt 0.25, 0.15 is left over. The max covers an end
        // reached within the tolerance, where the difference is slightly negative and would read
        // as "still running".
        return std::max(0.0, elapsed_ - duration_);
    }
    update(elapsed_ / duration_);
    return -1;
}

namespace {

class MoveTo : public IntervalAction {
public:
    MoveTo(double d, Vec2 to) : IntervalAction(d), to_(to) {}
    // The start value is read here, not in the constructor, so a move later in a sequence begins
    // where the earlier ones left the node.
    void start(Node* t) override { IntervalAction::start(t); from_ = t->getPosition(); }
    void update(double t) override {
        target_->setPosition(float(from_.x + (to_.x - from_.x) * t), float(from_.y + (to_.y - from_.y) * t));
    }
    ActionPtr clone() const override { return std::make_unique<MoveTo>(duration_, to_); }

private:
    Vec2 to_, from_;
};

class RotateTo : public IntervalAction {
public:
    RotateTo(double d, float a) : IntervalAction(d), dst_(a) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        start_ = t->getRotation();
        // Drops whole turns and keeps the sign: 450 becomes 90, -450 becomes -90.
        start_ = start_ > 0 ? std::fmod(start_, 360.0f) : std::fmod(start_, -360.0f);
        diff_ = dst_ - start_;
        // Exactly 180 keeps the sign of the difference.
        if (diff_ > 180) diff_ -= 360;
        // Takes the short way round: from 350 to 10, -340 becomes 20 and the node ends at 370, the
        // same angle. Only one turn is corrected, so 0 to 720 still turns by 360.
        if (diff_ < -180) diff_ += 360;
    }
    void update(double t) override { target_->setRotation(float(start_ + diff_ * t)); }
    ActionPtr clone() const override { return std::make_unique<RotateTo>(duration_, dst_); }

private:
    float dst_, start_ = 0, diff_ = 0;
};

class ScaleTo : public IntervalAction {
public:
    ScaleTo(double d, float sx, float sy) : IntervalAction(d), toX_(sx), toY_(sy) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        fromX_ = t->getScaleX();
        fromY_ = t->getScaleY();
    }
    void update(double t) override {
        target_->setScale(float(fromX_ + (toX_ - fromX_) * t), float(fromY_ + (toY_ - fromY_) * t));
    }
    ActionPtr clone() const override { return std::make_unique<ScaleTo>(duration_, toX_, toY_); }

private:
    float toX_, toY_, fromX_ = 1, fromY_ = 1;
};

class FadeTo : public IntervalAction {
public:
    FadeTo(double d, uint8_t to) : IntervalAction(d), to_(to) {}
    void start(Node* t) override { IntervalAction::start(t); from_ = t->getOpacity(); }
    void update(double t) override {
        double v = from_ + (double(to_) - from_) * t;
        // Elastic easing passes fractions outside 0 to 1: at 1.117 a fade from 0 to 255 gives 285,
        // which would wrap to 29 without the clamp.
        target_->setOpacity(uint8_t(std::clamp(std::lround(v), 0L, 255L)));
    }
    ActionPtr clone() const override { return std::make_unique<FadeTo>(duration_, to_); }

private:
    uint8_t to_, from_ = 255;
};

class Delay : public IntervalAction {
public:
    explicit Delay(double d) : IntervalAction(d) {}
    void update(double) override {}
    ActionPtr clone() const override { return std::make_unique<Delay>(duration_); }
};

class Call : public Action {
public:
    explicit Call(std::function<void(Node*)> fn) : fn_(std::move(fn)) {}
    double step(double dt) override {
        if (fn_) fn_(target_);
        return dt;
    }
    double duration() const override { return 0; }
    ActionPtr clone() const override { return std::make_unique<Call>(fn_); }

private:
    std::function<void(Node*)> fn_;
};

class Sequence : public Action {
public:
    explicit Sequence(std::vector<ActionPtr> a) : actions_(std::move(a)) {}
    void start(Node* t) override {
        Action::start(t);
        index_ = 0;
        started_ = false;
    }
    double step(double dt) override {
        // One call can finish several children: delays of 0.2 and 0.5 stepped by 0.3 end the first
        // and put 0.1 into the second. A remainder of 0 still steps the next child, so a call runs
        // in the frame its predecessor ends. An empty list returns dt at once.
        while (index_ < actions_.size()) {
            if (!started_) {
                actions_[index_]->start(target_);
                started_ = true;
            }
            double left = actions_[index_]->step(dt);
            // Tested before index_ moves on, so no later child starts once the action was stopped.
            if (stoppedWhileStepping() || left < 0) return -1;
            dt = left;
            ++index_;
            started_ = false;
        }
        return dt;
    }
    double duration() const override {
        double d = 0;
        for (auto& a : actions_) d += a->duration();
        return d;
    }
    ActionPtr clone() const override {
        std::vector<ActionPtr> v;
        for (auto& a : actions_) v.push_back(a->clone());
        return std::make_unique<Sequence>(std::move(v));
    }

private:
    std::vector<ActionPtr> actions_;
    size_t index_ = 0;
    bool started_ = false;
};

class Spawn : public Action {
public:
    Spawn(ActionPtr a, ActionPtr b) : a_(std::move(a)), b_(std::move(b)) {}
    void start(Node* t) override {
        Action::start(t);
        a_->start(t);
        b_->start(t);
        leftA_ = leftB_ = -1;
    }
    double step(double dt) override {
        // A negative value marks a child as still running; a finished one keeps its remainder and
        // is not stepped again.
        if (leftA_ < 0) leftA_ = a_->step(dt);
        if (stoppedWhileStepping()) return -1;
        if (leftB_ < 0) leftB_ = b_->step(dt);
        if (stoppedWhileStepping()) return -1;
        if (leftA_ < 0 || leftB_ < 0) return -1;
        return std::min(leftA_, leftB_);
    }
    double duration() const override { return std::max(a_->duration(), b_->duration()); }
    ActionPtr clone() const override { return std::make_unique<Spawn>(a_->clone(), b_->clone()); }

private:
    ActionPtr a_, b_;
    double leftA_ = -1, leftB_ = -1;
};

class RepeatForever : public Action {
public:
    // inner_ is declared before instant_ and so is set first; instant_ can then read the duration
    // from it after the move. The body must not be null.
    explicit RepeatForever(ActionPtr a) : inner_(std::move(a)), instant_(inner_->duration() <= 0) {}
    void start(Node* t) override {
        Action::start(t);
        inner_->start(t);
    }
    double step(double dt) override {
        for (;;) {
            double left = inner_->step(dt);
            if (stoppedWhileStepping() || left < 0) return -1;
            // Restarted before either return below, since a finished sequence must be rewound to
            // run again. A body of 0.5 stepped by 1.2 runs twice and gets 0.2 into its third pass.
            inner_->start(target_);
            if (instant_) return -1;  // a zero-length body runs once a frame, never in a tight loop
            dt = left;
            if (dt <= 0) return -1;
        }
    }
    double duration() const override { return std::numeric_limits<double>::infinity(); }
    ActionPtr clone() const override { return std::make_unique<RepeatForever>(inner_->clone()); }

private:
    ActionPtr inner_;
    bool instant_;
};

class EaseElasticInOut : public IntervalAction {
public:
    // The base is built before inner_ takes the pointer, so the duration is read while `a` still
    // owns the action.
    EaseElasticInOut(std::unique_ptr<IntervalAction> a, float period)
        : IntervalAction(a->duration()), inner_(std::move(a)), period_(period) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        inner_->start(t);
    }
    // The inner action's step is never called; this action keeps the time and hands on only the
    // bent fraction.
    void update(double t) override { inner_->update(elasticInOut(t, period_)); }
    ActionPtr clone() const override {
        auto c = inner_->clone();
        // The cast relies on an IntervalAction's clone being an IntervalAction too; a new timed
        // action must keep to that.
        return std::make_unique<EaseElasticInOut>(
            std::unique_ptr<IntervalAction>(static_cast<IntervalAction*>(c.release())), period_);
    }

private:
    std::unique_ptr<IntervalAction> inner_;
    float period_;
};

}  // namespace

double elasticInOut(double t, double period) {
    // Exact ends, so an eased action lands precisely on its target.
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    if (period <= 0) period = 0.3 * 1.5;
    double s = period / 4;
    t = t * 2 - 1;
    double k = 2 * std::numbers::pi / period;
    // Both halves meet at 0.5: there t is 0 and s * k is a quarter turn, so the sine is -1 in
    // either formula.
    if (t < 0) return -0.5 * std::pow(2, 10 * t) * std::sin((t - s) * k);
    return std::pow(2, -10 * t) * std::sin((t - s) * k) * 0.5 + 1;
}

ActionPtr moveTo(double d, Vec2 to) { return std::make_unique<MoveTo>(d, to); }
ActionPtr rotateTo(double d, float a) { return std::make_unique<RotateTo>(d, a); }
ActionPtr scaleTo(double d, float s) { return std::make_unique<ScaleTo>(d, s, s); }
ActionPtr scaleTo(double d, float sx, float sy) { return std::make_unique<ScaleTo>(d, sx, sy); }
// Fades from the opacity the node has at the start, so set it to 0 beforehand for a full fade.
ActionPtr fadeIn(double d) { return std::make_unique<FadeTo>(d, 255); }
ActionPtr fadeOut(double d) { return std::make_unique<FadeTo>(d, 0); }
ActionPtr delay(double d) { return std::make_unique<Delay>(d); }
ActionPtr call(std::function<void()> fn) {
    // Call's test for an empty function sees this wrapper, not fn, so fn must hold a function.
    return std::make_unique<Call>([f = std::move(fn)](Node*) { f(); });
}
ActionPtr callN(std::function<void(Node*)> fn) { return std::make_unique<Call>(std::move(fn)); }
ActionPtr sequence(std::vector<ActionPtr> actions) { return std::make_unique<Sequence>(std::move(actions)); }
ActionPtr spawn(ActionPtr a, ActionPtr b) { return std::make_unique<Spawn>(std::move(a), std::move(b)); }
ActionPtr repeatForever(ActionPtr a) { return std::make_unique<RepeatForever>(std::move(a)); }
ActionPtr easeElasticInOut(ActionPtr a, float period) {
    auto* iv = dynamic_cast<IntervalAction*>(a.get());
    if (!iv) return a;  // only plain timed actions can be eased; others run unchanged
    // Released only after the cast succeeded, so ownership passes to the new pointer exactly once.
    a.release();
    return std::make_unique<EaseElasticInOut>(std::unique_ptr<IntervalAction>(iv), period);
}

}  // namespace eng
