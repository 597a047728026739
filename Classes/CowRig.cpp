/*
 * Builds a cow sprite with seven idling parts, and a three-frame walk cycle. makeCow picks a
 * layout by facing and a picture folder by variant, hangs the parts and starts an endless action
 * on each, so the caller has nothing to step. Walking is separate: walkCycle calls three functions
 * in turn and leaves the change of picture to them.
 */
#include "CowRig.h"

#include <string>

using namespace eng;

namespace cowrig {

const char* framePath(int variant, int frame) {
    static const char* const paths[3][3] = {
        {"selection/black cow/1.png", "selection/black cow/2.png", "selection/black cow/3.png"},
        {"selection/brown cow/1.png", "selection/brown cow/2.png", "selection/brown cow/3.png"},
        {"selection/white cow/1.png", "selection/white cow/2.png", "selection/white cow/3.png"},
    };
    // Out-of-range numbers fall back to the black cow and to frame 1, so the lookup stays inside
    // the table: (2, 3) gives brown cow/3.png and (4, 0) gives black cow/1.png.
    int v = variant >= 1 && variant <= 3 ? variant - 1 : 0;
    int f = frame >= 1 && frame <= 3 ? frame - 1 : 0;
    return paths[v][f];
}

const char* partsFolder(int variant) {
    return variant == kBlack ? "selection/common items/black cow/" : "selection/common items/4 brown & white cow/";
}

namespace {

// One row of a rig layout.
struct PartRow {
    Vec2 pos, anchor;
    int z;
};

struct Layout {
    // Places are in the cow's space, except tailHairs, which makeCow hangs on the tail and so
    // places in the tail's space.
    PartRow rightEar, leftEar, tail, tailHairs, nose, leftLens, rightLens;
    float tailHairsSwing;  // the tuft swings to this angle and back to 10
};

constexpr Layout kStandard{
    {{143.80292f, 370.5f}, {0, 1}, 9},       {{55.91562f, 380.5f}, {1, 1}, -9},
    {{351.69025f, 324.5f}, {0, 1}, -9},      {{28.87326f, -3.499985f}, {0, 0}, 9},
    {{82.957825f, 226.5f}, {0.5f, 0.5f}, 9}, {{47.46489f, 314.5f}, {0.5f, 0.5f}, 9},
    {{126.90144f, 312.5f}, {0.5f, 0.5f}, 9}, 40,
};

// Flipping a picture doesn't move its place or anchor, so the mirrored cow has its own numbers.
// They are not an exact reflection (the left ear is 380.5 high above, 378.5 here), so a change to
// one table needs its own fitting in the other.
constexpr Layout kMirrored{
    {{262.1128f, 370.5f}, {1, 1}, 9},        {{356.7607f, 378.5f}, {0, 1}, -9},
    {{47.464966f, 306.5f}, {1, 1}, -9},      {{42.39435f, -5.499969f}, {1, 0}, 9},
    {{324.64783f, 226.5f}, {0.5f, 0.5f}, 9}, {{279.01416f, 314.5f}, {0.5f, 0.5f}, 9},
    {{358.45078f, 314.5f}, {0.5f, 0.5f}, 9}, -40,
};

Sprite* part(Node* parent, const std::string& path, const PartRow& row, bool mirrored) {
    Sprite* s = Sprite::create(path);
    s->setAnchorPoint(row.anchor);
    s->setPosition(row.pos);
    s->setFlippedX(mirrored);
    parent->addChild(s, row.z);
    return s;
}

ActionPtr swing(float angle, double wait) {
    // One round lasts 1 s plus the wait, which is spent at -angle: the ears, with waits of 10 and
    // 8, repeat every 11 and 9 s and so drift out of step.
    return repeatForever(sequence(rotateTo(0.5, angle), rotateTo(0.5, -angle), delay(wait)));
}

// Left 3, up 3 (or 4 when mirrored), right 3, home; each move 0.5 s then 2 s of rest.
ActionPtr glance(Vec2 at, float up) {
    return repeatForever(sequence(moveTo(0.5, {at.x - 3, at.y}), delay(2), moveTo(0.5, {at.x, at.y + up}), delay(2),
                                  moveTo(0.5, {at.x + 3, at.y}), delay(2), moveTo(0.5, at), delay(2)));
}

}  // namespace

// The cow comes back without a parent, so the caller must add it to a scene. The pointers in p are
// overwritten with the new parts.
Sprite* makeCow(int variant, bool mirrored, Parts& p, const char* picture) {
    const Layout& L = mirrored ? kMirrored : kStandard;
    std::string folder = partsFolder(variant);
    Sprite* cow = Sprite::create(picture ? picture : framePath(variant, 1));
    cow->setFlippedX(mirrored);

    p.rightEar = part(cow, folder + "right-ear.png", L.rightEar, mirrored);
    p.rightEar->runAction(swing(2, 10));
    p.leftEar = part(cow, folder + "left-ear.png", L.leftEar, mirrored);
    p.leftEar->runAction(swing(2, 8));
    p.tail = part(cow, folder + "tail.png", L.tail, mirrored);
    p.tail->runAction(swing(4, 5));
    p.tailHairs = part(p.tail, folder + "tail-hairs.png", L.tailHairs, mirrored);
    p.tailHairs->runAction(repeatForever(sequence(rotateTo(0.5, L.tailHairsSwing), rotateTo(0.5, 10), delay(1))));
    p.nose = part(cow, folder + "nose.png", L.nose, mirrored);
    p.nose->runAction(repeatForever(sequence(scaleTo(0.8, 1.05f), scaleTo(0.8, 1), delay(2))));
    p.leftLens = part(cow, "selection/common items/lense 4 all cows/l.png", L.leftLens, mirrored);
    p.leftLens->runAction(glance(L.leftLens.pos, mirrored ? 4 : 3));
    p.rightLens = part(cow, "selection/common items/lense 4 all cows/r.png", L.rightLens, mirrored);
    p.rightLens->runAction(glance(L.rightLens.pos, mirrored ? 4 : 3));
    return cow;
}

ActionPtr walkCycle(std::function<void()> f1, std::function<void()> f2, std::function<void()> f3) {
    // The first function is called at once, and a round takes 0.9 s.
    return repeatForever(sequence(call(std::move(f1)), delay(0.3), call(std::move(f2)), delay(0.3),
                                  call(std::move(f3)), delay(0.3)));
}

}  // namespace cowrig
