#pragma once
// Reference-counted list of objects: the list holds one reference on every element.
#include <cstddef>
#include <vector>

#include "engine/Ref.h"

namespace eng {

class ObjectList : public Ref {
public:
    // An empty list with room for `capacity` elements.
    static ObjectList* create(size_t capacity = 0);
    ~ObjectList() override;
    void addObject(Ref* obj);
    size_t count() const { return items_.size(); }
    // Element at `index`, or null when out of range.
    Ref* objectAtIndex(size_t index) const { return index < items_.size() ? items_[index].get() : nullptr; }
    template <class T>
    T* at(size_t index) const { return static_cast<T*>(objectAtIndex(index)); }
    // Removes the first occurrence of `obj`.
    void removeObject(Ref* obj);
    void removeObjectAtIndex(size_t index);
    void removeAllObjects();
    bool containsObject(Ref* obj) const;
    size_t capacity() const { return items_.capacity(); }

private:
    ObjectList() = default;
    std::vector<RefPtr<Ref>> items_;
};

}  // namespace eng
