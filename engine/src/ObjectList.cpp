#include "engine/ObjectList.h"

#include <algorithm>

namespace eng {

ObjectList* ObjectList::create(size_t capacity) {
    auto* l = new ObjectList();
    l->items_.reserve(capacity);
    l->autorelease();
    return l;
}

ObjectList::~ObjectList() { removeAllObjects(); }

void ObjectList::addObject(Ref* obj) {
    if (obj) items_.emplace_back(obj);
}

// Each removal takes the element out of the list before its reference goes, so that whatever the
// release destroys finds the list already without it.
void ObjectList::removeObject(Ref* obj) {
    auto it = std::find_if(items_.begin(), items_.end(), [obj](auto& r) { return r.get() == obj; });
    if (it == items_.end()) return;
    RefPtr<Ref> gone = std::move(*it);
    items_.erase(it);
}

void ObjectList::removeObjectAtIndex(size_t index) {
    if (index >= items_.size()) return;
    RefPtr<Ref> gone = std::move(items_[index]);
    items_.erase(items_.begin() + long(index));
}

void ObjectList::removeAllObjects() {
    auto now = std::move(items_);
    items_.clear();
}

bool ObjectList::containsObject(Ref* obj) const {
    return std::any_of(items_.begin(), items_.end(), [obj](auto& r) { return r.get() == obj; });
}

}  // namespace eng
