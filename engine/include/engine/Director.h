#pragma once
// Runs scenes frame by frame: scheduler, fades between scenes, drawing, touch and Back-key delivery.
#include <memory>
#include <set>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/FrameContext.h"
#include "engine/GLView.h"
#include "engine/Ref.h"
#include "engine/Scheduler.h"
#include "engine/Touch.h"

namespace eng {

class Scene;
class Renderer;
class Menu;
class Layer;

class Director final : public FrameContext {
public:
    static Director* getInstance();

    void setOpenGLView(GLView* view) { view_ = view; }
    GLView* getOpenGLView() const { return view_; }
    // The design canvas size in points.
    Size getWinSize() const override { return view_ ? view_->getDesignResolutionSize() : Size(960, 640); }
    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double getAnimationInterval() const { return interval_; }
    // Only a 2D projection exists.
    void setProjection(int) {}

    // Makes `scene` the running scene at once (the first scene).
    void runWithScene(Scene* scene);
    // Replaces the running scene (usually with a fade); honoured after a fade that is running now.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return running_.get(); }
    // The scene under the fade's in-half, or the running scene.
    Scene* getActiveScene() const;
    bool isInTransition() const;
    // A new scene was asked for and has not ended its fade yet.
    bool isChangingScene() const { return next_ || !pending_.empty() || isInTransition(); }
    // Scenes asked for (runWithScene, replaceScene) and scenes first shown (at once, or when their
    // fade turns), since start: for measuring scene changes.
    long sceneRequests() const { return requests_; }
    long scenesShown() const { return shown_; }

    // Drawing and the scheduler stop while the animation is stopped.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    // Memory is short: drops the textures nothing shows (they load again on next use).
    void purgeCachedData();
    // Asks the main loop to end.
    void end() { ended_ = true; }
    bool hasEnded() const { return ended_; }

    // One frame: advances game time by dt (when animating), swaps scenes, draws, drains the pool.
    // With `draw` false the scene graph is walked as for drawing but nothing reaches the graphics
    // interface: for frames nobody will see (the headless runner's).
    void mainLoop(double dt, bool draw = true);
    // Advance without drawing (a renderer-less director only updates).
    void setRenderer(Renderer* r) { renderer_ = r; }
    Renderer* getRenderer() const override { return renderer_; }
    // After the graphics context was re-created: the renderer's drawing state back to its defaults.
    void setGLDefaultValues();
    // After the graphics context was re-created and the renderer reloaded: every picture uploaded
    // anew, every render texture a new cleared target, the game told it is back in front
    // ("event_come_to_foreground"), the drawing state reset.
    void contextRecreated();

    Scheduler& getScheduler() override { return scheduler_; }
    ActionManager& getActionManager() { return scheduler_.actions(); }
    // Frames played and seconds of game time since start.
    long getFrameCount() const { return frames_; }
    double getTotalTime() const { return time_; }

    // One report of fingers in one phase, in view pixels; ids tell fingers apart. Not delivered
    // during a fade. A report of more than kMaxTouches takes the first of them.
    void handleTouches(TouchPhase phase, std::span<const TouchPoint> touches);
    // One finger's report (the mouse, a script's line).
    void handleTouch(TouchPhase phase, int id, Vec2 view) {
        TouchPoint t{id, view};
        handleTouches(phase, {&t, 1});
    }
    void handleBackKey();
    // Touches begun on the running scene and delivered to it (to a menu or its layers), since start.
    long touchesBegun() const { return touchesBegun_; }
    Vec2 convertToGL(Vec2 view) const { return view_ ? view_->viewToCanvas(view) : view; }

    // Tears everything down (tests use it between cases).
    void reset();
    // Writes the running scene's node tree to the trace.
    void dumpTree();

private:
    Director() = default;
    void setNextScene();
    void finishTransition();
    void collectTouchTargets(Node* n, std::vector<Layer*>& layers, std::vector<Menu*>& menus,
                             std::vector<Layer*>* keypadLayers = nullptr);
    // A finger being followed: it belongs to the scene it began on and, maybe, a menu of it.
    struct Tracked {
        std::unique_ptr<Touch> touch;
        RefPtr<Menu> menu;  // kept while it holds the touch
        long scene = 0;        // the running scene's serial when the touch began
    };
    void setRunning(RefPtr<Scene> s);

    GLView* view_ = nullptr;
    Renderer* renderer_ = nullptr;
    RefPtr<Scene> running_;
    long runningSerial_ = 0;  // changes whenever running_ does
    RefPtr<Scene> next_;
    std::vector<RefPtr<Scene>> pending_;  // replaces asked for during a fade
    Scheduler scheduler_;
    std::unordered_map<int, Tracked> touches_;  // by finger id
    double interval_ = 1.0 / 60;
    double time_ = 0;
    long frames_ = 0;
    long requests_ = 0, shown_ = 0;
    long touchesBegun_ = 0;
    bool animating_ = true;
    bool ended_ = false;
    bool dropTextures_ = false;  // a scene was destroyed this frame
};

// The fade between two scenes: the old one darkens to black over the first half, the new one
// brightens from black over the second; the old one is destroyed when it ends.
class TransitionFade;
Scene* transitionFade(double duration, Scene* next);

}  // namespace eng
