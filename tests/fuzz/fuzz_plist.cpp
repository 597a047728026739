// Particle descriptions: any bytes are refused with a reason or give values inside the limits.
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/Particles.h"

namespace {
// The condition is negated as a whole so that NaN, which fails both comparisons, aborts too.
void within(float v, double lo, double hi) {
    if (!(v >= lo && v <= hi)) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::EmitterDef d;
    std::string error;
    std::vector<std::string> clamped;
    // The length is passed explicitly, so zero bytes in the input reach the parser instead of
    // ending the text.
    std::string xml(reinterpret_cast<const char*>(data), size);
    if (!eng::ParticleSystem::parsePlist(xml, "fx", d, error, &clamped)) {
        // A refusal without a reason counts as a failure.
        if (error.empty()) std::abort();
        return 0;
    }
    if (d.emitterType != 0 && d.emitterType != 1) std::abort();
    if (d.maxParticles < 1 || d.maxParticles > eng::kMaxParticles) std::abort();
    within(d.emissionRate, 0, eng::kMaxEmissionRate);
    within(d.life, 0, eng::kMaxParticleLife);
    within(d.lifeVar, 0, eng::kMaxParticleLife);
    within(d.startSize, 0, eng::kMaxParticleSize);
    // Unlike startSize, the end size may go down to -1.
    within(d.endSize, -1, eng::kMaxParticleSize);
    for (float c : {d.startColor.r, d.startColor.g, d.startColor.b, d.startColor.a, d.endColor.r, d.endColor.a})
        within(c, 0, 1);
    // These may point either way, so the limit applies to both signs, unlike the rates, lives and
    // start size above, which start at 0.
    for (float m : {d.speed, d.speedVar, d.gravity.x, d.gravity.y, d.radialAccel, d.tangentialAccel, d.maxRadius,
                    d.posVar.x, d.posVar.y})
        within(m, -eng::kMaxParticleMagnitude, eng::kMaxParticleMagnitude);
    for (float a : {d.angle, d.angleVar, d.startSpin, d.endSpin, d.rotatePerSecond})
        within(a, -eng::kMaxParticleAngle, eng::kMaxParticleAngle);
    return 0;
}
