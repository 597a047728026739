/*
 * Keeps scene factories by name in one process-wide list, in order of first registration. Lookups
 * scan the list linearly, and an unknown name yields null.
 */
#include "engine/SceneRegistry.h"

namespace eng {

SceneRegistry& SceneRegistry::get() {
    static SceneRegistry r;
    return r;
}

void SceneRegistry::add(const std::string& name, Factory f) {
    for (auto& e : entries_)
        if (e.first == name) {
            // Replaced in place, so a name stays unique and keeps its position in names().
            e.second = std::move(f);
            return;
        }
    entries_.emplace_back(name, std::move(f));
}

Scene* SceneRegistry::create(const std::string& name) const {
    for (auto& e : entries_)
        if (e.first == name) return e.second();
    return nullptr;
}

bool SceneRegistry::has(const std::string& name) const {
    for (auto& e : entries_)
        if (e.first == name) return true;
    return false;
}

std::vector<std::string> SceneRegistry::names() const {
    std::vector<std::string> n;
    for (auto& e : entries_) n.push_back(e.first);
    return n;
}

}  // namespace eng
