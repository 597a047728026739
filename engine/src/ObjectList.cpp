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
    if (!obj) return;
    obj->retain();
    items_.push_back(obj);
}

void ObjectList::removeObject(Ref* obj) {
    auto it = std::find(items_.begin(), items_.end(), obj);
    if (it == items_.end()) return;
    items_.erase(it);
    obj->release();
}

void ObjectList::removeObjectAtIndex(size_t index) {
    if (index >= items_.size()) return;
    Ref* obj = items_[index];
    items_.erase(items_.begin() + long(index));
    obj->release();
}

void ObjectList::removeAllObjects() {
    auto now = std::move(items_);
    items_.clear();
    for (Ref* r : now) r->release();
}

bool ObjectList::containsObject(Ref* obj) const {
    return std::find(items_.begin(), items_.end(), obj) != items_.end();
}

}  // namespace eng
