/*
 * Builds autoreleased sprites and turns each one's rectangle, flips, tint and world transform into
 * a quad for the renderer. The texture coordinates are relative to the picture itself; the cache's
 * drawing source carries the mapping onto an atlas page, which the renderer applies.
 */
#include "engine/Sprite.h"

#include "Json.h"
#include "engine/Renderer.h"
#include "engine/TextureCache.h"

namespace eng {

Sprite* Sprite::create(const std::string& path) {
    auto* s = new Sprite();
    Texture2D* tex = TextureCache::get().addImage(path);
    s->setTexture(tex);
    s->setTextureRect(Rect(0, 0, tex->getContentSize().width, tex->getContentSize().height));
    s->autorelease();
    return s;
}

Sprite* Sprite::create() {
    auto* s = new Sprite();
    s->autorelease();
    return s;
}

Sprite* Sprite::createWithTexture(Texture2D* tex) {
    auto* s = new Sprite();
    s->setTexture(tex);
    if (tex) s->setTextureRect(Rect(0, 0, tex->getContentSize().width, tex->getContentSize().height));
    s->autorelease();
    return s;
}

Sprite::~Sprite() = default;

void Sprite::setTexture(Texture2D* tex) { texture_.reset(tex); }

// Also resets the content size, so a stretched size has to be set after the rectangle.
void Sprite::setTextureRect(const Rect& r) {
    rect_ = r;
    setContentSize(r.size);
}

std::string Sprite::getPicturePath() const { return texture_ ? texture_->getPath() : std::string(); }

void Sprite::draw(Renderer& r, const Affine& world) {
    if (contentSize_.width <= 0 || contentSize_.height <= 0) return;
    Texture2D* tex = texture_ ? texture_.get() : TextureCache::get().white();
    float tw = float(tex->getPixelsWide()), th = float(tex->getPixelsHigh());
    float u0 = 0, u1 = 1, v0 = 1, v1 = 0;  // v runs down the picture: the bottom edge is v = 1
    if (texture_ && tw > 0 && th > 0 && rect_.size.width > 0 && rect_.size.height > 0) {
        // For a picture 64 high, a rectangle at y 16 of height 32 gives v1 = 0.25 at the top and
        // v0 = 0.75 at the bottom.
        u0 = rect_.origin.x / tw;
        u1 = (rect_.origin.x + rect_.size.width) / tw;
        v1 = rect_.origin.y / th;
        v0 = (rect_.origin.y + rect_.size.height) / th;
    }
    // Swapping after the rectangle is applied mirrors just the part shown.
    if (flipX_) std::swap(u0, u1);
    if (flipY_) std::swap(v0, v1);
    float w = contentSize_.width, h = contentSize_.height;
    // The order bottom left, bottom right, top left, top right is what the renderer's indices 0 1
    // 2, 2 1 3 rely on.
    Vec2 p0 = world.apply({0, 0}), p1 = world.apply({w, 0}), p2 = world.apply({0, h}), p3 = world.apply({w, h});
    uint8_t a = opacity_;
    QuadVertex v[4] = {{p0.x, p0.y, u0, v0, color_.r, color_.g, color_.b, a},
                       {p1.x, p1.y, u1, v0, color_.r, color_.g, color_.b, a},
                       {p2.x, p2.y, u0, v1, color_.r, color_.g, color_.b, a},
                       {p3.x, p3.y, u1, v1, color_.r, color_.g, color_.b, a}};
    r.drawQuad(TextureCache::get().drawSource(tex), blend_, v);
}

void Sprite::dumpFields(JsonWriter& out) const {
    out.str("pic", getPicturePath());
    if (flipX_) out.boolean("flipX", true);
}

}  // namespace eng
