#pragma once
// The cache that loads each picture once: its path map, the atlas pages of the scene being made, and
// what goes when a scene goes. When the pictures are decoded and uploaded is its queue's to say.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Atlas.h"
#include "engine/Mesh.h"
#include "engine/PictureDecoder.h"
#include "engine/DrawSource.h"
#include "engine/Texture.h"

namespace eng {

class DecodeQueue;

// Told what each scene draws, for the asset step's list of each scene's pictures.
class DrawRecorder {
public:
    virtual ~DrawRecorder() = default;
    // `picture` was drawn in a frame of `scene` after `quadsBefore` other quads of that frame.
    virtual void pictureDrawn(const std::string& scene, const std::string& picture, long quadsBefore) = 0;
    // A frame of `scene` was drawn with `drawCalls` draw calls.
    virtual void frameDrawn(const std::string& scene, long drawCalls) = 0;
};

class TextureCache {
public:
    static TextureCache& get();
    TextureCache();
    ~TextureCache();
    // The texture of a picture, loaded on first use; a missing or undecodable picture is logged with
    // its path and a visible placeholder texture stands in for it.
    Texture2D* addImage(const std::string& path);
    // The same for a picture of `scene`: the copy on that scene's page first (a scene changing its
    // pictures while it leaves under the fade keeps to its own page).
    Texture2D* addImage(const std::string& path, const std::string& scene);
    // A texture made in code whose pixels the asset build also put on the scene's page, under
    // `key`: that copy (autoreleased, not cached), or null.
    Texture2D* pageCopy(const std::string& key);
    Texture2D* getTextureForKey(const std::string& path) const;
    // Keeps a texture made in code under `key`, so it reloads with the others.
    void addTexture(const std::string& key, Texture2D* tex);
    // Re-uploads every cached texture (surface re-creation).
    void reloadAllTextures();
    // Releases textures nobody but the cache holds.
    void removeUnusedTextures();
    // The same, keeping placeholders: a missing picture is reported once, not once a scene.
    void removeUnusedPictures();
    void removeAllTextures();
    // A file of the asset folder now exists (in the browser the files come over the network, and a
    // scene may be made before its files are in): the placeholder that stood in for it while it
    // was missing is dropped (sprites showing it keep it), and so is a missing atlas page's place,
    // so that the next scene asking for it loads the real picture. A placeholder for a file that
    // was there but broken stays for good.
    void fileArrived(const std::string& path);
    size_t count() const { return textures_.size(); }
    // Bytes the cached textures hold: decoded pixels in memory, and on the GPU.
    size_t cpuBytes() const;
    size_t gpuBytes() const;
    // A 1x1 white texture for pictureless drawing.
    Texture2D* white();

    // Once a frame, before it is drawn: the decoder's share on the game thread, then, while the fade
    // still hides the new scene (`behindFade`), the pictures decoded so far taken; else every
    // picture asked for finished (a scene shown is shown whole) and, with no fade at all, the next
    // scene's pages decoded ahead. Uploads a share of them in a frame that is `drawn`.
    void frameStep(bool behindFade, bool fading, bool drawn);
    // A picture's file is read and its header checked when it is asked for, so its size is known at
    // once; its data is decoded by the decoder. These take the decoded pixels on the game thread, in
    // the order the pictures were asked for, so a picture found broken only now is logged at the
    // same point of the game whatever the decoder's speed. finishDecoding waits for every picture
    // asked for so far (before a frame that shows a new scene); drawSource for the picture drawn and
    // those asked for before it.
    void finishDecoding();
    // Takes what is decoded by now without waiting (the broken ones are left for finishDecoding)
    // and, when `uploadBytes` is not 0, uploads such pictures until that many bytes went to the GPU
    // (at least one): a frame's share while a fade hides the new scene.
    void takeDecoded(size_t uploadBytes);
    // Pictures still being decoded.
    size_t decodingCount() const;
    // Pictures decoded, not on the GPU yet (takeDecoded sends them).
    size_t uploadingCount() const;
    // Wall seconds the game thread has waited for the decoder so far (for the runner's stats).
    double decodeWaitSeconds() const;
    // Once every frame, drawn or not, before the decoded pictures are taken: a decoder on the game
    // thread decodes its share here.
    void pumpDecoding();
    // Which decoder the platform uses (the threaded one unless told otherwise); made on first use,
    // dropped when the cache is emptied. Pictures still decoding are finished first.
    using DecoderMaker = std::function<std::unique_ptr<PictureDecoder>()>;
    void setDecoderMaker(DecoderMaker make);
    // Wall time a decoder on the game thread may take a frame.
    void setDecodeSecondsPerFrame(double s);
    double decodeSecondsPerFrame() const;
    // Bytes a drawn frame may upload of pictures decoded behind a fade or ahead, in slices of whole
    // rows: by default a megabyte (about 1 ms of the game thread with the software driver), so that
    // a large page goes up over several frames, each well within its time.
    void setUploadBytesPerFrame(size_t n);
    size_t uploadBytesPerFrame() const;
    // For tests: the decoder decodes nothing but what is waited for (PictureDecoder::holdBack).
    void holdDecoding(bool on);

