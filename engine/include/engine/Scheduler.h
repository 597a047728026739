/*
 * Steps the actions, timers and per-frame callbacks of nodes, and is the concrete side of
 * NodeScheduler. Scheduler passes action calls straight to the ActionManager it owns and keeps
 * timers and updaters in lists of its own. Ownership differs between them: an action entry holds a
 * reference on its node, while a timer or updater has a bare pointer.
 */
#pragma once
// Per-frame stepping of actions and scheduled callbacks.
#include <functional>
#include <memory>
#include <vector>

#include "engine/Action.h"
#include "engine/NodeScheduler.h"
#include "engine/Ref.h"

namespace eng {

class Node;

class ActionManager {
public:
    void add(ActionPtr a, Node* target, bool paused);
    void removeAll(Node* target);
    void remove(Action* a);
    void removeByTag(int tag, Node* target);
    size_t count(const Node* target) const;
    void pause(Node* target);
    void resume(Node* target);
    void update(double dt);
    // Whether the top-level action being stepped now was stopped from one of its own callbacks.
    bool stoppedWhileStepping() const { return stoppedWhileStepping_; }
    ~ActionManager();

private:
    // The RefPtr keeps the node alive for as long as its entry exists, even if nothing else holds
    // it.
    struct Entry {
        RefPtr<Node> target;
        std::vector<ActionPtr> actions;
        bool paused = false;
        bool dead = false;
    };
    // Entries sit behind unique_ptr, so the pointer returned survives growth of entries_ but not
    // the removal of that entry.
    Entry* find(const Node* target) const;
    void compact();
    std::vector<std::unique_ptr<Entry>> entries_;
    std::vector<ActionPtr> graveyard_;
    bool updating_ = false;
    Action* stepping_ = nullptr;  // the top-level action being stepped now
    bool stoppedWhileStepping_ = false;
};

class Scheduler final : public NodeScheduler {
public:
    // The move leaves the caller's pointer null, as ActionManager::add takes the action by value.
    void addAction(ActionPtr&& a, Node* target, bool paused) override { actions_.add(std::move(a), target, paused); }
    void removeAllActions(Node* target) override { actions_.removeAll(target); }
    void removeAction(Action* a) override { actions_.remove(a); }
    void removeActionByTag(int tag, Node* target) override { actions_.removeByTag(tag, target); }
    size_t actionCount(const Node* target) const override { return actions_.count(target); }
    bool actionStoppedWhileStepping() const override { return actions_.stoppedWhileStepping(); }

    void scheduleOnce(Node* target, std::function<void()> fn, double delay, bool paused) override;
    void schedule(Node* target, std::function<void()> fn, double interval, bool paused) override;
    void unscheduleAll(Node* target) override;
    void pause(Node* target) override;
    void resume(Node* target) override;
    // Frame-update callbacks (particle systems), run after the timers.
    void scheduleUpdate(Node* target, std::function<void(double)> fn) override;
    void unscheduleUpdate(Node* target) override;
    // Steps actions first, then timers, then update callbacks.
    void update(double dt);
    ActionManager& actions() { return actions_; }

private:
    struct Timer {
        // Not a reference: a waiting timer does not keep its node alive.
        Node* target;
        std::function<void()> fn;
        double interval;
        double elapsed = 0;
        bool once;
        bool paused;
        bool dead = false;
    };
    // It has no paused flag, unlike Timer, so pausing a node has nothing to set here.
    struct Updater {
        Node* target;
        std::function<void(double)> fn;
        bool dead = false;
    };
    // Held by pointer so that a callback scheduling another timer can grow the list without moving
    // the Timer whose function is running.
    std::vector<std::unique_ptr<Timer>> timers_;
    std::vector<std::unique_ptr<Updater>> updaters_;
    // Declared last and so destroyed first: its references on nodes are released while both lists
    // above still exist.
    ActionManager actions_;
};

}  // namespace eng
