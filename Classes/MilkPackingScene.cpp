#include "MilkPackingScene.h"

#include "Layout.h"
#include "MilkFillingScene.h"
#include "PressLine.h"
#include "StoreScene.h"
#include "Switches.h"

using namespace eng;

namespace {

// Every pack stops under the press 2 s after it sets off; the belt takes each sealed one on, left
// of the box.
constexpr PressScene::Def kPress{
    {326.1971f, 147.99995f}, 2, {471.5493f, 356}, 0.4f, false,
    {
        {"milk filling scene/milk-pack2.png", {700.1971f, 147.99995f}, 4},
        {"milk filling scene/milk-pack2.png", {600.1971f, 147.99995f}, 3},
        {"milk filling scene/milk-pack2.png", {500.1971f, 147.99995f}, 2},
    },
};

}  // namespace

bool MilkPackingScene::init() {
    if (!initFrame()) return false;
    showAddBanner();
    setKeypadEnabled(true);

    using namespace layout;
    buildRoom(1, 2);
    // clang-format off
    build(this, canvasSize, {
        {&packs[0].node, "milkPack1",     "milk filling scene/milk-pack1.png",                   nullptr,    {-100.36612f, 140},       5},
        {&packs[1].node, "milkPack2",     "milk filling scene/milk-pack1.png",                   nullptr,    {-100.09848f, 140},       5},
        {&packs[2].node, "milkPack3",     "milk filling scene/milk-pack1.png",                   nullptr,    {-100.7605f, 140},        5},
        {&box,           "box",           "milk packing/box.png",                                nullptr,    {802.16895f, 147.99998f}, 1},
        {&boxSlot1,      "boxSlot1",      "milk packing/milk-in-box.png",                        nullptr,    {781.2675f, 150},         5, Hidden},
        {&boxSlot2,      "boxSlot2",      "milk packing/milk-in-box.png",                        nullptr,    {826.90137f, 153.99998f}, 5, Hidden},
        {&boxSlot3,      "boxSlot3",      "milk packing/milk-in-box.png",                        nullptr,    {874.2253f, 159.99998f},  5, Hidden},
    });
    // clang-format on
    startLine(kPress, [this](Ref* s) { menuNextBack(s); });

    // clang-format off
    build(this, canvasSize, {
        {&switchBase,     "switchBase",     switches::kBase,       nullptr, {471.5493f, 356},  1},
        {&indicationHand, "indicationHand", "indication-hand.png", nullptr, {471.39438f, 340}, 21, Hidden, 0.5f, 0.5f, 90},
    });
    // clang-format on
    indicationHand->runAction(hint::pulse(0.6f, 0.5f));
    startBelt();

    Sprite* const slots[3] = {boxSlot1, boxSlot2, boxSlot3};
    for (int i = 0; i < 3; ++i) {
        // The slot is hidden, but its box counts all the same.
        Drag::Def d = PressLine::carry(packs[i].node, slots[i], &packs[i].placed,
                                       [this] { return boxingAllowed; });
        d.onPlaced = [pack = d.node, slot = d.target] {
            pack->setVisible(false);
            slot->setVisible(true);
        };
        packDrags[i] = Drag(std::move(d));
    }

    setTouchEnabled(true);
    return true;
}

// --- touches ------------------------------------------------------------------------------------

void MilkPackingScene::onTouchesBegan(const std::vector<Touch*>& touches, Event*) {
    if (touches.empty()) return;
    Vec2 p = pointOf(touches);
    // Each pack on its own: a touch where two overlap picks up both.
    for (Drag& d : packDrags) d.began(p);
}

void MilkPackingScene::onTouchesMoved(const std::vector<Touch*>& touches, Event*) {
    if (touches.empty()) return;
    Vec2 p = pointOf(touches);
    Vec2 previous = touches[0]->getPreviousLocation();
    for (Drag& d : packDrags) d.moved(p, previous);
    if (allPlaced()) nextButton->setVisible(true);
}

// --- the press ----------------------------------------------------------------------------------

// The last pack has left the press: boxing begins.
void MilkPackingScene::lastLeft() { boxingAllowed = true; }

std::vector<Node*> MilkPackingScene::waitingFor() {
    // While the switches work, their pointing hand shows the way.
    if (!boxingAllowed) return {};
    std::vector<Node*> out;
    for (const Pack& pack : packs)
        if (!pack.placed) out.push_back(pack.node);
    return out.empty() ? SceneFrameBase::waitingFor() : out;
}

// --- buttons and leaving ------------------------------------------------------------------------

void MilkPackingScene::menuNextBack(Ref* sender) {
    if (sender == nextButton) {
        leaveTo(&StoreScene::scene);
    } else if (sender == backButton) {
        leaveTo(&MilkFillingScene::scene);
    }
}

VELLOMAR_REGISTER_SCENE(MilkPackingScene);
