#pragma once
// The game's one way of dragging: an object picked up by a touch that begins in its box while its
// step is open, carried by the finger, placed at its first overlap with a target, and put back at
// its rest position when let go short of it. A tool that is never placed (a cloth, a brush) has no
// target and works through `onMove` instead: it scrubs whatever it passes over.
#include <functional>
#include <optional>
#include <vector>

#include "engine/Engine.h"

class Drag {
public:
    // How the object follows the finger.
    enum Follow {
        Centre,    // its position is the finger's point plus `offset` (0: centre under the finger)
        Movement,  // it moves by the touch's movement since the last event
    };

    // What a let-go does to an object that is not placed.
    enum Release {
        Return,  // the drag ends and the object goes back to its rest
        Drop,    // the drag ends and the object lies where it was let go
        Stay,    // it stays picked: the next move of any touch carries it on
    };

    // One place the object can land; targets are tried in their order, the first overlap wins.
    struct Target {
        eng::Node* node = nullptr;        // its box, as the engine reports it, is the drop zone
        std::function<bool()> free;       // it takes the object now (empty: always)
        std::optional<eng::Vec2> snapTo;  // where landing here puts the object; default: stays
        std::function<void()> onPlaced;   // after the placed flag is set and any snap
    };

    struct Def {
        eng::Node* node = nullptr;                  // what is dragged
        // Where a touch picks it up: this node's box (null: the dragged node's own); a small one
        // takes a finger's touch around its centre.
        eng::Node* grip = nullptr;
        eng::Node* target = nullptr;                // its box is the drop target (see `overlaps`)
        // The scene's own flags, kept by the scene; null: the drag keeps its own.
        bool* dragging = nullptr;
        bool* placed = nullptr;
        std::function<bool()> open;                 // the step is open (empty: always)
        Follow follow = Centre;
        eng::Vec2 offset;
        const char* click = "CowSoundParticels/click.mp3";  // played at pick-up; null: silent
        std::optional<eng::Vec2> rest;              // where a let-go returns; default: where it stood
        std::optional<eng::Vec2> snapTo;            // where the first overlap puts it; default: stays
        Release release = Return;
        // Replaces the box test against `target`; both boxes as the engine reports them.
        std::function<bool()> overlaps;
        std::function<void()> onPicked;             // after the flag is set and the click played
        // Every carrying move, after the object has followed and before the targets are tried: a
        // tool scrubs here. `p` is the finger's point.
        std::function<void(eng::Vec2 p)> onMove;
        std::function<void()> onPlaced;             // after the placed flag is set and any snap
        // After a let-go of an object that is not placed, once it is back at rest (or dropped).
        std::function<void()> onReleased;
        // Further targets, tried after `target`.
        std::vector<Target> targets;
    };

    Drag() = default;
    explicit Drag(Def def);

    // Touch began at `p` (canvas points): picks the object up when `p` is on its grip (see
    // SceneFrameBase::hits), it is not placed and its step is open. Returns whether it was picked up.
    bool began(eng::Vec2 p);
    // Touch moved to `p` from `previous`: while dragged and not placed, carries the object and
    // tests the targets. Returns whether it was placed by this move.
    bool moved(eng::Vec2 p, eng::Vec2 previous);
    // Touch ended (or was cancelled): an object dragged but not placed is let go.
    void ended();

    bool isDragging() const { return def_.dragging ? *def_.dragging : ownDragging_; }
    bool isPlaced() const { return def_.placed ? *def_.placed : ownPlaced_; }
    eng::Vec2 rest() const { return rest_; }
    eng::Node* node() const { return def_.node; }

private:
    bool& dragging() { return def_.dragging ? *def_.dragging : ownDragging_; }
    bool& placed() { return def_.placed ? *def_.placed : ownPlaced_; }

    Def def_;
    eng::Vec2 rest_;
    bool ownDragging_ = false, ownPlaced_ = false;
};
