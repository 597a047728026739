/*
 * Simulates and draws particle effects described by an EmitterDef, which comes from an XML
 * property list or is built in code by createSmoke. create reads the file, parsePlist fills and
 * limits the definition, and createWithDef makes the node. Between onEnter and onExit the
 * scheduler drives update, which emits particles, moves the live ones and drops the dead; draw
 * turns each one left into a quad. All systems share one random generator, so a seeded run repeats
 * only if the calls come in the same order.
 */
#include "engine/Particles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>

#include <pugixml.hpp>

#include "engine/FrameContext.h"
#include "engine/FileUtils.h"
#include "Json.h"
#include "engine/Log.h"
#include "engine/NodeScheduler.h"
#include "engine/Renderer.h"
#include "engine/SmokePuff.h"
#include "engine/TextureCache.h"

namespace eng {

namespace {

// The generator's state must never be 0, because shifting and xoring 0 gives 0 for ever;
// seedRandom therefore replaces a seed of 0.
uint32_t g_rng = 0x9e3779b9u;

// Ranges from 0 up to but not including 1: the low 24 bits divided by 2^24, which a float holds
// exactly.
float random01() {
    g_rng ^= g_rng << 13;
    g_rng ^= g_rng >> 17;
    g_rng ^= g_rng << 5;
    return float(g_rng & 0xffffff) / float(0x1000000);
}
float randomMinus1To1() { return random01() * 2 - 1; }

constexpr double kDegToRad = std::numbers::pi / 180.0;

// The smoke's puff: the copy on the scene's atlas page if it has one, else made in code and kept in
// the texture cache under its key, so it reloads with the others after a lost context.
Texture2D* smokePuff() {
    if (Texture2D* t = TextureCache::get().pageCopy(kSmokePuffKey)) return t;
    if (Texture2D* t = TextureCache::get().getTextureForKey(kSmokePuffKey)) return t;
    auto px = smokePuffPixels();
    Texture2D* puff = Texture2D::createWithPixels(px.data(), kSmokePuffSide, kSmokePuffSide, kSmokePuffKey);
    puff->setListed(true);  // the asset build puts it on the pages of the scenes that draw it
    TextureCache::get().addTexture(kSmokePuffKey, puff);
    return puff;
}

// The type is the name of the value's element. For a true or false element it alone carries the
// value, as the text is not used.
struct PlistValue {
    std::string key, type, text;
};
struct PlistValues {
    std::vector<PlistValue> kv;
    const PlistValue* find(const char* k) const {
        for (auto& p : kv)
            if (p.key == k) return &p;
        return nullptr;
    }
};

}  // namespace

void ParticleSystem::seedRandom(uint32_t seed) { g_rng = seed ? seed : 0x9e3779b9u; }

// Absent keys leave their fields in d as they were, so the caller's defaults hold. Values out of
// range are limited, and noted if clamped is not null; unreadable numbers make the call fail.
// After a failure d may be partly filled.
bool ParticleSystem::parsePlist(const std::string& xml, const std::string& plistDir, EmitterDef& d,
                                std::string& error, std::vector<std::string>* clamped) {
    if (xml.size() > kMaxDescriptionBytes) {
        error = "too large (" + std::to_string(xml.size()) + " bytes, at most " + std::to_string(kMaxDescriptionBytes) + ")";
        return false;
    }
    pugi::xml_document doc;
    auto res = doc.load_buffer(xml.data(), xml.size());
    if (!res) {
        error = std::string("not well-formed XML: ") + res.description();
        return false;
    }
    pugi::xml_node dict = doc.child("plist").child("dict");
    if (!dict) {
        error = "no <plist><dict> element";
        return false;
    }
    PlistValues v;
    // Keys and values are siblings in turn, so a key at the end or one followed by another key has
    // no value.
    for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key")) {
        pugi::xml_node val = k.next_sibling();
        if (!val || std::strcmp(val.name(), "key") == 0) {
            error = std::string("key '") + k.text().as_string() + "' has no value";
            return false;
        }
        v.kv.push_back({k.text().as_string(), val.name(), val.text().as_string()});
    }

