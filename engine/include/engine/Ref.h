#pragma once
// Reference counting and the release pool that is drained once a frame.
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
