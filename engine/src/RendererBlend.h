#pragma once
// What the renderer's two units share: the blends they tell apart.
#include <GLES2/gl2.h>

#include "engine/Types.h"

namespace eng::render {

// Where a fragment of alpha 1 covers the frame whatever it held.
inline bool coversWhenOpaque(BlendFunc b) {
    return (b.src == GL_SRC_ALPHA || b.src == GL_ONE) && b.dst == GL_ONE_MINUS_SRC_ALPHA;
}

// The frame takes the fragment as it is: drawn with blending off.
constexpr BlendFunc kReplace{GL_ONE, GL_ZERO};

}  // namespace eng::render
