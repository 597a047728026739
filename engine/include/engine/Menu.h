#pragma once
// Image buttons and the menu that holds them.
#include <functional>
#include <string>

#include "engine/Node.h"

namespace eng {

class Sprite;
class Touch;

class ImageButton : public Node {
public:
    using Handler = std::function<void(Ref* sender)>;
    // A button with a normal and a pressed picture; `handler` gets the button as sender.
    static ImageButton* create(const std::string& normal, const std::string& pressed, Handler handler);
    template <class T>
    static ImageButton* create(const std::string& normal, const std::string& pressed, T* target,
                               void (T::*member)(Ref*)) {
        return create(normal, pressed, [target, member](Ref* s) { (target->*member)(s); });
    }

    // A disabled button takes no touches.
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }
    void selected();
    void unselected();
    void activate();
    Sprite* getNormalImage() const { return normal_; }
    Sprite* getSelectedImage() const { return pressed_; }
    // A round picture takes touches on its disc only (the diameter the larger side of its box), not
    // on its box's corners, which may lie over something else.
    void setRound(bool on) { round_ = on; }
    bool isRound() const { return round_; }
    // Whether a point in the parent's space is on the button: within its box (or disc), grown about
    // its centre to at least `reach` points across.
    bool takes(Vec2 p, float reach = 0) const;

    const char* kind() const override { return "button"; }
    void dumpFields(JsonWriter& out) const override;

private:
    ImageButton() = default;
    Sprite* normal_ = nullptr;
    Sprite* pressed_ = nullptr;
    Handler handler_;
    bool enabled_ = true, selected_ = false, round_ = false;
};

class Menu : public Node {
public:
    static Menu* create();
    ~Menu() override;
    bool init() override;
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    // Touches within a `side` x `side` square (points) around a button's centre count as on it, as
    // long as no button's own box holds them: a small picture takes a finger's touch. 0: the boxes only.
    void setReach(float side) { reach_ = side; }
    float getReach() const { return reach_; }
    // The top-most visible, enabled button under a canvas point (its own box first, then its reach),
    // or null.
    ImageButton* itemForTouch(Vec2 canvasPoint);
    const char* kind() const override { return "menu"; }

    // Touch handling used by the dispatcher: began returns true when the menu takes the touch.
    bool touchBegan(Touch* t);
    void touchMoved(Touch* t);
    void touchEnded(Touch* t);
    void touchCancelled(Touch* t);

private:
    Menu() = default;
    // Shows `b` pressed (null: none), keeping a reference on it while it is held.
    void select(ImageButton* b);
    RefPtr<ImageButton> selected_;
    bool enabled_ = true;
    float reach_ = 0;
};

}  // namespace eng
