#pragma once
// Particle systems: from a particle-designer .plist description or the built-in smoke preset.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Node.h"

namespace eng {

class Texture2D;

// Limits of a description's values: anything beyond is clamped to them and the clamp logged.
constexpr int kMaxParticles = 2000;
constexpr float kMaxEmissionRate = 10000;     // particles a second
constexpr float kMaxParticleLife = 60;        // seconds, life and its variance
constexpr float kMaxParticleSize = 1024;      // points, sizes and their variances
constexpr float kMaxParticleMagnitude = 1e5f; // speeds, accelerations, radii, offsets
constexpr float kMaxParticleAngle = 36000;    // degrees, angles and spins
constexpr size_t kMaxDescriptionBytes = 1 << 20;

// What an emitter does; filled from a .plist or by a preset.
struct EmitterDef {
    int emitterType = 0;  // 0 gravity, 1 radial
    int maxParticles = 100;
    float duration = -1;  // seconds of emission; -1 forever
    float emissionRate = 0;  // particles per second; 0 means maxParticles / life
    float angle = 90, angleVar = 0;
    float speed = 0, speedVar = 0;
    float life = 1, lifeVar = 0;
    float startSize = 10, startSizeVar = 0, endSize = -1, endSizeVar = 0;  // endSize -1: same as start
    Color4F startColor{1, 1, 1, 1}, startColorVar{0, 0, 0, 0};
    Color4F endColor{1, 1, 1, 0}, endColorVar{0, 0, 0, 0};
    Vec2 gravity;
    float radialAccel = 0, radialAccelVar = 0, tangentialAccel = 0, tangentialAccelVar = 0;
    Vec2 sourcePos, posVar;
    float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;
    float maxRadius = 0, maxRadiusVar = 0, minRadius = 0, rotatePerSecond = 0, rotatePerSecondVar = 0;
    BlendFunc blend = BlendFunc::additive();
    std::string textureFile;  // asset path of the particle picture
};

class ParticleSystem : public Node {
public:
    // A system described by a .plist; a missing or broken file is logged and gives an emitter that
    // emits nothing.
    static ParticleSystem* create(const std::string& plistPath);
    static ParticleSystem* createWithDef(const EmitterDef& def);
    // The built-in smoke: soft grey puffs rising, drawn with a round puff made in code.
    static ParticleSystem* createSmoke();
    ~ParticleSystem() override;

    // Parses a .plist description; false (with `error` naming every bad key) when it is malformed or
    // a value is not a number. Values out of range are clamped; `clamped` gets one note for each.
    static bool parsePlist(const std::string& xml, const std::string& plistDir, EmitterDef& out,
                           std::string& error, std::vector<std::string>* clamped = nullptr);

    void setLife(float s) { def_.life = s; }
    void setLifeVar(float s) { def_.lifeVar = s; }
    void setDuration(float s) { def_.duration = s; }
    void setStartColor(Color4F c) { def_.startColor = c; }
    void setEndColor(Color4F c) { def_.endColor = c; }
    void setStartColorVar(Color4F c) { def_.startColorVar = c; }
    void setEndColorVar(Color4F c) { def_.endColorVar = c; }
    void setGravity(Vec2 g) { def_.gravity = g; }
    void setEmissionRate(float r) { def_.emissionRate = r; }
    void setRadialAccel(float a) { def_.radialAccel = a; }
    void setRadialAccelVar(float a) { def_.radialAccelVar = a; }
    void setSpeed(float s) { def_.speed = s; }
    // Additive blending on (source alpha, one) or off (source alpha, one minus source alpha).
    void setBlendAdditive(bool on);
    bool isBlendAdditive() const;
    const EmitterDef& def() const { return def_; }

    // Stops emitting; living particles finish their lives.
    void stopSystem();
    // Starts emitting again from the beginning, dropping living particles.
    void resetSystem();
    bool isActive() const { return active_; }
    size_t getParticleCount() const { return particles_.size(); }
    // True when the description could not be read (the system emits nothing).
    bool isBroken() const { return broken_; }

    void onEnter() override;
    void onExit() override;
    void update(double dt);
    void draw(Renderer& r, const Affine& world) override;
    const char* kind() const override { return "particles"; }
    void dumpFields(JsonWriter& out) const override;

    // Seeds the particle random source (particles never consume the C library's lrand48).
    static void seedRandom(uint32_t seed);

private:
    ParticleSystem() = default;
    struct Particle {
        Vec2 pos;        // relative to the emitter origin, in the emitter's space
        Vec2 startWorld; // emitter origin in world space when emitted
        Vec2 dir;
        Color4F color, deltaColor;
        float size, deltaSize, rotation, deltaRotation;
        float timeToLive;
        float radialAccel, tangentialAccel;
        float angle, degreesPerSecond, radius, deltaRadius;
    };
    // Adds one particle; `originWorld` is the emitter's origin in world space.
    void emit(Vec2 originWorld);
    EmitterDef def_;
    std::vector<Particle> particles_;
    RefPtr<Texture2D> texture_;
    double elapsed_ = 0, emitCounter_ = 0;
    bool active_ = true, broken_ = false;
    std::string source_;
};

}  // namespace eng
