#include "JvmDesktop.h"

#include <EGL/egl.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include "common/EglOffscreen.h"
#include "common/SdlAudio.h"
#include "common/Session.h"
#include "engine/Engine.h"

namespace jvmdesktop {

namespace {

// Both live until the process ends, like the application object; the VM may unload nothing.
platform::EglOffscreen* g_offscreen = nullptr;
std::ofstream* g_trace = nullptr;

// System.getProperty(name), or nothing when it is unset or cannot be asked.
std::optional<std::string> systemProperty(JNIEnv* env, const char* name) {
    jclass system = env->FindClass("java/lang/System");
    if (!system) {
        env->ExceptionClear();
        return std::nullopt;
    }
    std::optional<std::string> value;
    jmethodID get = env->GetStaticMethodID(system, "getProperty", "(Ljava/lang/String;)Ljava/lang/String;");
    jstring key = get ? env->NewStringUTF(name) : nullptr;
    if (key) {
        auto text = static_cast<jstring>(env->CallStaticObjectMethod(system, get, key));
        if (text && !env->ExceptionCheck()) {
            if (const char* utf = env->GetStringUTFChars(text, nullptr)) {
                value = utf;
                env->ReleaseStringUTFChars(text, utf);
            }
        }
        if (text) env->DeleteLocalRef(text);
        env->DeleteLocalRef(key);
    }
    if (env->ExceptionCheck()) env->ExceptionClear();
    env->DeleteLocalRef(system);
    return value;
}

// A setting: the system property `property`, else the environment variable `variable`.
std::optional<std::string> setting(JNIEnv* env, const char* property, const char* variable) {
    if (auto v = systemProperty(env, property); v && !v->empty()) return v;
    if (const char* v = std::getenv(variable); v && *v) return std::string(v);
    return std::nullopt;
}

bool openTrace(const std::string& path, std::string& error) {
    auto* out = new std::ofstream(path, std::ios::trunc);
    if (!*out) {
        delete out;
        error = "cannot write the trace '" + path + "'";
        return false;
    }
    g_trace = out;
    // Flushed line by line: the host reads it while the game runs.
    eng::trace::setSink([](const std::string& line) { *g_trace << line << '\n' << std::flush; });
    return true;
}

}  // namespace

bool readSettings(JNIEnv* env, platform::SessionSettings& out, std::string& error) {
    if (auto trace = setting(env, "vellomar.trace", "VELLOMAR_TRACE"))
        if (!openTrace(*trace, error)) return false;
    if (auto assets = setting(env, "vellomar.assets", "VELLOMAR_ASSETS")) out.assets = *assets;
    if (auto writable = setting(env, "vellomar.writable", "VELLOMAR_WRITABLE")) out.writable = *writable;
    // Decoded but silent: a desktop VM has no speaker worth waking; a phone build brings its own audio.
    out.audio = [] { return platform::SdlAudio::open(true); };
    return true;
}

bool makeSurface(int w, int h, std::string& error) {
    if (eglGetCurrentContext() != EGL_NO_CONTEXT) return true;
    if (w <= 0 || h <= 0) {
        error = "the surface size must be positive, not " + std::to_string(w) + "x" + std::to_string(h);
        return false;
    }
    auto* gl = new platform::EglOffscreen();
    if (!gl->create(w, h, error)) {
        delete gl;
        return false;
    }
    g_offscreen = gl;
    return true;
}

unsigned framebuffer() { return g_offscreen ? g_offscreen->framebuffer() : 0; }

bool renewOwnSurface(std::string& error) { return !g_offscreen || g_offscreen->recreate(error); }

bool saveFrame(const std::string& path) {
    if (!g_offscreen) return false;
    return platform::writePng(path, g_offscreen->readPixels(), g_offscreen->width(), g_offscreen->height());
}

}  // namespace jvmdesktop
