/*
 * Advances everything timed once per Scheduler::update, in a fixed order: actions, then timers,
 * then per-frame updaters. Callbacks may add or remove work while these loops run, so each loop
 * takes its length beforehand and removal only marks or empties an element; the erasing waits
 * until the loop is over. Elements sit behind unique_ptr, which keeps the pointer a loop holds
 * valid when the vector grows.
 */
#include "engine/Scheduler.h"

#include <algorithm>

#include "engine/Node.h"

namespace eng {

namespace {
// Absorbs rounding in summed frame times: ten steps of 0.1 add up to just under 1.0 and would
// otherwise fire a one-second timer a frame late.
constexpr double kEpsilon = 1e-9;
}  // namespace

ActionManager::~ActionManager() = default;

// Dead entries are passed over, so a target cleared during an update gets a fresh entry from add,
// beyond the range being stepped.
ActionManager::Entry* ActionManager::find(const Node* target) const {
    for (auto& e : entries_)
        if (!e->dead && e->target.get() == target) return e.get();
    return nullptr;
}

// The paused argument counts only when the target has no live entry yet; otherwise the new action
// follows the entry's present state.
void ActionManager::add(ActionPtr a, Node* target, bool paused) {
    Entry* e = find(target);
    if (!e) {
        entries_.push_back(std::make_unique<Entry>());
        e = entries_.back().get();
        e->target.reset(target);  // a node lives while it has actions
        e->paused = paused;
    }
    a->start(target);
    e->actions.push_back(std::move(a));
}

void ActionManager::removeAll(Node* target) {
    Entry* e = find(target);
    if (!e) return;
    // An action may be removing itself from inside its own step, so it is parked in graveyard_
    // rather than destroyed under its caller.
    for (auto& a : e->actions)
        if (a) {
            if (a.get() == stepping_) stoppedWhileStepping_ = true;
            graveyard_.push_back(std::move(a));
        }
    e->actions.clear();
    e->dead = true;
    if (!updating_) compact();
}

void ActionManager::remove(Action* act) {
    for (auto& e : entries_) {
        if (e->dead) continue;
        for (auto& a : e->actions)
            if (a.get() == act) {
                if (act == stepping_) stoppedWhileStepping_ = true;
                // Moving out leaves a null slot, so the indices of a running update do not shift;
                // compact erases it.
                graveyard_.push_back(std::move(a));
                if (!updating_) compact();
                return;
            }
    }
}

void ActionManager::removeByTag(int tag, Node* target) {
    Entry* e = find(target);
    if (!e) return;
    for (auto& a : e->actions)
        if (a && a->getTag() == tag) {
            remove(a.get());
            return;
        }
}

size_t ActionManager::count(const Node* target) const {
    Entry* e = find(target);
    if (!e) return 0;
    return size_t(std::count_if(e->actions.begin(), e->actions.end(), [](auto& a) { return a != nullptr; }));
}

void ActionManager::pause(Node* target) {
    if (Entry* e = find(target)) e->paused = true;
}

void ActionManager::resume(Node* target) {
    if (Entry* e = find(target)) e->paused = false;
}

void ActionManager::update(double dt) {
    updating_ = true;
    // Only what existed when the frame began is stepped; actions added meanwhile start next frame.
    size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        Entry* e = entries_[i].get();
        if (e->dead || e->paused) continue;
        size_t m = e->actions.size();
        for (size_t j = 0; j < m && !e->dead; ++j) {
            Action* a = e->actions[j].get();
            if (!a) continue;
            stepping_ = a;
            stoppedWhileStepping_ = false;
            double left = a->step(dt);
            bool stopped = stoppedWhileStepping_;
            stepping_ = nullptr;
            stoppedWhileStepping_ = false;
            // A result of zero or more means finished, a negative one still running. The size is
            // checked before indexing because the step may have cleared the list.
            if (!stopped && left >= 0 && !e->dead && j < e->actions.size() && e->actions[j].get() == a)
                graveyard_.push_back(std::move(e->actions[j]));
        }
    }
    updating_ = false;
    compact();
}

void ActionManager::compact() {
    // Releasing may destroy nodes, whose destructors come back here; their handles go last.
    std::vector<RefPtr<Node>> released;
    for (auto& e : entries_) {
        std::erase_if(e->actions, [](auto& a) { return a == nullptr; });
        if (e->actions.empty()) e->dead = true;
        // Taken out before the entries are erased: a node's destructor that calls back then finds
        // entries_ already settled, and the actions in graveyard_ go while these targets still
        // live.
        if (e->dead) released.push_back(std::move(e->target));
    }
    std::erase_if(entries_, [](auto& e) { return e->dead; });
    graveyard_.clear();
    released.clear();
}

// A timer scheduled by an action is already stepped in that same update, since timers run after
// actions; one scheduled by a timer waits for the next.
void Scheduler::scheduleOnce(Node* target, std::function<void()> fn, double delay, bool paused) {
    timers_.push_back(std::make_unique<Timer>(Timer{target, std::move(fn), delay, 0, true, paused}));
}

void Scheduler::schedule(Node* target, std::function<void()> fn, double interval, bool paused) {
    timers_.push_back(std::make_unique<Timer>(Timer{target, std::move(fn), interval, 0, false, paused}));
}

void Scheduler::unscheduleAll(Node* target) {
    for (auto& t : timers_)
        if (t->target == target) t->dead = true;
}

// Updaters have no paused state and keep being called.
void Scheduler::pause(Node* target) {
    for (auto& t : timers_)
        if (t->target == target) t->paused = true;
    actions_.pause(target);
}

void Scheduler::resume(Node* target) {
    for (auto& t : timers_)
        if (t->target == target) t->paused = false;
    actions_.resume(target);
}

void Scheduler::scheduleUpdate(Node* target, std::function<void(double)> fn) {
    updaters_.push_back(std::make_unique<Updater>(Updater{target, std::move(fn)}));
}

void Scheduler::unscheduleUpdate(Node* target) {
    for (auto& u : updaters_)
        if (u->target == target) u->dead = true;
}

void Scheduler::update(double dt) {
    actions_.update(dt);
    size_t n = timers_.size();
    for (size_t i = 0; i < n; ++i) {
        Timer* t = timers_[i].get();
        if (t->dead || t->paused) continue;
        t->elapsed += dt;
        if (t->elapsed + kEpsilon < t->interval) continue;
        if (t->once) {
            t->dead = true;
        } else {
            // At most once a frame: a short interval fires every frame, not several times in one.
            t->elapsed -= t->interval;
            // With an interval of 0.1, a frame of 0.13 carries 0.03 over, while a frame of 0.25
            // leaves 0.15, still due, and is cut to 0.
            if (t->elapsed + kEpsilon >= t->interval) t->elapsed = 0;
        }
        // Timers are only marked dead while the loop runs, so this one stays valid during its call.
        t->fn();
    }
    std::erase_if(timers_, [](auto& t) { return t->dead; });
    size_t m = updaters_.size();
    for (size_t i = 0; i < m; ++i) {
        Updater* u = updaters_[i].get();
        if (!u->dead) u->fn(dt);
    }
    std::erase_if(updaters_, [](auto& u) { return u->dead; });
}

}  // namespace eng
