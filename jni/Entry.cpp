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

// Made on the first surface and never stopped, like the application object: the host may call in
// until the process ends, and the VM unloads nothing.
platform::Session* g_session = nullptr;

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
    settings.renderer = platform::rendererOptionsFromEnvironment();
    if (!g_session) g_session = new platform::Session();
    g_session->open(std::move(settings), std::move(game));
    if (!jvmdesktop::makeSurface(w, h, error)) return refuse(env, error);
    if (!g_session->startGraphics(jvmdesktop::framebuffer())) return refuse(env, "the renderer cannot start");
    g_session->start(float(w), float(h));
}

// The old context is gone with every graphics name in it; the running scene and the game's state stay.
void surfaceRecreated(JNIEnv* env) {
    std::string error;
    if (!jvmdesktop::renewOwnSurface(error)) return refuse(env, error);
    g_session->renderer()->setDefaultFramebuffer(jvmdesktop::framebuffer());
    g_session->renderer()->reloadGL();  // forgets the cached state, then shaders and buffers anew
    eng::Director::getInstance()->contextRecreated();
}

bool started() { return eng::Application::getInstance() != nullptr; }

// One touch per id; arrays of unequal length are cut to the shortest.
// Hands one touch report from the host to the director, once the game has started. Only what one
// report may carry is read from the arrays, however long they are.
void deliver(JNIEnv* env, eng::TouchPhase phase, jintArray ids, jfloatArray xs, jfloatArray ys) {
    if (!started() || !ids || !xs || !ys) return;
    jsize reported = std::min({env->GetArrayLength(ids), env->GetArrayLength(xs), env->GetArrayLength(ys)});
    auto n = static_cast<jsize>(eng::touchesTaken(static_cast<size_t>(std::max<jsize>(reported, 0))));
    jint id[eng::kMaxTouches];
    jfloat x[eng::kMaxTouches], y[eng::kMaxTouches];
    env->GetIntArrayRegion(ids, 0, n, id);
    env->GetFloatArrayRegion(xs, 0, n, x);
    env->GetFloatArrayRegion(ys, 0, n, y);
    eng::TouchPoint report[eng::kMaxTouches];
    for (jsize i = 0; i < n; ++i) report[i] = {id[i], {x[i], y[i]}};
    eng::Director::getInstance()->handleTouches(phase, {report, static_cast<size_t>(n)});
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
    deliver(env, eng::TouchPhase::Began, ids, xs, ys);
}

JNIEXPORT void JNICALL RENDERER_METHOD(nativeTouchesMove)(JNIEnv* env, jobject, jintArray ids, jfloatArray xs,
                                                          jfloatArray ys) {
    deliver(env, eng::TouchPhase::Moved, ids, xs, ys);
}

JNIEXPORT void JNICALL RENDERER_METHOD(nativeTouchesEnd)(JNIEnv* env, jobject, jintArray ids, jfloatArray xs,
                                                         jfloatArray ys) {
    deliver(env, eng::TouchPhase::Ended, ids, xs, ys);
}

JNIEXPORT void JNICALL RENDERER_METHOD(nativeTouchesCancel)(JNIEnv* env, jobject, jintArray ids, jfloatArray xs,
                                                            jfloatArray ys) {
    deliver(env, eng::TouchPhase::Cancelled, ids, xs, ys);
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
