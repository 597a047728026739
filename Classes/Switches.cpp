/*
 * Creates the two buttons and swaps which one shows; both come back without a parent, so the
 * caller has to add them.
 */
#include "Switches.h"

using namespace eng;

namespace switches {

namespace {
ImageButton* make(const char* pic, const char* name, Vec2 at, Handler handler) {
    ImageButton* b = ImageButton::create(pic, pic, std::move(handler));
    b->setName(name);
    b->setPosition(at);
    return b;
}
}  // namespace

ImageButton* makeStart(Vec2 at, Handler handler, bool enabled) {
    ImageButton* b = make(kStart, "startSwitch", at, std::move(handler));
    b->setEnabled(enabled);
    return b;
}

ImageButton* makeStop(Vec2 at, Handler handler) {
    ImageButton* b = make(kStop, "stopSwitch", at, std::move(handler));
    // Hidden here because makeStart leaves its button visible, so a new pair begins in the waiting
    // look.
    b->setVisible(false);
    return b;
}

void showStop(ImageButton* start, ImageButton* stop) {
    start->setVisible(false);
    stop->setVisible(true);
}

void showStart(ImageButton* start, ImageButton* stop) {
    stop->setVisible(false);
    start->setVisible(true);
}

}  // namespace switches
