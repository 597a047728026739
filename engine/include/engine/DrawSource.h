#pragma once
// What the renderer draws a quad from, as the picture's owner (a texture, an atlas region, the
// cache's white patch) hands it over.

namespace eng {

class Texture2D;
struct SpriteMesh;

// What a quad is drawn from: the texture to bind, the move of the quad's picture coordinates onto it
// (u' = au * u + bu, v' = av * v + bv: a picture on an atlas page, or a page's white patch), and the
// picture's mesh, in the picture's own coordinates.
struct DrawSource {
    Texture2D* texture = nullptr;
    float au = 1, bu = 0, av = 1, bv = 0;
    const SpriteMesh* mesh = nullptr;
    // Pictureless drawing: any page's white patch serves as well, the previous quad's page's first,
    // so that it batches with it.
    bool white = false;
};

}  // namespace eng