    // Collects the unreadable numbers, so one run reports them all and not just the first.
    std::vector<std::string> bad;
    // A number: <real> or <integer> whose whole text is a finite decimal; true and false count as 1 and 0.
    auto number = [&](const char* key, double& out) {
        const PlistValue* pv = v.find(key);
        if (!pv) return false;
        if (pv->type == "true" || pv->type == "false") {
            out = pv->type == "true" ? 1 : 0;
            return true;
        }
        const char* text = pv->text.c_str();
        char* end = nullptr;
        double x = std::strtod(text, &end);
        while (end && (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r')) ++end;
        // The text must be used up: "12 " passes, "12px" and an empty text do not. NaN has to be
        // caught here, since std::clamp would let it through. An absent key returned false earlier
        // without counting as an error.
        if ((pv->type != "real" && pv->type != "integer") || end == text || *end || !std::isfinite(x)) {
#if defined(__GNUC__) && !defined(__clang__)
            // GCC 12 at -O2 sees an overlapping copy in the strings' concatenation that cannot happen.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
            bad.push_back("'" + std::string(key) + "' is not a number (<" + pv->type + ">" + pv->text.substr(0, 40) + ")");
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
            return false;
        }
        out = x;
        return true;
    };
    auto note = [&](const char* key, double was, double now) {
        if (!clamped) return;
        char b[160];
        std::snprintf(b, sizeof b, "%s %g clamped to %g", key, was, now);
        clamped->push_back(b);
    };
    // Limits before the cast, so a huge double cannot overflow the float. A red of 1.5 with the
    // range 0 to 1 is noted and stored as 1.
    auto f = [&](const char* key, float& out, double lo, double hi) {
        double x;
        if (!number(key, x)) return;
        double c = std::clamp(x, lo, hi);
        if (c != x) note(key, x, c);
        out = float(c);
    };
    const double kMag = kMaxParticleMagnitude, kAng = kMaxParticleAngle;
    const double kLife = kMaxParticleLife, kSize = kMaxParticleSize;
    {
        double x;
        if (number("emitterType", x)) {
            if (x != 0 && x != 1) {
                if (clamped) clamped->push_back("emitterType " + trace::num(x) + " is neither 0 (gravity) nor 1 (radial): 0 taken");
                x = 0;
            }
            d.emitterType = int(x);
        }
        if (number("maxParticles", x)) {
            // Rounds first, then limits: 0.4 becomes 0 and then 1. At least 1 is needed because
            // update may build its rate from this count and divides by that rate.
            double c = std::clamp(std::round(x), 1.0, double(kMaxParticles));
            if (c != x) note("maxParticles", x, c);
            d.maxParticles = int(c);
        }
    }
    // A negative duration means no end, as update compares the time only when it is 0 or more.
    f("duration", d.duration, -1, 1e6);
    f("angle", d.angle, -kAng, kAng); f("angleVariance", d.angleVar, -kAng, kAng);
    f("speed", d.speed, -kMag, kMag); f("speedVariance", d.speedVar, -kMag, kMag);
    f("particleLifespan", d.life, 0, kLife); f("particleLifespanVariance", d.lifeVar, 0, kLife);
    f("startParticleSize", d.startSize, 0, kSize); f("startParticleSizeVariance", d.startSizeVar, 0, kSize);
    // A negative finish size makes emit keep the start size for the whole life, hence the lower
    // limit of -1.
    f("finishParticleSize", d.endSize, -1, kSize); f("finishParticleSizeVariance", d.endSizeVar, 0, kSize);
    f("startColorRed", d.startColor.r, 0, 1); f("startColorGreen", d.startColor.g, 0, 1);
    f("startColorBlue", d.startColor.b, 0, 1); f("startColorAlpha", d.startColor.a, 0, 1);
    f("startColorVarianceRed", d.startColorVar.r, 0, 1); f("startColorVarianceGreen", d.startColorVar.g, 0, 1);
    f("startColorVarianceBlue", d.startColorVar.b, 0, 1); f("startColorVarianceAlpha", d.startColorVar.a, 0, 1);
    f("finishColorRed", d.endColor.r, 0, 1); f("finishColorGreen", d.endColor.g, 0, 1);
    f("finishColorBlue", d.endColor.b, 0, 1); f("finishColorAlpha", d.endColor.a, 0, 1);
    f("finishColorVarianceRed", d.endColorVar.r, 0, 1); f("finishColorVarianceGreen", d.endColorVar.g, 0, 1);
    f("finishColorVarianceBlue", d.endColorVar.b, 0, 1); f("finishColorVarianceAlpha", d.endColorVar.a, 0, 1);
    f("gravityx", d.gravity.x, -kMag, kMag); f("gravityy", d.gravity.y, -kMag, kMag);
    f("radialAcceleration", d.radialAccel, -kMag, kMag); f("radialAccelVariance", d.radialAccelVar, -kMag, kMag);
    f("tangentialAcceleration", d.tangentialAccel, -kMag, kMag);
    f("tangentialAccelVariance", d.tangentialAccelVar, -kMag, kMag);
    f("sourcePositionx", d.sourcePos.x, -kMag, kMag); f("sourcePositiony", d.sourcePos.y, -kMag, kMag);
    f("sourcePositionVariancex", d.posVar.x, -kMag, kMag); f("sourcePositionVariancey", d.posVar.y, -kMag, kMag);
    f("rotationStart", d.startSpin, -kAng, kAng); f("rotationStartVariance", d.startSpinVar, -kAng, kAng);
    f("rotationEnd", d.endSpin, -kAng, kAng); f("rotationEndVariance", d.endSpinVar, -kAng, kAng);
    f("maxRadius", d.maxRadius, -kMag, kMag); f("maxRadiusVariance", d.maxRadiusVar, -kMag, kMag);
    f("minRadius", d.minRadius, -kMag, kMag);
    f("rotatePerSecond", d.rotatePerSecond, -kAng, kAng); f("rotatePerSecondVariance", d.rotatePerSecondVar, -kAng, kAng);
    f("emissionRate", d.emissionRate, 0, kMaxEmissionRate);
    // Blend factors: only the ones the graphics library knows; anything else keeps the default.
    auto blend = [&](const char* key, uint32_t& out) {
        double x;
        if (!number(key, x)) return;
        // Must be a whole number because of the cast below: 770 is 0x302 and passes, while 770.5
        // and 800 leave the field as it is.
        bool known = x == 0 || x == 1 || (x >= 0x300 && x <= 0x308 && x == std::floor(x));
        if (known) {
            out = uint32_t(x);
        } else if (clamped) {
            clamped->push_back(std::string(key) + " " + trace::num(x) + " is no blend factor: " + std::to_string(out) + " taken");
        }
    };
    blend("blendFuncSource", d.blend.src);
    blend("blendFuncDestination", d.blend.dst);
    if (!bad.empty()) {
        error.clear();
        for (auto& b : bad) error += (error.empty() ? "" : "; ") + b;
        return false;
    }
    // The picture's name is taken relative to the description's folder: "a.png" in "fx" becomes
    // "fx/a.png".
    if (const PlistValue* t = v.find("textureFileName"); t && !t->text.empty())
        d.textureFile = plistDir.empty() ? t->text : plistDir + "/" + t->text;
    // The usual convention: sources and offsets from the file are ignored in favour of the node.
    d.sourcePos = {};
    return true;
}

// maxParticles must not be negative, since the cast for reserve would make it a huge count;
// parsePlist holds it at 1 or more.
ParticleSystem* ParticleSystem::createWithDef(const EmitterDef& def) {
    auto* p = new ParticleSystem();
    p->def_ = def;
    p->particles_.reserve(size_t(def.maxParticles));
    if (!def.textureFile.empty()) {
        p->texture_.reset(TextureCache::get().addImage(def.textureFile));
    }
    p->autorelease();
    return p;
}

// Returns a node even if the description is missing or broken. Such a node has the default
// definition, is inactive and stays so, because resetSystem refuses a broken one.
ParticleSystem* ParticleSystem::create(const std::string& plistPath) {
    EmitterDef def;
    std::string error;
    bool ok = false;
    if (auto data = FileUtils::get().readAsset(plistPath)) {
        std::string dir = plistPath.substr(0, plistPath.find_last_of('/') == std::string::npos ? 0 : plistPath.find_last_of('/'));
        std::vector<std::string> clamped;
        ok = parsePlist(std::string(data->begin(), data->end()), dir, def, error, &clamped);
        if (!ok) log("particles: broken description '%s': %s", plistPath.c_str(), error.c_str());
        for (const std::string& c : clamped) log("particles: description '%s': %s", plistPath.c_str(), c.c_str());
    } else {
        log("particles: missing description '%s'", plistPath.c_str());
    }
    // parsePlist may have filled some fields before it failed.
    if (!ok) def = EmitterDef{};
    ParticleSystem* p = createWithDef(def);
    p->source_ = plistPath;
    if (!ok) {
        p->broken_ = true;
        p->active_ = false;
    }
    return p;
}

ParticleSystem* ParticleSystem::createSmoke() {
    EmitterDef d;
    d.maxParticles = 200;
    d.duration = -1;
    d.angle = 90;
    d.angleVar = 5;
    d.speed = 25;
    d.speedVar = 10;
    d.posVar = {20, 0};
    d.life = 4;
    d.lifeVar = 1;
    d.startSize = 60;
    d.startSizeVar = 10;
    d.endSize = -1;
    d.startColor = {0.8f, 0.8f, 0.8f, 1};
    d.startColorVar = {0.02f, 0.02f, 0.02f, 0};
    d.endColor = {0, 0, 0, 1};
    d.blend = BlendFunc::alphaBlend();
    // 200 / 4 = 50 births a second, so with a mean life of 4 seconds births and deaths balance
    // near the full 200.
    d.emissionRate = float(d.maxParticles) / d.life;
    ParticleSystem* p = createWithDef(d);
    p->texture_.reset(smokePuff());
    p->source_ = "smoke";
    return p;
}

ParticleSystem::~ParticleSystem() = default;

void ParticleSystem::setBlendAdditive(bool on) {
    def_.blend = on ? BlendFunc::additive() : BlendFunc::alphaBlend();
}

bool ParticleSystem::isBlendAdditive() const { return def_.blend == BlendFunc::additive(); }

// Ends the births only; particles already out live on in update until their time is up.
void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = def_.duration;
    emitCounter_ = 0;
}

void ParticleSystem::resetSystem() {
    if (broken_) return;
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    // The lambda holds a bare `this`, so the update must be gone before the node is; onExit
    // removes it.
    FrameContext::current().getScheduler().scheduleUpdate(this, [this](double dt) { update(dt); });
}

void ParticleSystem::onExit() {
    FrameContext::current().getScheduler().unscheduleUpdate(this);
    Node::onExit();
}

// Adds one particle without checking maxParticles, which is left to update. A varied value is its
// base plus the variance times a random number between -1 and 1, and changes are stored per second
// of life. The random draws come in a fixed order, so adding or moving one alters everything a
// seeded run produces afterwards.
void ParticleSystem::emit(Vec2 originWorld) {
    Particle p{};
    const EmitterDef& d = def_;
    p.timeToLive = std::max(0.0f, d.life + d.lifeVar * randomMinus1To1());
    p.pos = {d.sourcePos.x + d.posVar.x * randomMinus1To1(), d.sourcePos.y + d.posVar.y * randomMinus1To1()};
    p.startWorld = originWorld;
    auto c = [](float v, float var) { return std::clamp(v + var * randomMinus1To1(), 0.0f, 1.0f); };
    Color4F start{c(d.startColor.r, d.startColorVar.r), c(d.startColor.g, d.startColorVar.g),
                  c(d.startColor.b, d.startColorVar.b), c(d.startColor.a, d.startColorVar.a)};
    Color4F end{c(d.endColor.r, d.endColorVar.r), c(d.endColor.g, d.endColorVar.g),
                c(d.endColor.b, d.endColorVar.b), c(d.endColor.a, d.endColorVar.a)};
    p.color = start;
    // Only guards the divisions: a particle born with no time left is removed by the loop later in
    // the same update.
    float ttl = p.timeToLive > 0 ? p.timeToLive : 1;
    p.deltaColor = {(end.r - start.r) / ttl, (end.g - start.g) / ttl, (end.b - start.b) / ttl, (end.a - start.a) / ttl};
    p.size = std::max(0.0f, d.startSize + d.startSizeVar * randomMinus1To1());
    float endSize = d.endSize < 0 ? p.size : std::max(0.0f, d.endSize + d.endSizeVar * randomMinus1To1());
    p.deltaSize = (endSize - p.size) / ttl;
    p.rotation = d.startSpin + d.startSpinVar * randomMinus1To1();
    p.deltaRotation = (d.endSpin + d.endSpinVar * randomMinus1To1() - p.rotation) / ttl;
    float a = float((d.angle + d.angleVar * randomMinus1To1()) * kDegToRad);
    if (d.emitterType == 0) {
        float s = d.speed + d.speedVar * randomMinus1To1();
        p.dir = {std::cos(a) * s, std::sin(a) * s};
        p.radialAccel = d.radialAccel + d.radialAccelVar * randomMinus1To1();
        p.tangentialAccel = d.tangentialAccel + d.tangentialAccelVar * randomMinus1To1();
    } else {
        p.radius = d.maxRadius + d.maxRadiusVar * randomMinus1To1();
        p.angle = a;
        // Converted to radians, the unit of the angle that update adds it to.
        p.degreesPerSecond = float((d.rotatePerSecond + d.rotatePerSecondVar * randomMinus1To1()) * kDegToRad);
        p.deltaRadius = (d.minRadius - p.radius) / ttl;
    }
    particles_.push_back(p);
}

void ParticleSystem::update(double dtd) {
    float dt = float(dtd);
    if (active_ && !broken_) {
        // Without a rate of its own the emitter spreads maxParticles over one mean life; the floor
        // of 0.001 keeps the division finite when life is 0.
        float rate = def_.emissionRate > 0 ? def_.emissionRate : float(def_.maxParticles) / std::max(0.001f, def_.life);
        float interval = 1.0f / rate;
        emitCounter_ += dt;
        // Where the emitter stands now, once for every particle born this frame.
        Vec2 origin = emitCounter_ > interval ? convertToWorldSpace({0, 0}) : Vec2{};
        // Unused time carries over to the next frame. Starting from 0 with an interval of 0.02 and
        // a dt of 0.05, two particles are born and about 0.01 remains.
        while (particles_.size() < size_t(def_.maxParticles) && emitCounter_ > interval) {
            emit(origin);
            emitCounter_ -= interval;
        }
        // A full system saves up no time, or it would emit a burst as soon as places came free.
        if (particles_.size() >= size_t(def_.maxParticles)) emitCounter_ = 0;
        elapsed_ += dt;
        // Tested after the births, so even a duration of 0 gets one update in which to emit.
        if (def_.duration >= 0 && elapsed_ > def_.duration) stopSystem();
    }
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // The last particle takes the dead one's place and i stays, so the moved one is
            // handled next. Nothing is shifted, but the drawing order changes.
            particles_[i] = particles_.back();
            particles_.pop_back();
            continue;
        }
        if (def_.emitterType == 0) {
            Vec2 radial{0, 0};
            float len = p.pos.length();
            // At the emitter's origin there is no outward direction, and dividing by a length of 0
            // would give NaN, which would stay in the position from then on.
            if (len > 0) radial = {p.pos.x / len, p.pos.y / len};
            Vec2 tangential{-radial.y * p.tangentialAccel, radial.x * p.tangentialAccel};
            radial = radial * p.radialAccel;
            // The velocity changes first and the move uses the new one: from rest, with gravity
            // -100 and a dt of 0.1, the speed becomes -10 and the step -1.
            p.dir = p.dir + (radial + tangential + def_.gravity) * dt;
            p.pos = p.pos + p.dir * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            // The minus signs place the particle opposite its angle: angle 0 with radius 50 gives
            // (-50, 0). The position set by emit is overwritten here.
            p.pos = {-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius};
        }
        p.color = {p.color.r + p.deltaColor.r * dt, p.color.g + p.deltaColor.g * dt,
                   p.color.b + p.deltaColor.b * dt, p.color.a + p.deltaColor.a * dt};
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }
}

