/*
 * Sets up the view, frame rate and canvas, then runs one first scene, and stops or restarts
 * animation and music together as the app leaves and returns. The start override held by
 * SceneRegistry decides between a named scene and the title.
 */
#include "AppDelegate.h"

#include "MainScene.h"
#include "engine/Engine.h"

using namespace eng;

AppDelegate::~AppDelegate() = default;

std::string AppDelegate::firstScene() {
    const std::string& start = SceneRegistry::get().startOverride();
    return !start.empty() && SceneRegistry::get().has(start) ? start : MainScene::kName;
}

bool AppDelegate::applicationDidFinishLaunching() {
    Director* director = Director::getInstance();
    director->setOpenGLView(GLView::getShared());
    director->setAnimationInterval(1.0 / 60);
    GLView::getShared()->setDesignResolutionSize(960, 640, ResolutionPolicy::ExactFit);
    director->setProjection(0);
    // Tools may name another first scene; the game itself always starts on the title.
    const std::string& start = SceneRegistry::get().startOverride();
    // With no override firstScene() gives the title's name, which differs from the empty start, so
    // nothing is created or logged. An unknown name also ends on the title, but with the log line.
    Scene* first = firstScene() == start ? SceneRegistry::get().create(start) : nullptr;
    if (!start.empty() && !first) log("no scene class named %s; starting on the title", start.c_str());
    director->runWithScene(first ? first : MainScene::scene());
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    Director::getInstance()->stopAnimation();
    AudioEngine::get().pauseBackgroundMusic();
}

void AppDelegate::applicationWillEnterForeground() {
    Director::getInstance()->startAnimation();
    AudioEngine::get().resumeBackgroundMusic();
}
