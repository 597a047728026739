/*
 * Turns a scene's table of rows into live nodes. For each row, build makes the sprite, dresses it,
 * hangs it on its parent, stores it in the scene's field and records its resolved point in a
 * Rests, which later answers where that node started.
 */
#include "Layout.h"

using namespace eng;

namespace layout {

Vec2 Place::resolve(Size canvas) const {
    switch (kind) {
        case Centre: return {canvas.width / 2, canvas.height / 2};
        case FromHalfWidth: return {canvas.width / 2 + v.x, v.y};
        default: return v;
    }
}

Vec2 Rests::of(const Node* n) const {
    // A linear search in which the first entry wins, so a node added twice keeps its earlier
    // place.
    for (const auto& [node, p] : rests_)
        if (node == n) return p;
    return {};
}

void build(Node* layer, Size canvas, std::initializer_list<Row> rows, Rests& into) {
    for (const Row& r : rows) {
        Sprite* s;
        if (r.make) {
            s = r.make();
        } else if (r.pic) {
            s = Sprite::create(r.pic);
        } else {
            s = Sprite::create();
            s->setTextureRect({0, 0, r.box.width, r.box.height});
        }
        s->setName(r.name);
        s->setAnchorPoint(r.anchor);
        Vec2 p = r.at.resolve(canvas);
        s->setPosition(p);
        s->setScale(r.scaleX, r.scaleY);
        s->setRotation(r.rotation);
        if (r.look & FadedOut) s->runAction(fadeOut(0));
        if (r.look & Hidden) s->setVisible(false);
        // Read only now, so a row may name a field that an earlier row of this table filled.
        Node* parent = r.parent ? static_cast<Node*>(*r.parent) : layer;
        parent->addChild(s, r.z);
        if (r.fill) *r.fill = s;
        into.add(s, p);
    }
}

Rests build(Node* layer, Size canvas, std::initializer_list<Row> rows) {
    Rests rests;
    build(layer, canvas, rows, rests);
    return rests;
}

}  // namespace layout
