#include "PressLine.h"

#include "Switches.h"

using namespace eng;

namespace {
const char* const kClick = "CowSoundParticels/click.mp3";

int itemOf(int count) { return count >= 1 && count <= 3 ? count - 1 : -1; }
}  // namespace

PressLine::PressLine(Sprite* idle, Sprite* down, ImageButton* start, ImageButton* stop, Sprite* hand,
                     Conveyor* line, Vec2 under, double rideTime)
    : idle_(idle), down_(down), start_(start), stop_(stop), hand_(hand), line_(line), under_(under),
      rideTime_(rideTime) {}

int PressLine::started(int& count) {
    AudioEngine::get().playEffect(kClick);
    ++count;
    start_->setEnabled(false);
    stop_->setEnabled(true);
    return itemOf(count);
}

void PressLine::pressDown() {
    switches::showStop(start_, stop_);
    idle_->setVisible(false);
    down_->setVisible(true);
}

int PressLine::stopped(int count) {
    AudioEngine::get().playEffect(kClick);
    hand_->setVisible(false);
    stop_->setEnabled(false);
    return itemOf(count);
}

void PressLine::lift() {
    down_->setVisible(false);
    idle_->setVisible(true);
    switches::showStart(start_, stop_);
}

void PressLine::sendOn(Sprite* item, Vec2 leave, double leaveTime, Sprite* next, ActionPtr then) {
    item->runAction(moveTo(leaveTime, leave));
    next->runAction(sequence(moveTo(rideTime_, under_), std::move(then)));
}

void PressLine::finish(Sprite* item, Vec2 leave, double leaveTime) {
    stop_->setEnabled(false);
    item->runAction(moveTo(leaveTime, leave));
}

void PressLine::arrived(bool& flag) {
    flag = true;
    hand_->setVisible(true);
    line_->stop();
    start_->setEnabled(true);
}

Drag::Def PressLine::carry(Sprite* item, Sprite* target, bool* picked, bool* placed, std::function<bool()> open) {
    Drag::Def d;
    d.node = item;
    d.target = target;
    d.dragging = picked;
    d.placed = placed;
    d.open = std::move(open);
    d.click = nullptr;
    d.release = Drag::Stay;
    d.onPicked = [item] { item->stopAllActions(); };
    return d;
}
