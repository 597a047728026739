/*
 * Counts references to heap objects, deleting each when its last one goes, and keeps a pool of
 * releases put off until drain.
 */
#include "engine/Ref.h"

#include <algorithm>

#include "engine/Log.h"

namespace eng {

Ref::~Ref() = default;

void Ref::retain() { ++refs_; }

void Ref::release() {
    logAssert(refs_ > 0, "release of an object without references");
    if (--refs_ == 0) delete this;
}

Ref* Ref::autorelease() {
    ReleasePool::get().add(this);
    return this;
}

ReleasePool& ReleasePool::get() {
    static ReleasePool pool;
    return pool;
}

void ReleasePool::drain() {
    std::vector<Ref*> now;
    // Swapped out first, so an autorelease made during these releases waits for the next drain.
    now.swap(pending_);
    for (Ref* r : now) r->release();
}

bool ReleasePool::contains(const Ref* r) const {
    return std::find(pending_.begin(), pending_.end(), r) != pending_.end();
}

}  // namespace eng
