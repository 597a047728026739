/*
 * Takes one object from pick-up to landing: began sets the dragging flag, moved carries the object
 * and tries the targets in order, and ended lets go of what has not landed. Both flags are reached
 * through references, so they may live in the scene instead of here. Nothing in this class clears
 * the placed flag, so a placed object ignores touches unless its scene resets a flag of its own.
 */
#include "Drag.h"

#include <cassert>

#include "SceneFrame.h"

using namespace eng;

Drag::Drag(Def def) : def_(std::move(def)) {
    assert(def_.node);
    rest_ = def_.rest ? *def_.rest : def_.node->getPosition();
    // The single target first, then the further ones.
    if (def_.target || def_.overlaps) {
        // A custom overlap test gets an entry even without a target node, because moved applies
        // that test only to the entry at index 0.
        Target first;
        first.node = def_.target;
        first.snapTo = def_.snapTo;
        first.onPlaced = std::move(def_.onPlaced);
        def_.targets.insert(def_.targets.begin(), std::move(first));
    }
}

bool Drag::began(Vec2 p) {
    if (!def_.node || placed()) return false;
    if (!SceneFrameBase::hits(def_.grip ? def_.grip : def_.node, p)) return false;
    if (def_.open && !def_.open()) return false;
    if (def_.click) AudioEngine::get().playEffect(def_.click);
    dragging() = true;
    if (def_.onPicked) def_.onPicked();
    return true;
}

bool Drag::moved(Vec2 p, Vec2 previous) {
    if (!def_.node || !dragging() || placed()) return false;
    if (def_.follow == Movement)
        def_.node->setPosition(def_.node->getPosition() + (p - previous));
    else
        def_.node->setPosition(p + def_.offset);
    if (def_.onMove) def_.onMove(p);
    for (size_t i = 0; i < def_.targets.size(); ++i) {
        const Target& t = def_.targets[i];
        bool hit = i == 0 && def_.overlaps
                       ? def_.overlaps()
                       : t.node && def_.node->getBoundingBox().intersectsRect(t.node->getBoundingBox());
        if (!hit || (t.free && !t.free())) continue;
        placed() = true;
        if (t.snapTo) def_.node->setPosition(*t.snapTo);
        if (t.onPlaced) t.onPlaced();
        return true;
    }
    return false;
}

void Drag::ended() {
    if (!def_.node || def_.release == Stay || !dragging() || placed()) return;
    dragging() = false;
    if (def_.release == Return) def_.node->setPosition(rest_);
    if (def_.onReleased) def_.onReleased();
}