    // The scene that comes next along the story: once no fade runs, its atlas pages are read (one
    // a frame) and decoded behind the scene playing, and handed to that scene when it is made. One
    // scene ahead at most: another call, or another scene made, drops them. Quiet: a page that
    // cannot be used is left for its scene to load and report. "" drops them.
    void decodeAhead(const std::string& scene);
    // The same for the scene the program starts on, every page read at once: they decode while the
    // graphics and the sound start, and the scene takes them when it is made.
    void decodeFirstScene(const std::string& scene);
    // Off: decodeAhead does nothing (for comparisons).
    void setDecodeAheadOn(bool on);
    // In a frame without a fade: reads the next page to decode ahead, takes those decoded and
    // uploads up to `uploadBytes` of them (0 in a frame not drawn).
    void advanceAhead(size_t uploadBytes);
    size_t aheadCount() const;

    // Atlas pages (Atlas.h): a scene's pages are loaded when the scene is made, and its pictures
    // come from them; a picture on no page of the scene, or on a page that cannot be used, is
    // loaded on its own.
    static constexpr const char* kAtlasManifest = Atlas::kManifest;
    void beginScene(const std::string& name);
    // The first page of the scene being made or running (null without pages).
    Texture2D* scenePage() const { return atlas_.scenePage(); }
    size_t pageCount() const { return atlas_.pageCount(); }
    // How many pages, and bytes of their pixels, one scene may have (Atlas::kMaxScenePages and
    // Atlas::kMaxSceneBytes unless told otherwise).
    void setScenePageLimits(int pages, size_t bytes) { atlas_.setSceneLimits(pages, bytes); }

    // What a quad showing `tex` (a picture, the white texture, a texture made in code) is drawn
    // from: a picture on a page from its page, the white texture from the scene's first page's white
    // patch once it is decoded. Nothing unfinished is drawn: a picture still decoding is finished
    // first, also in frames not seen, so that one found broken is logged at the same frame either way.
    DrawSource drawSource(Texture2D* tex);

    // Which scene is being drawn, for the recorder: each picture drawn is told to it with the quads
    // drawn before it in its frame.
    void setDrawingScene(const std::string& name) {
        drawingScene_ = name;
        drawIndex_ = 0;
    }
    const std::string& drawingScene() const { return drawingScene_; }
    // A frame drawn with this many draw calls.
    void noteFrame(long drawCalls) {
        if (recorder_) recorder_->frameDrawn(drawingScene_, drawCalls);
    }
    // Not held; null: none.
    void setDrawRecorder(DrawRecorder* r) { recorder_ = r; }

private:
    // A texture from a PNG file in the asset folder (a picture, or anything else drawn from a
    // file), autoreleased; null, logged with the path, when the file cannot be used or its pixels
    // would take more than `maxBytes`.
    Texture2D* loadFileTexture(const std::string& path, size_t maxBytes = SIZE_MAX);
    void removeUnused(bool keepPlaceholders);
    std::map<std::string, Texture2D*> textures_;
    std::set<std::string> missing_;  // pictures and pages found missing, until their file arrives
    MeshFile meshes_;
    Atlas atlas_;
    Texture2D* white_ = nullptr;
    std::string drawingScene_;
    long drawIndex_ = 0;
    DrawRecorder* recorder_ = nullptr;
    std::unique_ptr<DecodeQueue> queue_;  // the decoding and uploading of the pictures, and the look-ahead
};

}  // namespace eng
