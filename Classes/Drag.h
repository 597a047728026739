#pragma once
// The game's one way of dragging: an object picked up by a touch that begins in its box while its
// step is open, carried by the finger, placed at its first overlap with the target, and put back
// at its rest position when let go short of it.
#include <functional>
#include <optional>

#include "engine/Engine.h"

class Drag {
public:
    // How the object follows the finger.
    enum Follow {
        Centre,    // its position is the finger's point plus `offset` (0: centre under the finger)
        Movement,  // it moves by the touch's movement since the last event
    };

    struct Def {
        eng::Node* node = nullptr;                  // what is dragged
        eng::Node* target = nullptr;                // its box is the drop target (see `overlaps`)
        bool* dragging = nullptr;                   // the scene's own flags, kept by the scene
        bool* placed = nullptr;
        std::function<bool()> open;                 // the step is open (empty: always)
        Follow follow = Centre;
        eng::Vec2 offset;
        const char* click = "CowSoundParticels/click.mp3";  // played at pick-up; null: silent
        std::optional<eng::Vec2> rest;              // where a let-go returns; default: where it stood
        std::optional<eng::Vec2> snapTo;            // where the first overlap puts it; default: stays
        bool returnOnRelease = true;                // false: it stays picked until it lands
        // Replaces the box test against `target`; both boxes as the engine reports them.
        std::function<bool()> overlaps;
        std::function<void()> onPicked;             // after the flag is set and the click played
        std::function<void()> onPlaced;             // after the placed flag is set and any snap
    };

    Drag() = default;
    explicit Drag(Def def);

    // Touch began at `p` (canvas points): picks the object up when `p` is in its box, it is not
    // placed and its step is open. Returns whether it was picked up.
    bool began(eng::Vec2 p);
    // Touch moved to `p` from `previous`: while dragged and not placed, carries the object and
    // tests the overlap. Returns whether it was placed by this move.
    bool moved(eng::Vec2 p, eng::Vec2 previous);
    // Touch ended: an object dragged but not placed is let go and returns to its rest.
    void ended();

    bool isDragging() const { return def_.dragging && *def_.dragging; }
    bool isPlaced() const { return def_.placed && *def_.placed; }
    eng::Vec2 rest() const { return rest_; }
    eng::Node* node() const { return def_.node; }

private:
    bool overlapsTarget() const;

    Def def_;
    eng::Vec2 rest_;
};
