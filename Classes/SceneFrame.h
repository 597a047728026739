#pragma once
// What every screen of the game shares: how it is built, the Back key, the banner, web links, the
// picture swap, the success burst and the Next and Back buttons.
#include <cstddef>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "IdleHint.h"
#include "Story.h"
#include "engine/Engine.h"
#include "engine/TextureCache.h"

class SceneFrameBase : public eng::Layer {
public:
    // Asks the host for its exit dialogue; the scene stays as it is.
    void onKeyBackClicked() override;
    // A touch the system took away (a call came in, a system gesture took over) ends as a release
    // does: a drag in progress is let go, and whatever the scene keeps picked stays picked.
    void onTouchesCancelled(const std::vector<eng::Touch*>& touches, eng::Event* event) override;

    // The success burst: stars at the canvas centre and a sparkle; emission stops after 1 s.
    void showParitcles();
    // Stops emitting on the most recent burst; its particles die out where they are.
    void stopParticle();
    // Shows the picture at `path` on `sprite`, keeping its rectangle, place and actions.
    void changetexture(eng::Sprite* sprite, std::string path);
    void openURL(const char* url);
    void showAddBanner();
    void hideAddBanner();
    // Ends the director (the app's main loop).
    void menuCloseCallback(eng::Ref* sender);

    // How wide a finger's touch is, in canvas points: a target smaller than this square takes
    // touches on this square around its centre.
    static constexpr float kFinger = 80;
    // Whether a touch at canvas point `p` is on `n`: within its box, or, for a small target, within
    // kFinger of its centre where none of `others` (the scene's nearby targets) has its own box.
    // Only touches see the widened box; the node's box stays what it is.
    static bool hits(const eng::Node* n, eng::Vec2 p, std::initializer_list<const eng::Node*> others = {});
    // Touches take any one point of the set.
    static eng::Vec2 pointOf(const std::vector<eng::Touch*>& touches) { return touches[0]->getLocation(); }
    // The tap's click.
    static void click();

    // What the scene waits for the player to touch now, for the hint: empty while nothing waits or
    // a pointing hand already shows it. By default the Next button, once it is shown.
    virtual std::vector<eng::Node*> waitingFor();
    // Once a frame while the scene is the one being played: feeds the hint.
    void updateHint();

protected:
    // Runs the engine layer's initialisation and reads the canvas size.
    bool initFrame();
    // Builds nextButton (hidden) and backButton (shown), both calling `handler` and named after
    // their fields, in one menu at the canvas origin with z order `z`; returns the menu.
    eng::Menu* addNextBack(int z, std::function<void(eng::Ref*)> handler,
                           eng::Vec2 nextAt = {890.63995f, 580.3299f}, eng::Vec2 backAt = {70.19997f, 430.3299f});
    // A menu at the canvas origin with z order `z`, whose small buttons take a finger's touch.
    eng::Menu* addMenu(int z);
    // Stands in for a scene class whose chapter is not built yet: a plain panel of one colour over
    // the canvas, and a log line saying so.
    void showNotBuiltYet(const char* name, eng::Color3B colour);
    // The usual Next or Back: optionally stop all effects, play the tap, then build the scene with
    // `make` (e.g. &WashScene::scene) and fade to it over 0.5 s.
    void leaveTo(eng::Scene* (*make)(), bool stopEffects = false, float fade = 0.5f);

    eng::Size canvasSize;
    eng::ImageButton* nextButton = nullptr;  // owned by the scene graph, like every node field
    eng::ImageButton* backButton = nullptr;
    eng::ParticleSystem* successParticles = nullptr;

    // Takes the hint away at once, before the next frame would.
    void hideHint() { hint_.hide(); }

private:
    IdleHint hint_;
};

// X::create() and X::scene() for a scene class X whose creation is `bool init()` and whose name is
// X::kName. Every field of a scene class starts zero, false or null by its own initialiser, so a
// layer is whole before its creation runs. `Base` is SceneFrameBase or a skeleton built on it that
// several scenes share (PressScene).
template <class X, class Base = SceneFrameBase>
class SceneFrame : public Base {
public:
#ifndef NDEBUG
    // Debug builds fill a new layer's storage with ones before it is constructed, so that a field
    // left without an initialiser misbehaves in the tests instead of passing for zero: a bool reads
    // true, a counter 16843009, a pointer points nowhere.
    static void* operator new(std::size_t n) {
        void* p = ::operator new(n);
        std::memset(p, 0x01, n);
        return p;
    }
    static void operator delete(void* p) { ::operator delete(p); }
#endif
    static X* create() {
        X* layer = new X;  // default-initialised: the initialisers, not a zero fill, set every field
        if (layer->init()) {
            layer->autorelease();
            return layer;
        }
        delete layer;
        return nullptr;
    }
    static eng::Scene* scene() {
        eng::Scene* s = eng::Scene::create();
        s->setName(X::kName);
        // Its pictures come from its own atlas pages, loaded now.
        eng::TextureCache::get().beginScene(X::kName);
        if (X* layer = create()) {
            layer->setName(X::kName);
            s->addChild(layer, 0);
            // On the scene, not the layer: nothing the layer's own schedules do reaches it.
            s->schedule([layer] { layer->updateHint(); }, 0);
        } else {
            eng::log("%s: creation failed", X::kName);
        }
        // The next scene's pages decode while this one plays.
        eng::TextureCache::get().decodeAhead(story::nextScene(X::kName));
        return s;
    }
};

// Makes a scene class known by name to the runner's --start.
#define VELLOMAR_REGISTER_SCENE(X) \
    static const bool X##_registered = (eng::SceneRegistry::get().add(X::kName, [] { return X::scene(); }), true)
