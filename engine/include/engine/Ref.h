#pragma once
// Reference counting and the release pool that is drained once a frame.
#include <cstddef>
#include <utility>
#include <vector>

namespace eng {

// Base of everything the scene graph owns. Starts with one reference held by whoever created it.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    // Takes one more reference.
    void retain();
    // Gives up one reference; the object is destroyed when none remain.
    void release();
    // Hands the creator's reference to the release pool, which gives it up at the end of the frame.
    Ref* autorelease();
    // Number of references held now.
    int getReferenceCount() const { return refs_; }

protected:
    Ref() = default;

private:
    int refs_ = 1;
};

// One reference on a retained engine object, given up when the handle goes or is reset: what
// holds a scene, a texture or a node beyond the scene graph keeps it in one of these instead of
// pairing retain and release by hand. A null handle holds nothing.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    // Takes a new reference on `p` (the creator's, if any, stays where it was).
    explicit RefPtr(T* p) : p_(p) {
        if (p_) p_->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U>
    RefPtr(RefPtr<U>&& o) noexcept : p_(o.leak()) {}
    ~RefPtr() {
        if (p_) p_->release();
    }
    // The new reference is taken before the old one goes, so holding again what is held is safe.
    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    // Takes over the one reference the caller holds on `p` (e.g. a fresh `new`) without another.
    static RefPtr adopt(T* p) {
        RefPtr r;
        r.p_ = p;
        return r;
    }
    void reset(T* p = nullptr) { *this = RefPtr(p); }
    // Hands the reference to the caller, who must give it up; the handle is left null.
    T* leak() { return std::exchange(p_, nullptr); }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    friend bool operator==(const RefPtr& a, const T* b) { return a.p_ == b; }

private:
    T* p_ = nullptr;
};

// Objects handed over with autorelease(); drained by the director after every frame.
class ReleasePool {
public:
    static ReleasePool& get();
    void add(Ref* r) { pending_.push_back(r); }
    // Releases everything added so far (objects added while draining wait for the next drain).
    void drain();
    bool contains(const Ref* r) const;

private:
    std::vector<Ref*> pending_;
};

}  // namespace eng
