/*
 * Delivers named messages at once to the callbacks registered for them, in the order they were
 * added, and keeps a tally of posts per name.
 */
#include "engine/Notification.h"

#include <algorithm>

#include "engine/Log.h"

namespace eng {

NotificationCenter& NotificationCenter::get() {
    static NotificationCenter c;
    return c;
}

void NotificationCenter::addObserver(const void* owner, const std::string& name, std::function<void(Ref*)> fn) {
    observers_.push_back({owner, name, std::move(fn)});
}

void NotificationCenter::removeAllObservers(const void* owner) {
    // Drops the owner's observers under every name, matching by address alone.
    std::erase_if(observers_, [owner](const Observer& o) { return o.owner == owner; });
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    trace::emit("notification", "\"name\":" + trace::quote(name));
    auto it = std::find_if(counts_.begin(), counts_.end(), [&](auto& p) { return p.first == name; });
    // Counted even when nobody listens, so postedCount reports posts, not deliveries.
    if (it == counts_.end()) counts_.emplace_back(name, 1); else ++it->second;
    // Observers may add or remove observers while being told.
    auto now = observers_;
    // Going through the copy, an observer added during this post first hears the next one.
    for (auto& o : now)
        if (o.name == name) o.fn(object);
}

int NotificationCenter::postedCount(const std::string& name) const {
    for (auto& p : counts_)
        if (p.first == name) return p.second;
    return 0;
}

}  // namespace eng
