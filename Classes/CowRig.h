#pragma once
// The three cows and the seven moving parts every shown cow carries.
#include <functional>

#include "engine/Engine.h"

namespace cowrig {

// cowSelected values.
constexpr int kBlack = 1, kBrown = 2, kWhite = 3;

// Walk-cycle picture `frame` (1 standing, 2 and 3 walking) of a cow variant.
const char* framePath(int variant, int frame);
// Folder of the variant's ear, tail, tail-hair and nose pictures (ending in '/').
const char* partsFolder(int variant);

struct Parts {
    eng::Sprite* rightEar = nullptr;  // owned by the cow sprite, like all parts
    eng::Sprite* leftEar = nullptr;
    eng::Sprite* tail = nullptr;
    eng::Sprite* tailHairs = nullptr;  // a child of tail
    eng::Sprite* nose = nullptr;
    eng::Sprite* leftLens = nullptr;
    eng::Sprite* rightLens = nullptr;
};

// A cow sprite on frame 1 with its seven parts attached and idling. The mirrored cow faces the
// other way: it and every part are flipped and the parts use the mirrored layout. `picture`, when
// given, replaces frame 1 (a scene's own picture of the cow, drawn to the same rig).
eng::Sprite* makeCow(int variant, bool mirrored, Parts& parts, const char* picture = nullptr);

// The walk cycle, forever: frame 1, 0.3 s, frame 2, 0.3 s, frame 3, 0.3 s (each a call).
eng::ActionPtr walkCycle(std::function<void()> frame1, std::function<void()> frame2, std::function<void()> frame3);

}  // namespace cowrig

// The nine walk-cycle members (blackCowAnimation1 ... whiteCowAnimation3) for a scene class T that
// has changetexture and `eng::Sprite* cowSprite(int variant)`.
template <class T>
class CowAnimations {
public:
    void blackCowAnimation1() { frame(cowrig::kBlack, 1); }
    void blackCowAnimation2() { frame(cowrig::kBlack, 2); }
    void blackCowAnimation3() { frame(cowrig::kBlack, 3); }
    void brownCowAnimation1() { frame(cowrig::kBrown, 1); }
    void brownCowAnimation2() { frame(cowrig::kBrown, 2); }
    void brownCowAnimation3() { frame(cowrig::kBrown, 3); }
    void whiteCowAnimation1() { frame(cowrig::kWhite, 1); }
    void whiteCowAnimation2() { frame(cowrig::kWhite, 2); }
    void whiteCowAnimation3() { frame(cowrig::kWhite, 3); }

    // The walk cycle of `variant` through that variant's three members.
    eng::ActionPtr walkCycleOf(int variant) {
        switch (variant) {
            case cowrig::kBrown:
                return cowrig::walkCycle([this] { brownCowAnimation1(); }, [this] { brownCowAnimation2(); },
                                         [this] { brownCowAnimation3(); });
            case cowrig::kWhite:
                return cowrig::walkCycle([this] { whiteCowAnimation1(); }, [this] { whiteCowAnimation2(); },
                                         [this] { whiteCowAnimation3(); });
            default:
                return cowrig::walkCycle([this] { blackCowAnimation1(); }, [this] { blackCowAnimation2(); },
                                         [this] { blackCowAnimation3(); });
        }
    }

private:
    void frame(int variant, int n) {
        T* scene = static_cast<T*>(this);
        if (eng::Sprite* cow = scene->cowSprite(variant)) scene->changetexture(cow, cowrig::framePath(variant, n));
    }
};
