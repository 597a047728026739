#pragma once
// A node showing one picture (or a rectangle of it).
#include <string>

#include "engine/Node.h"

namespace eng {

class Texture2D;

class Sprite : public Node {
public:
    // A sprite showing the picture at an asset path (a visible placeholder if it cannot be loaded).
    static Sprite* create(const std::string& path);
    // A sprite without a picture; give it a texture rectangle to give it a size.
    static Sprite* create();
    static Sprite* createWithTexture(Texture2D* tex);
    ~Sprite() override;

    // Shows `tex`; the texture rectangle and content size stay as they are.
    void setTexture(Texture2D* tex);
    Texture2D* getTexture() const { return texture_.get(); }
    // Part of the picture shown, in texture pixels (y down from the picture's top); also sets the
    // content size to the rectangle's size.
    void setTextureRect(const Rect& r);
    const Rect& getTextureRect() const { return rect_; }
    void setFlippedX(bool f) { flipX_ = f; }
    bool isFlippedX() const { return flipX_; }
    void setFlippedY(bool f) { flipY_ = f; }
    bool isFlippedY() const { return flipY_; }
    void setBlendFunc(BlendFunc b) { blend_ = b; }
    BlendFunc getBlendFunc() const { return blend_; }
    // Asset path of the picture shown ("" without one).
    std::string getPicturePath() const;

    void draw(Renderer& r, const Affine& world) override;
    const char* kind() const override { return "sprite"; }
    void dumpFields(JsonWriter& out) const override;

protected:
    Sprite() = default;

private:
    RefPtr<Texture2D> texture_;
    Rect rect_;
    bool flipX_ = false, flipY_ = false;
    BlendFunc blend_;
};

}  // namespace eng
