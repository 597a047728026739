#include "IdleHint.h"

using namespace eng;

bool IdleHint::enabled = true;

ActionPtr hint::pulse(float to, float back) { return repeatForever(sequence(scaleTo(1, to), scaleTo(1, back))); }

namespace {

// The picture a hint copies: a sprite's own, or an image button's normal one.
Sprite* pictureOf(Node* n) {
    if (auto* b = dynamic_cast<ImageButton*>(n)) return b->getNormalImage();
    return dynamic_cast<Sprite*>(n);
}

// A warm, see-through copy that swells out of the picture and fades, over and over: the picture
// seems to ripple.
ActionPtr ripple() {
    return repeatForever(sequence(callN([](Node* g) {
                                      g->setScale(1.0f);
                                      g->setOpacity(255);
                                  }),
                                  spawn(scaleTo(1.0, 1.3f), fadeOut(1.0)), delay(0.4)));
}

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
        Sprite* pic = pictureOf(n);
        if (!pic || !pic->getTexture()) continue;
        Sprite* glow = Sprite::createWithTexture(pic->getTexture());
        glow->setName("hint");
        glow->setTextureRect(pic->getTextureRect());
        glow->setContentSize(pic->getContentSize());
        glow->setFlippedX(pic->isFlippedX());
        glow->setFlippedY(pic->isFlippedY());
        glow->setBlendFunc(BlendFunc::additive());
        glow->setColor({255, 236, 140});
        glow->setOpacity(0);
        // In the picture's own space, behind it and centred on it: it grows out from under its
        // edges, and turns, scales, moves and hides with it.
        Size s = n->getContentSize();
        glow->setPosition(s.width / 2, s.height / 2);
        n->addChild(glow, -100);
        glow->runAction(ripple());
        glows_.emplace_back(glow);
    }
}

void IdleHint::hide() {
    for (auto& g : glows_) g->removeFromParent();
    glows_.clear();
}
