#include "JniHost.h"

#include <algorithm>

#include "engine/Log.h"

namespace jnihost {

namespace {

// The calling thread's environment. The game thread is the host's rendering thread, which the
// VM already knows; any other thread is attached and stays attached for the life of the process.
JNIEnv* currentEnv(JavaVM* vm) {
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    jint got = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4);
    if (got == JNI_EDETACHED) {
#ifdef __ANDROID__
        if (vm->AttachCurrentThread(&env, nullptr) != JNI_OK) return nullptr;
#else
        if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return nullptr;
#endif
        return env;
    }
    return got == JNI_OK ? env : nullptr;
}

// A looked-up static method; the local class reference is released when it goes.
class StaticMethod {
public:
    StaticMethod(JavaVM* vm, const std::string& cls, const std::string& method, const std::string& sig)
        : env_(currentEnv(vm)) {
        if (!env_) return;
        std::string slashed = cls;
        std::replace(slashed.begin(), slashed.end(), '.', '/');
        class_ = env_->FindClass(slashed.c_str());
        if (!class_) {
            env_->ExceptionClear();
            return;
        }
        id_ = env_->GetStaticMethodID(class_, method.c_str(), sig.c_str());
        if (!id_) env_->ExceptionClear();
    }
    ~StaticMethod() {
        if (class_) env_->DeleteLocalRef(class_);
    }
    StaticMethod(const StaticMethod&) = delete;
    StaticMethod& operator=(const StaticMethod&) = delete;

    bool found() const { return id_ != nullptr; }
    JNIEnv* env() const { return env_; }
    jclass cls() const { return class_; }
    jmethodID id() const { return id_; }

    // A host method that threw: reported, and cleared so that later calls still work.
    bool threw(const std::string& method) const {
        if (!env_->ExceptionCheck()) return false;
        eng::log("host: %s threw", method.c_str());
        env_->ExceptionDescribe();
        env_->ExceptionClear();
        return true;
    }

private:
    JNIEnv* env_;
    jclass class_ = nullptr;
    jmethodID id_ = nullptr;
};

// Every call goes to the trace as the headless runner's host writes it.
void traceCall(const std::string& method, const std::string& more) {
    if (eng::trace::enabled()) eng::trace::emit("host", "\"call\":" + eng::trace::quote(method) + more);
}

}  // namespace

bool JniHost::callVoid(const std::string& cls, const std::string& method, const std::string& sig,
                       const std::string* stringArg) {
    StaticMethod m(vm_, cls, method, sig);
    if (!m.found()) {
        traceCall(method, ",\"found\":false");
        return false;
    }
    traceCall(method, stringArg ? ",\"arg\":" + eng::trace::quote(*stringArg) : std::string());
    JNIEnv* env = m.env();
    if (stringArg) {
        jstring text = env->NewStringUTF(stringArg->c_str());
        if (!text) {
            env->ExceptionClear();
            return true;
        }
        env->CallStaticVoidMethod(m.cls(), m.id(), text);
        env->DeleteLocalRef(text);
    } else {
        env->CallStaticVoidMethod(m.cls(), m.id());
    }
    m.threw(method);
    return true;
}

std::optional<bool> JniHost::callBool(const std::string& cls, const std::string& method, const std::string& sig) {
    StaticMethod m(vm_, cls, method, sig);
    if (!m.found()) {
        traceCall(method, ",\"found\":false");
        return std::nullopt;
    }
    jboolean answer = m.env()->CallStaticBooleanMethod(m.cls(), m.id());
    if (m.threw(method)) {
        traceCall(method, ",\"threw\":true");
        return std::nullopt;
    }
    traceCall(method, answer == JNI_TRUE ? ",\"result\":true" : ",\"result\":false");
    return answer == JNI_TRUE;
}

}  // namespace jnihost
