#pragma once
// A scene's sprites as one table: each row is a node with its picture, parent, place, look and the
// scene field it fills, built in the table's order (nodes with equal z orders draw in that order).
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "engine/Engine.h"

namespace layout {

// Where a row's node stands in its parent's space: a literal point, the canvas centre, or a point
// whose x is measured from half the canvas width (x = width / 2 + dx).
struct Place {
    enum Kind { At, Centre, FromHalfWidth };
    Kind kind = At;
    eng::Vec2 v;
    constexpr Place(float x, float y) : v(x, y) {}
    constexpr Place(eng::Vec2 p) : v(p) {}
    constexpr Place(Kind k, eng::Vec2 p) : kind(k), v(p) {}
    // The point this stands for on a canvas of `canvas`.
    eng::Vec2 resolve(eng::Size canvas) const;
};
inline constexpr Place kCentre{Place::Centre, eng::Vec2{}};
constexpr Place halfWidth(float dx, float y) { return {Place::FromHalfWidth, {dx, y}}; }

// How a node looks at the start; combine with |.
enum Look : unsigned { Shown = 0, Hidden = 1, FadedOut = 2 };

inline constexpr eng::Vec2 kMiddle{0.5f, 0.5f};

// One node of a scene. A row without a picture is an invisible hit zone of size `box`: a sprite
// with no texture whose texture rectangle gives it that size (it should also be Hidden). A row
// with `make` takes the sprite that makes (a cow with its rig) instead of making one itself, and
// names, places, looks and adds it like any other.
struct Row {
    eng::Sprite** fill;             // the scene's field this row fills; may be null
    const char* name;               // the field's name, shown in the trace's tree dumps
    const char* pic;                // asset path, or null for a hit zone
    eng::Sprite* const* parent;     // null: the layer; else a field an earlier row filled
    Place at;
    int z = 0;
    unsigned look = Shown;
    float scaleX = 1, scaleY = 1;
    float rotation = 0;
    eng::Vec2 anchor = kMiddle;
    eng::Size box = {};
    std::function<eng::Sprite*()> make = {};
};

// Every row's node and the place its row gave it, so that a scene can put a node back where it
// started without writing the point twice.
class Rests {
public:
    void add(const eng::Node* n, eng::Vec2 p) { rests_.emplace_back(n, p); }
    // The row's place of `n` (the origin for a node no row made).
    eng::Vec2 of(const eng::Node* n) const;

private:
    std::vector<std::pair<const eng::Node*, eng::Vec2>> rests_;
};

// Makes every row's sprite in order, adds it to `layer` (or its row's parent) and fills its field.
// Returns the rows' places.
Rests build(eng::Node* layer, eng::Size canvas, std::initializer_list<Row> rows);
// The same, adding to an existing set of places.
void build(eng::Node* layer, eng::Size canvas, std::initializer_list<Row> rows, Rests& into);

}  // namespace layout
