#pragma once
// What a node or an action asks of the scheduler: its actions and timed callbacks, kept by node.
// The scheduler implements it and the director hands it out (FrameContext::getScheduler), so the
// units under the scheduler reach it only through this and never include it.
#include <cstddef>
#include <functional>
#include <memory>

namespace eng {

class Action;
class Node;
using ActionPtr = std::unique_ptr<Action>;

class NodeScheduler {
public:
    // Starts `action` on `target` and keeps the target alive while it has actions; a paused target's
    // actions wait until it is resumed.
    virtual void addAction(ActionPtr&& action, Node* target, bool paused) = 0;
    virtual void removeAllActions(Node* target) = 0;
    virtual void removeAction(Action* action) = 0;
    // The first action of `target` with this tag.
    virtual void removeActionByTag(int tag, Node* target) = 0;
    // Actions of `target` not yet finished or stopped.
    virtual size_t actionCount(const Node* target) const = 0;
    // Whether the top-level action being stepped now was stopped from one of its own callbacks.
    virtual bool actionStoppedWhileStepping() const = 0;

    // Calls `fn` once after `delay` seconds of game time.
    virtual void scheduleOnce(Node* target, std::function<void()> fn, double delay, bool paused) = 0;
    // Calls `fn` every `interval` seconds, at most once a frame.
    virtual void schedule(Node* target, std::function<void()> fn, double interval, bool paused) = 0;
    virtual void unscheduleAll(Node* target) = 0;
    // A callback every frame with the frame's seconds, run after the timers.
    virtual void scheduleUpdate(Node* target, std::function<void(double)> fn) = 0;
    virtual void unscheduleUpdate(Node* target) = 0;

    // Pauses or resumes the actions and timed callbacks of `target` (its frame updates run on).
    virtual void pause(Node* target) = 0;
    virtual void resume(Node* target) = 0;

protected:
    ~NodeScheduler() = default;
};

}  // namespace eng