void ParticleSystem::draw(Renderer& r, const Affine& world) {
    if (particles_.empty()) return;
    Texture2D* tex = texture_ ? texture_.get() : TextureCache::get().white();
    // Particles stay where they were emitted: undo the emitter's movement since then.
    Affine inv = world.inverse();
    Vec2 nowWorld = world.apply({0, 0});
    // Rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128. Clamping is needed because update
    // adds to the colours without limiting them.
    auto b = [](float f) { return uint8_t(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); };
    for (const Particle& p : particles_) {
        // For an emitter without rotation or scale that was at x 100 at the birth and is at 130
        // now, the offset is -30, so the particle stays near 100.
        Vec2 local = p.pos + inv.applyVector(p.startWorld - nowWorld);
        float h = p.size / 2;
        float rad = float(-p.rotation * kDegToRad);
        float cs = std::cos(rad), sn = std::sin(rad);
        auto corner = [&](float x, float y) {
            return world.apply({local.x + x * cs - y * sn, local.y + x * sn + y * cs});
        };
        Vec2 q0 = corner(-h, -h), q1 = corner(h, -h), q2 = corner(-h, h), q3 = corner(h, h);
        uint8_t cr = b(p.color.r), cg = b(p.color.g), cb = b(p.color.b), ca = b(p.color.a);
        QuadVertex v[4] = {{q0.x, q0.y, 0, 1, cr, cg, cb, ca}, {q1.x, q1.y, 1, 1, cr, cg, cb, ca},
                           {q2.x, q2.y, 0, 0, cr, cg, cb, ca}, {q3.x, q3.y, 1, 0, cr, cg, cb, ca}};
        r.drawQuad(TextureCache::get().drawSource(tex), def_.blend, v);
    }
}

void ParticleSystem::dumpFields(JsonWriter& out) const {
    out.str("source", source_);
    out.boolean("active", active_);
    out.num("count", double(particles_.size()));
}

}  // namespace eng
