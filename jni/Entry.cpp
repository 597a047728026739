// The native entry points the Java host calls: the load hook, and the native methods of
// com.brunhollow.Vellomar.lib.VellomarRenderer, all on the thread that owns the drawing surface.
#include <jni.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AppDelegate.h"
#include "JniHost.h"
#include "JvmDesktop.h"
#include "common/Environment.h"
#include "common/Session.h"
#include "engine/Engine.h"

namespace {

// Made on the first surface and kept for the process, like the application object.
eng::Renderer* g_renderer = nullptr;

void throwJava(JNIEnv* env, const std::string& message) {
    if (jclass error = env->FindClass("java/lang/IllegalStateException")) {
        env->ThrowNew(error, message.c_str());
        env->DeleteLocalRef(error);
    }
}

// Fails with a Java exception the host sees, and the line in the log.
void refuse(JNIEnv* env, const std::string& error) {
    eng::log("vellomar: %s", error.c_str());
    throwJava(env, "vellomar: " + error);
}

void firstStart(JNIEnv* env, int w, int h) {
    platform::SessionSettings settings;
    std::string error;
    if (!jvmdesktop::readSettings(env, settings, error)) return refuse(env, error);
    platform::Game game;
    game.createApplication = [] { return new AppDelegate(); };
    game.firstScene = [] { return AppDelegate::firstScene(); };
    // Never stopped: the host may call in until the process ends, and the VM unloads nothing.
    auto* session = new platform::Session();
    session->open(std::move(settings), std::move(game));
    if (!jvmdesktop::makeSurface(w, h, error)) return refuse(env, error);
    g_renderer = new eng::Renderer(platform::rendererOptionsFromEnvironment());
    g_renderer->initGL();
    g_renderer->setDefaultFramebuffer(jvmdesktop::framebuffer());
    session->start(*g_renderer, float(w), float(h));
}

// The old context is gone with every graphics name in it; the running scene and the game's state stay.
void surfaceRecreated(JNIEnv* env) {
    std::string error;
    if (!jvmdesktop::renewOwnSurface(error)) return refuse(env, error);
    g_renderer->setDefaultFramebuffer(jvmdesktop::framebuffer());
    g_renderer->reloadGL();  // forgets the cached state, then shaders and buffers anew
    eng::Director::getInstance()->contextRecreated();
}

bool started() { return eng::Application::getInstance() != nullptr; }

// One touch per id; arrays of unequal length are cut to the shortest.
struct Touches {
    std::vector<int> ids;
    std::vector<eng::Vec2> points;
};

Touches touches(JNIEnv* env, jintArray ids, jfloatArray xs, jfloatArray ys) {
    Touches t;
    if (!ids || !xs || !ys) return t;
    jsize n = std::min({env->GetArrayLength(ids), env->GetArrayLength(xs), env->GetArrayLength(ys)});
    auto count = static_cast<size_t>(n);
    std::vector<jint> id(count);
    std::vector<jfloat> x(count), y(count);
    env->GetIntArrayRegion(ids, 0, n, id.data());
    env->GetFloatArrayRegion(xs, 0, n, x.data());
    env->GetFloatArrayRegion(ys, 0, n, y.data());
    for (size_t i = 0; i < count; ++i) {
        t.ids.push_back(id[i]);
        t.points.push_back({x[i], y[i]});
    }
    return t;
}

// Hands one touch event from the host to the director, once the game has started.
void deliver(JNIEnv* env, jintArray ids, jfloatArray xs, jfloatArray ys,
             void (eng::Director::*handle)(const std::vector<int>&, const std::vector<eng::Vec2>&)) {
    if (!started()) return;
    Touches t = touches(env, ids, xs, ys);
    (eng::Director::getInstance()->*handle)(t.ids, t.points);
}

}  // namespace

#define RENDERER_METHOD(name) Java_com_brunhollow_Vellomar_lib_VellomarRenderer_##name

extern "C" {

// The game's host calls go to the Java host class through this VM for the life of the process.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    static jnihost::JniHost host(vm);
    eng::host::setNativeHost(&host);
    return JNI_VERSION_1_4;
}

// Each time the drawing surface is created; the size is used on the first only.
JNIEXPORT void JNICALL RENDERER_METHOD(nativeInit)(JNIEnv* env, jobject, jint w, jint h) {
    if (!eng::Director::getInstance()->getOpenGLView()) firstStart(env, w, h);
    else surfaceRecreated(env);
}

// The host drives frames; each is one animation interval of game time.
JNIEXPORT void JNICALL RENDERER_METHOD(nativeRender)(JNIEnv*, jobject) {
    if (!started()) return;
    auto* director = eng::Director::getInstance();
    director->mainLoop(director->getAnimationInterval());
}

JNIEXPORT void JNICALL RENDERER_METHOD(nativeTouchesBegin)(JNIEnv* env, jobject, jintArray ids, jfloatArray xs,
                                                           jfloatArray ys) {
    deliver(env, ids, xs, ys, &eng::Director::handleTouchesBegan);
}

JNIEXPORT void JNICALL RENDERER_METHOD(nativeTouchesMove)(JNIEnv* env, jobject, jintArray ids, jfloatArray xs,
                                                          jfloatArray ys) {
    deliver(env, ids, xs, ys, &eng::Director::handleTouchesMoved);
}

JNIEXPORT void JNICALL RENDERER_METHOD(nativeTouchesEnd)(JNIEnv* env, jobject, jintArray ids, jfloatArray xs,
                                                         jfloatArray ys) {
    deliver(env, ids, xs, ys, &eng::Director::handleTouchesEnded);
}

JNIEXPORT void JNICALL RENDERER_METHOD(nativeTouchesCancel)(JNIEnv* env, jobject, jintArray ids, jfloatArray xs,
                                                            jfloatArray ys) {
    deliver(env, ids, xs, ys, &eng::Director::handleTouchesCancelled);
}

JNIEXPORT void JNICALL RENDERER_METHOD(nativeKeyBack)(JNIEnv*, jobject) {
    if (started()) eng::Director::getInstance()->handleBackKey();
}

JNIEXPORT void JNICALL RENDERER_METHOD(nativeOnPause)(JNIEnv*, jobject) {
    if (started()) eng::Application::getInstance()->applicationDidEnterBackground();
}

JNIEXPORT void JNICALL RENDERER_METHOD(nativeOnResume)(JNIEnv*, jobject) {
    if (started()) eng::Application::getInstance()->applicationWillEnterForeground();
}

JNIEXPORT void JNICALL RENDERER_METHOD(nativeOnLowMemory)(JNIEnv*, jobject) {
    if (started()) eng::Director::getInstance()->purgeCachedData();
}

// A desktop VM has no screen: the offscreen surface's frame as a picture.
JNIEXPORT jboolean JNICALL RENDERER_METHOD(nativeSaveFrame)(JNIEnv* env, jobject, jstring path) {
    if (!path) return JNI_FALSE;
    const char* utf = env->GetStringUTFChars(path, nullptr);
    if (!utf) return JNI_FALSE;
    std::string file = utf;
    env->ReleaseStringUTFChars(path, utf);
    return jvmdesktop::saveFrame(file) ? JNI_TRUE : JNI_FALSE;
}

}  // extern "C"
