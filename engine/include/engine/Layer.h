#pragma once
// Layers take touches and the Back key; a scene is the root the director runs.
#include <vector>

#include "engine/Node.h"
#include "engine/Touch.h"

namespace eng {

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

    // While enabled, the layer receives the touch callbacks below.
    void setTouchEnabled(bool on) { touchEnabled_ = on; }
    bool isTouchEnabled() const { return touchEnabled_; }
    // While enabled, the layer receives onKeyBackClicked.
    void setKeypadEnabled(bool on) { keypadEnabled_ = on; }
    bool isKeypadEnabled() const { return keypadEnabled_; }

    // Multi-touch callbacks: the touches of one event that no menu took, in canvas points.
    virtual void onTouchesBegan(const std::vector<Touch*>&, Event*) {}
    virtual void onTouchesMoved(const std::vector<Touch*>&, Event*) {}
    virtual void onTouchesEnded(const std::vector<Touch*>&, Event*) {}
    virtual void onTouchesCancelled(const std::vector<Touch*>&, Event*) {}
    // The device's Back key.
    virtual void onKeyBackClicked() {}

    const char* kind() const override { return "layer"; }

protected:
    Layer() = default;

private:
    bool touchEnabled_ = false;
    bool keypadEnabled_ = false;
};

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    // True for the fade that stands between two scenes.
    virtual bool isTransition() const { return false; }
    const char* kind() const override { return "scene"; }

protected:
    Scene() = default;
};

}  // namespace eng
