/*
 * Runs the scenes: it ticks them, switches between them directly or through a fade, draws each
 * frame and delivers touches and the back key. replaceScene only queues a request; mainLoop
 * carries it out between the scheduler's update and the drawing, so a scene is not torn down
 * inside its own callbacks. A fade is itself the running scene and holds the old and the new one
 * until finishTransition takes them out. Input is held off while a change is due, and
 * runningSerial_ tells a touch whether its scene is still the one running. Pictures of a scene
 * that left are dropped after the release pool is drained.
 */
#include "engine/Director.h"

#include <algorithm>

#include "Json.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/Notification.h"
#include "engine/RenderTexture.h"
#include "engine/Renderer.h"
#include "engine/TextureCache.h"

namespace eng {

// Draws the old scene under growing black for the first half, then the new one under fading black.
// With a duration of 1, the black has alpha 0.5 at 0.25 over the old scene and again at 0.75 over
// the new one.
class TransitionFade : public Scene {
public:
    TransitionFade(double d, Scene* in) : duration_(d), in_(in) {}
    bool isTransition() const override { return true; }
    const char* kind() const override { return "transition"; }
    Scene* inScene() const { return in_.get(); }
    Scene* outScene() const { return out_.get(); }
    void setOut(RefPtr<Scene> s) { out_ = std::move(s); }
    // Returns true once the fade has run its time.
    bool advance(double dt) {
        elapsed_ += dt;
        // The small tolerance absorbs rounding in the summed frame times: ten steps of 0.1 add up
        // to just under 1, yet end a fade of 1 on the tenth.
        return elapsed_ + 1e-9 >= duration_;
    }
    // The in scene is drawn from here on.
    bool showsIn() const { return duration_ / 2 <= 0 || elapsed_ >= duration_ / 2; }
    // True once, at the first frame that shows the in scene.
    bool turnNow() {
        if (turned_ || !showsIn()) return false;
        turned_ = true;
        return true;
    }
    // This is the new scene's only entry: finishTransition makes it the running scene without
    // calling onEnter again.
    void onEnter() override {
        running_ = true;
        // The new scene's actions and schedules start with the fade.
        in_->onEnter();
    }
    void visit(Renderer& r, const Affine& parent) override {
        double half = duration_ / 2;
        // A fade without length shows the new scene at once, and the divisions by half below are
        // not reached.
        if (half <= 0) {
            in_->visit(r, parent);
            return;
        }
        // Black over the scene drawn, from the white texture's source at that point of the frame.
        auto black = [&](double alpha) {
            TextureCache& cache = TextureCache::get();
            r.drawFullRect(cache.drawSource(cache.white()), {0, 0, 0, float(alpha)});
        };
        if (elapsed_ < half) {
            if (out_) {
                // mainLoop has set the fade's name, which is the new scene's (see transitionFade).
                // While the old scene is drawn its own name must stand instead, and the black
                // drawn after it uses that name too.
                TextureCache::get().setDrawingScene(out_->getName());
                out_->visit(r, parent);
            }
            black(std::min(1.0, elapsed_ / half));
        } else {
            in_->visit(r, parent);
            black(std::max(0.0, 1 - (elapsed_ - half) / half));
        }
    }
    // Leaves in_ empty, so the fade must not be visited or asked for showing its scene afterwards;
    // finishTransition replaces it right away.
    RefPtr<Scene> takeIn() { return std::move(in_); }
    RefPtr<Scene> takeOut() { return std::move(out_); }

private:
    double duration_, elapsed_ = 0;
    bool turned_ = false;
    RefPtr<Scene> in_;
    RefPtr<Scene> out_;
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

FrameContext& FrameContext::current() { return *Director::getInstance(); }

// During a fade this is the new scene from the start, even while the old one is still on screen.
Scene* Director::getActiveScene() const {
    if (auto* t = dynamic_cast<TransitionFade*>(running_.get())) return t->inScene();
    return running_.get();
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
    ++requests_;
    ++shown_;
    // Made the running scene before onEnter, so a runWithScene called from there becomes a
    // replacement instead of a second start.
    setRunning(RefPtr<Scene>(scene));
    traceScene("scene", scene);
    scene->onEnter();
    traceScene("entered", scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    ++requests_;
    traceScene("scene", scene);
    // One request waits in next_ and later ones line up behind it. If C and D are asked for during
    // a fade from A to B, C is taken up in the frame the fade ends and D after it.
    if (next_ || isInTransition()) {
        pending_.emplace_back(scene);
        return;
    }
    next_.reset(scene);
}

// Ends a scene that leaves the screen; the caller's handle then lets it go.
static void leave(Scene* s) {
    s->onExit();
    s->cleanup();
}

void Director::setNextScene() {
    // Both members are emptied before any scene's callback runs, so a replaceScene called from
    // onExit or onEnter lands in next_ and waits for a later frame.
    RefPtr<Scene> next = std::move(next_);
    RefPtr<Scene> old = std::move(running_);
    if (auto* t = dynamic_cast<TransitionFade*>(next.get())) {
        // The old scene stays alive (and keeps running) under the fade until it ends.
        t->setOut(std::move(old));
        setRunning(std::move(next));
        t->onEnter();
        return;
    }
    if (old) {
        leave(old.get());
        // The old scene's handle goes before the new scene's onEnter, so the two are not both held
        // here while the new one sets itself up.
        old.reset();
        dropTextures_ = true;
    }
    Scene* s = next.get();
    setRunning(std::move(next));
    ++shown_;
    s->onEnter();
    traceScene("entered", s);
}

void Director::finishTransition() {
    // The cast is unchecked: call this only while a fade is running. Both scenes are moved out
    // first, because setRunning below lets the fade go and t with it.
    auto* t = static_cast<TransitionFade*>(running_.get());
    RefPtr<Scene> in = t->takeIn();
    if (RefPtr<Scene> out = t->takeOut()) {
        leave(out.get());
        dropTextures_ = true;
    }
    Scene* s = in.get();
    setRunning(std::move(in));  // the fade goes with the handle it was held by
    traceScene("entered", s);
}

// While not animating, time, drawing and scene changes stand still, but the release pool is still
// drained and pictures due to go are dropped.
void Director::mainLoop(double dt, bool draw) {
    if (ended_) return;
    if (animating_) {
        ++frames_;
        time_ += dt;
        scheduler_.update(dt);
        if (auto* t = dynamic_cast<TransitionFade*>(running_.get())) {
            if (t->advance(dt)) finishTransition();
        }
        if (!next_ && !isInTransition() && !pending_.empty()) {
            next_ = std::move(pending_.front());
            pending_.erase(pending_.begin());
        }
        if (next_ && !isInTransition()) setNextScene();
        // Looked up again, since the fade may have ended or a new one begun above. A new fade is
        // not advanced until the next frame, so its first frame shows the old scene without
        // darkening.
        auto* fade = dynamic_cast<TransitionFade*>(running_.get());
        if (fade && fade->turnNow()) ++shown_;
        bool drawing = renderer_ && renderer_->ready() && view_;
        // Runs before the drawing, so pictures finished in this step are ready for this frame. The
        // first argument is true only in the fade's darkening half.
        TextureCache::get().frameStep(fade && !fade->showsIn(), fade != nullptr, drawing && draw);
        if (drawing) {
            Size f = view_->getFrameSize();
            renderer_->beginFrame(int(f.width), int(f.height), view_->getDesignResolutionSize(), !draw);
            long calls = renderer_->drawCalls();
            if (running_) {
                TextureCache::get().setDrawingScene(running_->getName());
                running_->visit(*renderer_, Affine{});
            }
            renderer_->endFrame();
            if (draw) TextureCache::get().noteFrame(renderer_->drawCalls() - calls);
        }
    }
    // Autoreleased objects may still hold pictures of the scene that left, so the pool is drained
    // before unused ones are looked for.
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

void Director::contextRecreated() {
    TextureCache::get().reloadAllTextures();
    RenderTexture::reloadAll();
    NotificationCenter::get().postNotification("event_come_to_foreground", nullptr);
    setGLDefaultValues();
}

// The serial marks each change of the running scene. Touches compare it rather than the scene's
// address, which a new scene could get again.
void Director::setRunning(RefPtr<Scene> s) {
    running_ = std::move(s);
    ++runningSerial_;
}

// Parents come before their children and siblings in list order, which is why handleTouches walks
// the menus backwards. A layer that takes no touches is left out, but its children are still
// searched.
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

size_t touchesTaken(size_t reported) {
    if (reported <= kMaxTouches) return reported;
    log("touches: %zu in one report, the first %zu taken", reported, kMaxTouches);
    return kMaxTouches;
}

// All points of a report share one phase. Each finger goes first to the menu that holds it; those
// no menu holds are gathered and given to the layers together in one call.
void Director::handleTouches(TouchPhase phase, std::span<const TouchPoint> report) {
    report = report.first(touchesTaken(report.size()));
    std::vector<Touch*> forLayers;
    std::vector<Layer*> layers;
    std::vector<Menu*> menus;
    // A finger this report drops stays alive until every callback of the report has run: an
    // earlier entry of the same report may have handed its touch out already.
    std::vector<Tracked> dropped;
    auto drop = [&](auto it) {
        dropped.push_back(std::move(it->second));
        touches_.erase(it);
    };
    const bool lifted = phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;
    // A scene that asked to be replaced is on its way out: it takes no more input.
    bool blocked = !running_ || isInTransition() || next_ || !animating_;
    if (!blocked) collectTouchTargets(running_.get(), layers, menus);
    for (const TouchPoint& p : report) {
        Vec2 canvas = convertToGL(p.view);
        auto it = touches_.find(p.id);
        if (phase == TouchPhase::Began) {
            if (it != touches_.end()) drop(it);  // a finger reported down twice starts over
            // No entry is made, so this finger's later moves and its lift are ignored too, even if
            // the block ends while it is still down.
            if (blocked) continue;
            ++touchesBegun_;
            Tracked tr;
            tr.touch = std::make_unique<Touch>(p.id, p.view, canvas);
            tr.scene = runningSerial_;
            // Top-most menu first.
            for (auto m = menus.rbegin(); m != menus.rend(); ++m)
                if ((*m)->touchBegan(tr.touch.get())) {
                    tr.menu.reset(*m);
                    break;
                }
            if (!tr.menu) forLayers.push_back(tr.touch.get());
            touches_.emplace(p.id, std::move(tr));
            continue;
        }
        if (it == touches_.end()) continue;  // its start was not delivered
        Tracked& tr = it->second;
        tr.touch->moveTo(p.view, canvas);
        // A touch outlives neither a fade nor the scene it began on: the scene now running never
        // saw it begin, and the menu that held it may be gone from the screen.
        if (blocked || tr.scene != runningSerial_ || (tr.menu && !tr.menu->isRunning())) {
            // A finger still down keeps its entry, silent until it is lifted, so that its id is
            // cleared at the right time.
            if (lifted) drop(it);
            continue;
        }
        if (tr.menu) {
            if (phase == TouchPhase::Moved) tr.menu->touchMoved(tr.touch.get());
            else if (phase == TouchPhase::Ended) tr.menu->touchEnded(tr.touch.get());
            else tr.menu->touchCancelled(tr.touch.get());
        } else {
            forLayers.push_back(tr.touch.get());
        }
    }
    if (!blocked && !forLayers.empty()) {
        Event ev;
        // Every layer stays alive until all have been told, whatever a callback removes.
        std::vector<RefPtr<Layer>> held(layers.begin(), layers.end());
        for (Layer* l : layers) {
            // An earlier layer's callback may have taken this one off the screen; held keeps it
            // alive, but it is told nothing more.
            if (!l->isRunning()) continue;
            switch (phase) {
                case TouchPhase::Began: l->onTouchesBegan(forLayers, &ev); break;
                case TouchPhase::Moved: l->onTouchesMoved(forLayers, &ev); break;
                case TouchPhase::Ended: l->onTouchesEnded(forLayers, &ev); break;
                case TouchPhase::Cancelled: l->onTouchesCancelled(forLayers, &ev); break;
            }
        }
    }
    // Fingers are forgotten only after the callbacks have used their touches. One already dropped
    // in the loop above is simply not found.
    if (lifted)
        for (const TouchPoint& p : report)
            if (auto it = touches_.find(p.id); it != touches_.end()) drop(it);
}

void Director::handleBackKey() {
    if (!running_ || isInTransition() || next_ || !animating_) return;
    std::vector<Layer*> touchLayers, layers;
    std::vector<Menu*> menus;
    collectTouchTargets(running_.get(), touchLayers, menus, &layers);
    std::vector<RefPtr<Layer>> held(layers.begin(), layers.end());
    // The key goes to every keypad layer still running, not just the top one, and held guards
    // against layers removed on the way.
    for (Layer* l : layers)
        if (l->isRunning()) l->onKeyBackClicked();
}

void Director::purgeCachedData() { TextureCache::get().removeUnusedTextures(); }

// Writes the scene's children, not the scene itself; without a scene the list is empty.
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
    pending_.clear();
    next_.reset();
    if (running_) {
        RefPtr<Scene> s = std::move(running_);
        setRunning(nullptr);
        // The fade holds its two scenes by handle and does not add them as children, so each gets
        // its own onExit and cleanup before the fade does.
        if (auto* t = dynamic_cast<TransitionFade*>(s.get())) {
            if (RefPtr<Scene> in = t->takeIn()) leave(in.get());
            if (RefPtr<Scene> out = t->takeOut()) leave(out.get());
        }
        leave(s.get());
    }
    ReleasePool::get().drain();
    // runningSerial_ is not set back with these counters, so a serial from before the reset does
    // not come up again.
    frames_ = 0;
    time_ = 0;
    requests_ = shown_ = 0;
    dropTextures_ = false;
    animating_ = true;
    ended_ = false;
}

}  // namespace eng
