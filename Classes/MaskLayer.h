#pragma once
// Cuts an object's picture with a mask picture: the object is drawn into an off-screen texture, then
// the mask is drawn into the same texture changing only its alpha, and the layer shows the texture.
// Where the mask is opaque the object becomes transparent. No scene uses it.
#include "engine/Engine.h"

class MaskLayer : public eng::Node {
public:
    // A layer showing `object` cut by `mask`, the texture drawn with ordinary alpha blending;
    // handed to the release pool.
    static MaskLayer* createMaskForObject(eng::Node* object, eng::Sprite* mask);
    // The same, the texture drawn with its two blend weights exchanged: the cut-out part covers
    // what lies beneath with the texture's colour and the rest lets it show through.
    static MaskLayer* createMaskForObject1(eng::Node* object, eng::Sprite* mask);
    ~MaskLayer() override;

    // Takes references on `object` and `mask`, sets the mask's blend function and builds the
    // canvas-sized texture at the canvas centre. A null object or mask is reported and the layer
    // stays usable (it draws nothing until both are set). Always true.
    bool initWithObject(eng::Node* object, eng::Sprite* mask);
    bool initWithObject1(eng::Node* object, eng::Sprite* mask);

    // Redraws object and mask into the texture cleared to transparent.
    void mask();
    // Redraws object and mask into the texture cleared to (r, g, b, a), each 0 to 1.
    void maskWithClear(float r, float g, float b, float a);
    // Draws object and mask over what the texture already holds.
    void maskWithoutClear();
    // Draws the mask alone over what the texture holds (e.g. a second mask after setMask).
    void reDrawMask();

    // The node that is masked; the layer takes a reference on it and gives up the one on the old.
    void setObject(eng::Node* node);
    // The mask; its blend function is set so that it only takes alpha away. The layer takes a
    // reference on it and gives up the one on the old.
    void setMask(eng::Sprite* sprite);
    // The mask in use (null if none was given).
    eng::Sprite* maskSprite() { return maskImage.get(); }

protected:
    MaskLayer() = default;

private:
    bool initWith(eng::Node* object, eng::Sprite* mask, eng::BlendFunc textureBlend);
    // One pass into the texture: begin (clearing to `clear` if given), the object if asked, then the
    // mask into the alpha channel alone.
    void drawIntoTexture(const eng::Color4F* clear, bool withObject);

    eng::Size canvasSize;
    // Neither the object nor the mask is a child: they are drawn only into the texture. Setting
    // again what is held keeps it alive on the way.
    eng::RefPtr<eng::Sprite> maskImage;
    eng::RefPtr<eng::Node> object;
    eng::RenderTexture* renderTexture = nullptr;  // owned by the layer as its child
};
