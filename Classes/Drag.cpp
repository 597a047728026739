#include "Drag.h"

#include <cassert>

using namespace eng;

Drag::Drag(Def def) : def_(std::move(def)) {
    assert(def_.node && def_.dragging && def_.placed);
    rest_ = def_.rest ? *def_.rest : def_.node->getPosition();
}

bool Drag::began(Vec2 p) {
    if (!def_.node || *def_.placed) return false;
    if (!def_.node->getBoundingBox().containsPoint(p)) return false;
    if (def_.open && !def_.open()) return false;
    if (def_.click) AudioEngine::get().playEffect(def_.click);
    *def_.dragging = true;
    if (def_.onPicked) def_.onPicked();
    return true;
}

bool Drag::moved(Vec2 p, Vec2 previous) {
    if (!def_.node || !*def_.dragging || *def_.placed) return false;
    if (def_.follow == Movement)
        def_.node->setPosition(def_.node->getPosition() + (p - previous));
    else
        def_.node->setPosition(p + def_.offset);
    if (!overlapsTarget()) return false;
    *def_.placed = true;
    if (def_.snapTo) def_.node->setPosition(*def_.snapTo);
    if (def_.onPlaced) def_.onPlaced();
    return true;
}

void Drag::ended() {
    if (!def_.node || !def_.returnOnRelease || !*def_.dragging || *def_.placed) return;
    *def_.dragging = false;
    def_.node->setPosition(rest_);
}

bool Drag::overlapsTarget() const {
    if (def_.overlaps) return def_.overlaps();
    return def_.target && def_.node->getBoundingBox().intersectsRect(def_.target->getBoundingBox());
}
