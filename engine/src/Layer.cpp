/*
 * Builds the two window-sized nodes, Layer and Scene, both anchored at their origin; the size is
 * read once, when init runs, and create hands them out autoreleased.
 */
#include "engine/Layer.h"

#include "engine/FrameContext.h"

namespace eng {

Layer* Layer::create() {
    auto* l = new Layer();
    l->init();
    l->autorelease();
    return l;
}

bool Layer::init() {
    anchor_ = {0, 0};
    setContentSize(FrameContext::current().getWinSize());
    return true;
}

Scene* Scene::create() {
    auto* s = new Scene();
    s->init();
    s->autorelease();
    return s;
}

bool Scene::init() {
    anchor_ = {0, 0};
    setContentSize(FrameContext::current().getWinSize());
    return true;
}

}  // namespace eng
