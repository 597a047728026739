/*
 * Draws an object and then a mask into an off-screen texture, where the mask's pass touches
 * nothing but alpha. Both factories end in initWith() and differ only in how the finished texture
 * is blended onto the screen. The public drawing methods all lead to drawIntoTexture(), differing
 * in whether they clear first and draw the object again. Creating the layer or changing its object
 * or mask draws nothing, so one of them must be called before a change shows.
 */
#include "MaskLayer.h"

#include "engine/Renderer.h"

using namespace eng;

namespace {

// With only the alpha channel writable this multiplies the texture's alpha by (1 - mask alpha).
constexpr BlendFunc kMaskBlend{blend::kZero, blend::kOneMinusSrcAlpha};
constexpr BlendFunc kTextureBlend{blend::kSrcAlpha, blend::kOneMinusSrcAlpha};
// Where the texture's alpha is 0.75, the ordinary blend shows 0.75 of its colour and this one
// 0.25. At alpha 0 the texture covers fully, even with a bare clear colour.
constexpr BlendFunc kTextureBlendExchanged{blend::kOneMinusSrcAlpha, blend::kSrcAlpha};

constexpr const char* kNoObject = "Invalid sprite for OBJECT";
constexpr const char* kNoMask = "Invalid sprite for mask";

}  // namespace

MaskLayer* MaskLayer::createMaskForObject(Node* object, Sprite* mask) {
    auto* layer = new MaskLayer();
    layer->initWithObject(object, mask);
    // The caller must add the layer to a node or retain it before the pool is drained, or it is
    // destroyed.
    layer->autorelease();
    return layer;
}

MaskLayer* MaskLayer::createMaskForObject1(Node* object, Sprite* mask) {
    auto* layer = new MaskLayer();
    layer->initWithObject1(object, mask);
    layer->autorelease();
    return layer;
}

// Releases the texture; the references on object and mask are given up afterwards by their own
// fields.
MaskLayer::~MaskLayer() { removeAllChildren(true); }

bool MaskLayer::initWithObject(Node* node, Sprite* sprite) { return initWith(node, sprite, kTextureBlend); }

bool MaskLayer::initWithObject1(Node* node, Sprite* sprite) {
    return initWith(node, sprite, kTextureBlendExchanged);
}

bool MaskLayer::initWith(Node* node, Sprite* sprite, BlendFunc textureBlend) {
    logAssert(node != nullptr, kNoObject);
    logAssert(sprite != nullptr, kNoMask);
    Node::init();
    object.reset(node);
    canvasSize = Director::getInstance()->getWinSize();
    maskImage.reset(sprite);
    if (maskImage) maskImage->setBlendFunc(kMaskBlend);
    if (renderTexture) removeChild(renderTexture);  // initialised again: the new texture replaces it
    renderTexture = RenderTexture::create(int(canvasSize.width), int(canvasSize.height));
    if (renderTexture) {
        // Governs how the finished texture appears on screen, not how things are drawn into it.
        renderTexture->getSprite()->setBlendFunc(textureBlend);
        renderTexture->setPosition(canvasSize.width / 2, canvasSize.height / 2);
        addChild(renderTexture, 0);
    }
    // Also true if the texture could not be created; drawing then does nothing.
    return true;
}

void MaskLayer::mask() { maskWithClear(0, 0, 0, 0); }

void MaskLayer::maskWithClear(float r, float g, float b, float a) {
    Color4F clear{r, g, b, a};
    drawIntoTexture(&clear, true);
}

void MaskLayer::maskWithoutClear() { drawIntoTexture(nullptr, true); }

// Each pass multiplies what is left: a mask of alpha 0.5 drawn twice takes alpha 1 down to 0.5,
// then 0.25.
void MaskLayer::reDrawMask() { drawIntoTexture(nullptr, false); }

void MaskLayer::setObject(Node* node) {
    logAssert(node != nullptr, kNoObject);
    object.reset(node);
}

void MaskLayer::setMask(Sprite* sprite) {
    logAssert(sprite != nullptr, kNoMask);
    maskImage.reset(sprite);
    // This changes the sprite itself, so it would blend this way wherever else it is drawn.
    if (maskImage) maskImage->setBlendFunc(kMaskBlend);
}

void MaskLayer::drawIntoTexture(const Color4F* clear, bool withObject) {
    // A missing object or mask was reported when it came in; the texture keeps what it holds.
    Renderer* renderer = Director::getInstance()->getRenderer();
    if (!object || !maskImage || !renderTexture || !renderer) return;
    if (clear)
        renderTexture->beginWithClear(clear->r, clear->g, clear->b, clear->a);
    else
        renderTexture->begin();
    // Must precede the mask, which can only reduce alpha already in the texture.
    if (withObject) renderTexture->drawNode(object.get());
    renderer->setColorMask(false, false, false, true);
    renderTexture->drawNode(maskImage.get());
    // Without this, everything drawn afterwards would write alpha only.
    renderer->setColorMask(true, true, true, true);
    renderTexture->end();
}
