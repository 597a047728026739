#pragma once
// An off-screen picture that nodes can be drawn into and that can be saved as a PNG.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Node.h"

namespace eng {

// RGBA pixels (rows top first) as a PNG file's bytes; empty when they cannot be encoded.
std::vector<uint8_t> encodePng(const std::vector<uint8_t>& rgba, int w, int h);
// Writes them as a PNG file, encoded first and then written whole or not at all (an earlier file at
// the path stays as it was); false with the reason in `why` (if given) when it cannot.
bool writePngFile(const std::string& path, const std::vector<uint8_t>& rgba, int w, int h, std::string* why = nullptr);

class Sprite;
class Texture2D;

class RenderTexture : public Node {
public:
    // A w x h pixel target, cleared to transparent; shown through its sprite child.
    static RenderTexture* create(int w, int h);
    ~RenderTexture() override;

    // Starts drawing into the texture, keeping what it holds.
    void begin();
    // Starts drawing into the texture after clearing it to (r, g, b, a), each 0 to 1.
    void beginWithClear(float r, float g, float b, float a);
    // Draws `node` with its own position, scale and rotation, as if its parent stood at the origin.
    void drawNode(Node* node);
    // Ends drawing; later drawing goes to the screen again.
    void end();
    // The sprite showing the texture (its blend function decides how the texture is drawn).
    Sprite* getSprite() const { return sprite_; }
    // Pixels, RGBA, rows top first.
    std::vector<uint8_t> readPixels();
    // Saves the texture as a PNG the right way up, whole or not at all (an earlier file at the path
    // stays as it was when the save fails); false (logged, reason in `why` if given) on failure.
    bool saveToFile(const std::string& fullPath, std::string* why = nullptr);
    // After the graphics context was lost: every live render texture gets a new, cleared target.
    static void reloadAll();
    int getPixelsWide() const { return w_; }
    int getPixelsHigh() const { return h_; }
    const char* kind() const override { return "node"; }

private:
    RenderTexture() = default;
    bool initWithSize(int w, int h);
    // Makes the texture and framebuffer in the current context (cleared to transparent).
    void createTarget();
    RefPtr<Texture2D> texture_;
    Sprite* sprite_ = nullptr;
    unsigned fbo_ = 0;
    int w_ = 0, h_ = 0;
    bool drawing_ = false;
};

}  // namespace eng
