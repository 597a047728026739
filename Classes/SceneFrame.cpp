/*
 * Gives the game's scenes their common behaviour: start-up, touch tests, sounds, picture swaps,
 * the success burst, the buttons and the per-frame hint. A scene's init calls initFrame first,
 * because placement here and in the scenes reads the canvasSize it stores. addNextBack then fills
 * nextButton, still hidden; once a scene shows it, waitingFor offers it and updateHint passes it
 * to the hint. A scene can leave through leaveTo, which builds the next one and hands it to the
 * director.
 */
#include "SceneFrame.h"

#include <algorithm>

#include "HostBridge.h"

using namespace eng;

void SceneFrameBase::onKeyBackClicked() {
    ::host::showExitDialogue();
    log("You pressed back button");
}

void SceneFrameBase::onTouchesCancelled(const std::vector<Touch*>& touches, Event* event) {
    onTouchesEnded(touches, event);
}

bool SceneFrameBase::initFrame() {
    if (!Layer::init()) return false;
    canvasSize = Director::getInstance()->getWinSize();
    return true;
}

void SceneFrameBase::showParitcles() {
    // An earlier burst is replaced without being stopped: it keeps its own lifetime.
    successParticles = ParticleSystem::create("CowSoundParticels/giftShopSuccessStars.plist");
    successParticles->setName("successParticles");
    successParticles->setPosition(canvasSize.width / 2, canvasSize.height / 2);
    successParticles->setScale(3);
    addChild(successParticles, 30);
    // The timer is an action of the layer itself, so stopping the layer's actions within that
    // second would cancel the stop too.
    runAction(sequence(delay(1), call(this, &SceneFrameBase::stopParticle)));
    AudioEngine::get().playEffect("CowSoundParticels/sparkle.mp3");
}

void SceneFrameBase::stopParticle() {
    if (successParticles) successParticles->stopSystem();
}

void SceneFrameBase::changetexture(Sprite* sprite, std::string path) {
    Texture2D* tex = TextureCache::get().addImage(path, getName());
    sprite->setContentSize(tex->getContentSize());
    sprite->setTexture(tex);
}

std::vector<Node*> SceneFrameBase::waitingFor() {
    // A scene that never called addNextBack has a null nextButton and waits for nothing here.
    if (nextButton && nextButton->isVisible()) return {nextButton};
    return {};
}

void SceneFrameBase::updateHint() {
    Director* d = Director::getInstance();
    // Only the scene being played shows it: not one fading in, nor one on its way out.
    if (d->isChangingScene() || d->getRunningScene() != getParent()) {
        // Hidden before returning, or a hint already on show would stay up through the fade.
        hint_.hide();
        return;
    }
    hint_.update(waitingFor());
}

namespace {

// `n`'s box in canvas points.
Rect canvasBox(const Node* n) {
    // The box comes in the parent's space, so the parent's world transform carries it to the
    // canvas.
    Rect b = n->getBoundingBox();
    return n->getParent() ? n->getParent()->nodeToWorldTransform().applyRect(b) : b;
}

}  // namespace

bool SceneFrameBase::hits(const Node* n, Vec2 p, std::initializer_list<const Node*> others) {
    Rect b = canvasBox(n);
    if (b.containsPoint(p)) return true;
    if (b.size.width >= kFinger && b.size.height >= kFinger) return false;
    // Each side is widened on its own: a 40 by 100 box reaches 80 by 100 about the same centre, so
    // a touch 30 to the right of the centre misses the box but still counts.
    const float w = std::max(b.size.width, kFinger), h = std::max(b.size.height, kFinger);
    Rect reach(b.getMidX() - w / 2, b.getMidY() - h / 2, w, h);
    if (!reach.containsPoint(p)) return false;
    for (const Node* o : others)
        if (o != n && canvasBox(o).containsPoint(p)) return false;
    return true;
}

void SceneFrameBase::click() { AudioEngine::get().playEffect("CowSoundParticels/click.mp3"); }

Menu* SceneFrameBase::addMenu(int z) {
    Menu* menu = Menu::create();
    // With the menu at the origin, its buttons' positions read directly as canvas points.
    menu->setPosition(0, 0);
    menu->setReach(kFinger);
    addChild(menu, z);
    return menu;
}

void SceneFrameBase::openURL(const char* url) { ::host::openURL(url); }
void SceneFrameBase::showAddBanner() { ::host::showAddBanner(); }
void SceneFrameBase::hideAddBanner() { ::host::hideAddBanner(); }
void SceneFrameBase::menuCloseCallback(Ref*) { Director::getInstance()->end(); }

Menu* SceneFrameBase::addNextBack(int z, std::function<void(Ref*)> handler, Vec2 nextAt, Vec2 backAt) {
    nextButton = ImageButton::create("btns 2/next-btn.png", "btns 2/next-btn.png", handler);
    nextButton->setName("nextButton");
    nextButton->setPosition(nextAt);
    nextButton->setVisible(false);
    backButton = ImageButton::create("btns 2/back-btn.png", "btns 2/back-btn.png", handler);
    backButton->setName("backButton");
    backButton->setPosition(backAt);
    // Round arrows: the corners of their boxes lie over the play (the washing cow's ear).
    nextButton->setRound(true);
    backButton->setRound(true);
    Menu* menu = addMenu(z);
    menu->addChild(nextButton);
    menu->addChild(backButton);
    return menu;
}

void SceneFrameBase::leaveTo(Scene* (*make)(), bool stopEffects, float fade) {
    // Stopped first, since the other order would cut off the tap just started.
    if (stopEffects) AudioEngine::get().stopAllEffects();
    AudioEngine::get().playEffect("CowSoundParticels/general_tap.mp3");
    Director::getInstance()->replaceScene(transitionFade(fade, make()));
}

void SceneFrameBase::showNotBuiltYet(const char* name, Color3B colour) {
    Sprite* panel = Sprite::create();
    panel->setTextureRect({0, 0, canvasSize.width, canvasSize.height});
    panel->setPosition(canvasSize.width / 2, canvasSize.height / 2);
    panel->setColor(colour);
    addChild(panel, 0);
    log("%s is not built yet", name);
}
