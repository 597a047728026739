/*
 * Turns a touch into a press of an image button. The menu finds the button under the finger with
 * itemForTouch, holds it in its selected_ while the finger moves, and activates it if the touch
 * ends on it. The held button changes only through select, which keeps the pressed picture in step
 * with it. Buttons are children of the menu and are tested in its coordinates.
 */
#include "engine/Menu.h"

#include <algorithm>
#include <cmath>

#include "Json.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"

namespace eng {

ImageButton* ImageButton::create(const std::string& normal, const std::string& pressed, Handler handler) {
    auto* b = new ImageButton();
    b->normal_ = Sprite::create(normal);
    b->pressed_ = Sprite::create(pressed);
    b->handler_ = std::move(handler);
    // The normal picture alone sets the size, and with it the touch area.
    b->setContentSize(b->normal_->getContentSize());
    b->normal_->setAnchorPoint({0, 0});
    b->pressed_->setAnchorPoint({0, 0});
    b->pressed_->setVisible(false);
    b->addChild(b->normal_);
    b->addChild(b->pressed_);
    b->autorelease();
    return b;
}

void ImageButton::selected() {
    selected_ = true;
    normal_->setVisible(false);
    pressed_->setVisible(true);
}

void ImageButton::unselected() {
    selected_ = false;
    normal_->setVisible(true);
    pressed_->setVisible(false);
}

void ImageButton::activate() {
    if (enabled_ && handler_) {
        RefPtr<ImageButton> self(this);  // the handler may replace the scene that holds this button
        // Called through a copy, so the function lives on if handler_ is replaced while it runs.
        auto h = handler_;
        h(this);
    }
}

// reach is the least width and height of the touch area. A 40 by 30 box with reach 60 takes points
// up to 30 from its centre on each axis; a round one takes a circle of radius max(20, 15, 30) =
// 30.
bool ImageButton::takes(Vec2 p, float reach) const {
    Rect box = getBoundingBox();
    if (!round_ && reach <= box.size.width && reach <= box.size.height) return box.containsPoint(p);
    Vec2 c(box.getMidX(), box.getMidY());
    Vec2 d = p - c;
    if (round_) {
        float r = std::max({box.size.width / 2, box.size.height / 2, reach / 2});
        return d.x * d.x + d.y * d.y <= r * r;
    }
    return std::abs(d.x) <= std::max(box.size.width, reach) / 2 &&
           std::abs(d.y) <= std::max(box.size.height, reach) / 2;
}

void ImageButton::dumpFields(JsonWriter& out) const {
    out.str("pic", normal_ ? normal_->getPicturePath() : std::string());
    out.boolean("enabled", enabled_);
}

Menu* Menu::create() {
    auto* m = new Menu();
    m->init();
    m->autorelease();
    return m;
}

bool Menu::init() {
    anchor_ = {0, 0};
    return true;
}

// Searches from the last child to the first, so the button drawn on top wins, and tries exact hits
// before the widened areas. Returns null if nothing fits.
ImageButton* Menu::itemForTouch(Vec2 p) {
    Vec2 local = convertToNodeSpace(p);
    auto& kids = getChildren();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        auto* b = dynamic_cast<ImageButton*>(*it);
        if (b && b->isVisible() && b->isEnabled() && b->takes(local)) return b;
    }
    if (reach_ <= 0) return nullptr;
    // A reach never takes a touch from a neighbour's own picture, even a disabled one's: that
    // picture is what the player meant.
    for (Node* n : kids) {
        auto* b = dynamic_cast<ImageButton*>(n);
        if (b && b->isVisible() && b->takes(local)) return nullptr;
    }
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        auto* b = dynamic_cast<ImageButton*>(*it);
        if (b && b->isVisible() && b->isEnabled() && b->takes(local, reach_)) return b;
    }
    return nullptr;
}

Menu::~Menu() { select(nullptr); }

void Menu::select(ImageButton* b) {
    if (selected_ == b) return;
    // A held button stays valid even if it is taken out of the menu.
    RefPtr<ImageButton> next(b);
    if (selected_) selected_->unselected();
    selected_ = std::move(next);
    if (selected_) selected_->selected();
}

bool Menu::touchBegan(Touch* t) {
    // While a button is held, a second touch is refused.
    if (!enabled_ || !isVisible() || selected_) return false;
    for (Node* n = getParent(); n; n = n->getParent())
        if (!n->isVisible()) return false;
    select(itemForTouch(t->getLocation()));
    return bool(selected_);
}

void Menu::touchMoved(Touch* t) { select(itemForTouch(t->getLocation())); }

void Menu::touchEnded(Touch* t) {
    RefPtr<ImageButton> b = selected_;
    if (!b) return;
    // The button is let go before its handler runs, and no member of the menu is used after
    // activate, because the handler may destroy the menu.
    select(nullptr);
    if (itemForTouch(t->getLocation()) == b.get()) b->activate();
}

void Menu::touchCancelled(Touch*) { select(nullptr); }

}  // namespace eng
