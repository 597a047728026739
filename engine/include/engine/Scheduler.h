#pragma once
// Per-frame stepping of actions and scheduled callbacks.
#include <functional>
#include <memory>
#include <vector>

#include "engine/Action.h"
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
    struct Entry {
        RefPtr<Node> target;
        std::vector<ActionPtr> actions;
        bool paused = false;
        bool dead = false;
    };
    Entry* find(const Node* target) const;
    void compact();
    std::vector<std::unique_ptr<Entry>> entries_;
    std::vector<ActionPtr> graveyard_;
    bool updating_ = false;
    Action* stepping_ = nullptr;  // the top-level action being stepped now
    bool stoppedWhileStepping_ = false;
};

class Scheduler {
public:
    void scheduleOnce(Node* target, std::function<void()> fn, double delay, bool paused);
    void schedule(Node* target, std::function<void()> fn, double interval, bool paused);
    void unscheduleAll(Node* target);
    void pause(Node* target);
    void resume(Node* target);
    // Frame-update callbacks (particle systems), run after the timers.
    void scheduleUpdate(Node* target, std::function<void(double)> fn);
    void unscheduleUpdate(Node* target);
    // Steps actions first, then timers, then update callbacks.
    void update(double dt);
    ActionManager& actions() { return actions_; }

private:
    struct Timer {
        Node* target;
        std::function<void()> fn;
        double interval;
        double elapsed = 0;
        bool once;
        bool paused;
        bool dead = false;
    };
    struct Updater {
        Node* target;
        std::function<void(double)> fn;
        bool dead = false;
    };
    std::vector<std::unique_ptr<Timer>> timers_;
    std::vector<std::unique_ptr<Updater>> updaters_;
    ActionManager actions_;
};

}  // namespace eng
