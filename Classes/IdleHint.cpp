#include "IdleHint.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Renderer.h"
#include "engine/TextureCache.h"

using namespace eng;

bool IdleHint::enabled = true;

ActionPtr hint::pulse(float to, float back) { return repeatForever(sequence(scaleTo(1, to), scaleTo(1, back))); }

namespace {

// The ring: a light band between two dark edges, soft at both rims, around the awaited node's box
// with a margin; one of its colours shows on any background, drawn with ordinary blending. In
// canvas points, whatever the node's scale.
constexpr float kMargin = 6;     // between the box and the ring
constexpr float kBand = 14;      // the ring's width
constexpr float kCorner = 22;    // the rounding of its inner edge

// The ring's pixels for a box of w x h points: (w + 2 (kMargin + kBand)) on a side.
std::vector<uint8_t> ringPixels(int w, int h, int& pw, int& ph) {
    const float out = kMargin + kBand;
    pw = int(std::ceil(w + 2 * out));
    ph = int(std::ceil(h + 2 * out));
    std::vector<uint8_t> px(size_t(pw) * ph * 4);
    auto smooth = [](float a, float b, float x) {
        float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
        return t * t * (3 - 2 * t);
    };
    const float hx = w / 2.0f + kMargin, hy = h / 2.0f + kMargin;
    const float r = std::min({kCorner, hx, hy});
    for (int y = 0; y < ph; ++y)
        for (int x = 0; x < pw; ++x) {
            // Distance outwards from the rounded rectangle the band starts at.
            float qx = std::abs(x + 0.5f - pw / 2.0f) - (hx - r), qy = std::abs(y + 0.5f - ph / 2.0f) - (hy - r);
            float d = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
            float cover = smooth(-0.5f, 1.5f, d) * (1 - smooth(kBand - 2, kBand, d));
            float light = smooth(3, 4.5f, d) * (1 - smooth(kBand - 4.5f, kBand - 3, d));
            uint8_t* p = &px[(size_t(y) * pw + x) * 4];
            p[0] = uint8_t(70 + light * (255 - 70));
            p[1] = uint8_t(40 + light * (244 - 40));
            p[2] = uint8_t(15 + light * (190 - 15));
            p[3] = uint8_t(cover * 235);
        }
    return px;
}

// One ring texture for each size of box, kept by the cache like any picture.
Texture2D* ringTexture(int w, int h) {
    const std::string key = "<hint ring " + std::to_string(w) + "x" + std::to_string(h) + ">";
    if (Texture2D* t = TextureCache::get().getTextureForKey(key)) return t;
    int pw = 0, ph = 0;
    std::vector<uint8_t> px = ringPixels(w, h, pw, ph);
    Texture2D* t = Texture2D::createWithPixels(px.data(), pw, ph, key);
    TextureCache::get().addTexture(key, t);
    return t;
}

// The hint on one awaited node, hung on it as its last child: it draws the ring around the node and
// then the node's picture and children once more over the still ones, both grown about the node's
// middle by this node's own scale, which its action swings between 1 and kBreath. The copy never
// draws smaller than the picture, so the still one never shows beside it.
class Mark : public Node {
public:
    static constexpr float kBreath = 1.08f;

    static Mark* create(Node* on) {
        auto* m = new Mark();
        m->autorelease();
        m->setName("hint");
        Size s = on->getContentSize();
        // The node's size on the canvas: the ring is made at that size and drawn unscaled there.
        Affine w = on->nodeToWorldTransform();
        const float sx = std::max(std::hypot(w.a, w.b), 0.01f), sy = std::max(std::hypot(w.c, w.d), 0.01f);
        m->ring_ = Sprite::createWithTexture(
            ringTexture(int(std::lround(s.width * sx)), int(std::lround(s.height * sy))));
        m->ring_->setName("hintRing");
        m->ring_->setPosition(s.width / 2, s.height / 2);
        m->ring_->setScale(1 / sx, 1 / sy);
        m->addChild(m->ring_);
        m->runAction(repeatForever(sequence(scaleTo(0.6, kBreath), scaleTo(0.6, 1))));
        return m;
    }

    void visit(Renderer& r, const Affine& nodeWorld) override {
        Node* on = getParent();
        if (!isVisible() || !on) return;
        Size s = on->getContentSize();
        const float k = getScale();
        Affine grown = nodeWorld.then(Affine{k, 0, 0, k, s.width / 2 * (1 - k), s.height / 2 * (1 - k)});
        ring_->visit(r, grown);
        // The node's own drawing order, without the hint and without particles (they live in the
        // world, not on the picture).
        const auto& kids = on->getChildren();
        auto copy = [&](Node* c) {
            if (c != this && std::string_view(c->kind()) != "particles") c->visit(r, grown);
        };
        size_t i = 0;
        for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) copy(kids[i]);
        on->draw(r, grown);
        for (; i < kids.size(); ++i) copy(kids[i]);
    }

private:
    Mark() = default;
    Sprite* ring_ = nullptr;  // owned by this node
};

}  // namespace

void IdleHint::update(const std::vector<Node*>& waitingFor) {
    Director* d = Director::getInstance();
    const double now = d->getTotalTime();
    // A touch takes the hint away; so does a new step, and either starts the wait again.
    if (d->touchesBegun() != touches_ || waitingFor != waited_) {
        touches_ = d->touchesBegun();
        waited_ = waitingFor;
        quietSince_ = now;
        hide();
    }
    if (enabled && !isShowing() && !waited_.empty() && now - quietSince_ >= kWaitSeconds) show();
}

void IdleHint::show() {
    for (Node* n : waited_) {
        Mark* m = Mark::create(n);
        // Over everything the node draws of its own.
        n->addChild(m, 1 << 20);
        marks_.emplace_back(m);
    }
}

void IdleHint::hide() {
    for (auto& m : marks_) m->removeFromParent();
    marks_.clear();
}
