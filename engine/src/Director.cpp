#include "engine/Director.h"

#include <algorithm>

#include "engine/Json.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/Renderer.h"
#include "engine/Texture.h"

namespace eng {

class TransitionFade : public Scene {
public:
    TransitionFade(double d, Scene* in) : duration_(d), in_(in) { in_->retain(); }
    ~TransitionFade() override {
        if (in_) in_->release();
        if (out_) out_->release();
    }
    bool isTransition() const override { return true; }
    const char* kind() const override { return "transition"; }
    Scene* inScene() const { return in_; }
    Scene* outScene() const { return out_; }
    void setOut(Scene* s) {
        out_ = s;
        if (out_) out_->retain();
    }
    // Returns true once the fade has run its time.
    bool advance(double dt) {
        elapsed_ += dt;
        return elapsed_ + 1e-9 >= duration_;
    }
    void onEnter() override {
        running_ = true;
        // The new scene's actions and schedules start with the fade.
        in_->onEnter();
    }
    void visit(Renderer& r, const Affine& parent) override {
        double half = duration_ / 2;
        if (half <= 0) {
            in_->visit(r, parent);
            return;
        }
        if (elapsed_ < half) {
            if (out_) out_->visit(r, parent);
            r.drawFullRect({0, 0, 0, float(std::min(1.0, elapsed_ / half))});
        } else {
            in_->visit(r, parent);
            r.drawFullRect({0, 0, 0, float(std::max(0.0, 1 - (elapsed_ - half) / half))});
        }
    }
    Scene* takeIn() {
        Scene* s = in_;
        in_ = nullptr;
        return s;
    }
    Scene* takeOut() {
        Scene* s = out_;
        out_ = nullptr;
        return s;
    }

private:
    double duration_, elapsed_ = 0;
    Scene* in_;
    Scene* out_ = nullptr;
};

Scene* transitionFade(double duration, Scene* next) {
    auto* t = new TransitionFade(duration, next);
    t->init();
    t->setName(next->getName());
    t->autorelease();
    return t;
}

Director* Director::getInstance() {
    static Director* d = new Director();
    return d;
}

Scene* Director::getActiveScene() const {
    if (auto* t = dynamic_cast<TransitionFade*>(running_)) return t->inScene();
    return running_;
}

bool Director::isInTransition() const { return running_ && running_->isTransition(); }

static void traceScene(const char* ev, Scene* s) {
    if (auto* t = dynamic_cast<TransitionFade*>(s)) s = t->inScene();
    trace::emit(ev, "\"name\":" + trace::quote(s ? s->getName() : std::string()));
}

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (running_) {
        replaceScene(scene);
        return;
    }
    scene->retain();
    setRunning(scene);
    traceScene("scene", scene);
    scene->onEnter();
    traceScene("entered", scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    scene->retain();
    traceScene("scene", scene);
    if (next_ || isInTransition()) {
        pending_.push_back(scene);
        return;
    }
    next_ = scene;
}

void Director::setNextScene() {
    Scene* next = next_;
    next_ = nullptr;
    Scene* old = running_;
    if (auto* t = dynamic_cast<TransitionFade*>(next)) {
        // The old scene stays alive (and keeps running) under the fade until it ends.
        t->setOut(old);
        if (old) old->release();
        setRunning(t);
        t->onEnter();
        return;
    }
    if (old) {
        old->onExit();
        old->cleanup();
        old->release();
        dropTextures_ = true;
    }
    setRunning(next);
    next->onEnter();
    traceScene("entered", next);
}

void Director::finishTransition() {
    auto* t = static_cast<TransitionFade*>(running_);
    Scene* in = t->takeIn();
    Scene* out = t->takeOut();
    if (out) {
        out->onExit();
        out->cleanup();
        out->release();
        dropTextures_ = true;
    }
    setRunning(in);  // the reference the fade held passes to the director
    t->release();
    traceScene("entered", in);
}

void Director::mainLoop(double dt, bool draw) {
    if (ended_) return;
    if (animating_) {
        ++frames_;
        time_ += dt;
        scheduler_.update(dt);
        if (auto* t = dynamic_cast<TransitionFade*>(running_)) {
            if (t->advance(dt)) finishTransition();
        }
        if (!next_ && !isInTransition() && !pending_.empty()) {
            next_ = pending_.front();
            pending_.erase(pending_.begin());
        }
        if (next_ && !isInTransition()) setNextScene();
        if (renderer_ && renderer_->ready() && view_) {
            Size f = view_->getFrameSize();
            renderer_->beginFrame(int(f.width), int(f.height), view_->getDesignResolutionSize(), !draw);
            if (running_) running_->visit(*renderer_, Affine{});
            renderer_->endFrame();
        }
    }
    ReleasePool::get().drain();
    if (dropTextures_) {
        // The old scene is gone with everything it held: its pictures leave memory and the GPU.
        dropTextures_ = false;
        TextureCache::get().removeUnusedPictures();
    }
}

void Director::setGLDefaultValues() {
    if (renderer_) renderer_->applyDefaultState();
}

Director::Tracked::~Tracked() {
    if (menu) menu->release();
}

void Director::Tracked::takeMenu(Menu* m) {
    m->retain();
    menu = m;
}

void Director::setRunning(Scene* s) {
    running_ = s;
    ++runningSerial_;
}

void Director::collectTouchTargets(Node* n, std::vector<Layer*>& layers, std::vector<Menu*>& menus,
                                   std::vector<Layer*>* keypadLayers) {
    for (Node* c : n->getChildren()) {
        if (auto* l = dynamic_cast<Layer*>(c)) {
            if (l->isTouchEnabled()) layers.push_back(l);
            if (keypadLayers && l->isKeypadEnabled()) keypadLayers->push_back(l);
        } else if (auto* m = dynamic_cast<Menu*>(c)) {
            menus.push_back(m);
        }
        collectTouchTargets(c, layers, menus, keypadLayers);
    }
}

void Director::routeTouches(const std::vector<int>& ids, const std::vector<Vec2>& pts, int phase) {
    std::vector<Touch*> forLayers;
    std::vector<Layer*> layers;
    std::vector<Menu*> menus;
    // A scene that asked to be replaced is on its way out: it takes no more input.
    bool blocked = !running_ || isInTransition() || next_ || !animating_;
    if (!blocked) collectTouchTargets(running_, layers, menus);
    for (size_t i = 0; i < ids.size() && i < pts.size(); ++i) {
        Vec2 canvas = convertToGL(pts[i]);
        auto it = std::find_if(touches_.begin(), touches_.end(), [&](auto& t) { return t->touch->getId() == ids[i]; });
        if (phase == 0) {
            if (it != touches_.end()) touches_.erase(it);  // a finger reported down twice starts over
            if (blocked) continue;
            auto tr = std::make_unique<Tracked>();
            tr->touch = std::make_unique<Touch>(ids[i], pts[i], canvas);
            // Top-most menu first.
            tr->scene = runningSerial_;
            for (auto m = menus.rbegin(); m != menus.rend(); ++m)
                if ((*m)->touchBegan(tr->touch.get())) {
                    tr->takeMenu(*m);
                    break;
                }
            if (!tr->menu) forLayers.push_back(tr->touch.get());
            touches_.push_back(std::move(tr));
            continue;
        }
        if (it == touches_.end()) continue;  // its start was not delivered
        Tracked* tr = it->get();
        tr->touch->moveTo(pts[i], canvas);
        // A touch outlives neither a fade nor the scene it began on: the scene now running never
        // saw it begin, and the menu that held it may be gone from the screen.
        if (blocked || tr->scene != runningSerial_ || (tr->menu && !tr->menu->isRunning())) {
            if (phase >= 2) touches_.erase(it);
            continue;
        }
        if (tr->menu) {
            if (phase == 1) tr->menu->touchMoved(tr->touch.get());
            else if (phase == 2) tr->menu->touchEnded(tr->touch.get());
            else tr->menu->touchCancelled(tr->touch.get());
        } else {
            forLayers.push_back(tr->touch.get());
        }
    }
    if (blocked || forLayers.empty()) return;
    Event ev;
    // Every layer stays alive until all have been told, whatever a callback removes.
    for (Layer* l : layers) l->retain();
    for (Layer* l : layers) {
        if (!l->isRunning()) continue;
        switch (phase) {
            case 0: l->onTouchesBegan(forLayers, &ev); break;
            case 1: l->onTouchesMoved(forLayers, &ev); break;
            case 2: l->onTouchesEnded(forLayers, &ev); break;
            default: l->onTouchesCancelled(forLayers, &ev); break;
        }
    }
    for (Layer* l : layers) l->release();
}

void Director::handleTouchesBegan(const std::vector<int>& ids, const std::vector<Vec2>& p) { routeTouches(ids, p, 0); }
void Director::handleTouchesMoved(const std::vector<int>& ids, const std::vector<Vec2>& p) { routeTouches(ids, p, 1); }

void Director::handleTouchesEnded(const std::vector<int>& ids, const std::vector<Vec2>& p) {
    routeTouches(ids, p, 2);
    for (int id : ids)
        std::erase_if(touches_, [id](auto& t) { return t->touch->getId() == id; });
}

void Director::handleTouchesCancelled(const std::vector<int>& ids, const std::vector<Vec2>& p) {
    routeTouches(ids, p, 3);
    for (int id : ids)
        std::erase_if(touches_, [id](auto& t) { return t->touch->getId() == id; });
}

void Director::handleBackKey() {
    if (!running_ || isInTransition() || next_ || !animating_) return;
    std::vector<Layer*> touchLayers, layers;
    std::vector<Menu*> menus;
    collectTouchTargets(running_, touchLayers, menus, &layers);
    for (Layer* l : layers) l->retain();
    for (Layer* l : layers)
        if (l->isRunning()) l->onKeyBackClicked();
    for (Layer* l : layers) l->release();
}

void Director::purgeCachedData() { TextureCache::get().removeUnusedTextures(); }

void Director::dumpTree() {
    Scene* s = getActiveScene();
    JsonWriter w;
    w.beginArray();
    if (s)
        for (Node* c : s->getChildren()) c->dump(w);
    w.endArray();
    trace::emit("tree", "\"nodes\":" + w.text());
}

void Director::reset() {
    touches_.clear();
    for (Scene* s : pending_) s->release();
    pending_.clear();
    if (next_) {
        next_->release();
        next_ = nullptr;
    }
    if (running_) {
        Scene* s = running_;
        setRunning(nullptr);
        if (auto* t = dynamic_cast<TransitionFade*>(s)) {
            for (Scene* part : {t->takeIn(), t->takeOut()})
                if (part) {
                    part->onExit();
                    part->cleanup();
                    part->release();
                }
        }
        s->onExit();
        s->cleanup();
        s->release();
    }
    ReleasePool::get().drain();
    frames_ = 0;
    time_ = 0;
    dropTextures_ = false;
    animating_ = true;
    ended_ = false;
}

}  // namespace eng
