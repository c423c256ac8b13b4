/*
 * Builds the Klondike scene under a given root and hands the KlondikeManager references to the
 * objects it works with. The desk, with its piles and card layers, is scaled as a whole to fit the
 * canvas, while the side bar and popups hang on the canvas and keep their size. Taps on the stock
 * and the side buttons lead to manager calls; no cards are created here.
 */
#include "games/klondike/view_klondike.h"

#include <algorithm>

#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "games/common/best_scores.h"
#include "games/common/side_services.h"
#include "games/common/side_view.h"
#include "games/klondike/klondike_manager.h"
#include "kit/theme.h"

namespace tarvik {

namespace {
// Positions are in desk units, before the desk's scaling. The pitch leaves 240 - 200 = 40 between
// cards side by side, and the rows leave 540 - 225 - 275 = 40 between them.
constexpr float kPitch = 240;
constexpr float kTopRow = 540;
constexpr float kColumnTop = 225;
const engine::Vec2 kCard{200, 275};

engine::SceneObject& Pile(engine::SceneObject& desk, const std::string& name, engine::Vec2 position) {
    auto& pile = desk.AddChild(name);
    pile.Anchor({0.5f, 0.5f}, {0.5f, 0.5f}, position, kCard);
    auto& image = pile.Add<engine::Image>("ui/card-slot", kit::colors::kCream.WithAlpha(0.35f));
    image.raycastTarget = true;
    return pile;
}
}  // namespace

void BuildKlondikeScene(engine::SceneObject& root) {
    auto& canvas = SideCanvas(root, "Canvas");
    SideBackground(canvas, true);
    auto& desk = canvas.AddChild("Desk");
    desk.Fill();
    // The piles span 1640 units; on a narrow screen the table shrinks so that it stays clear of the buttons
    // down the left edge and keeps equal margins.
    const float tableWidth = 6 * kPitch + kCard.x;
    // The side bar is centred at 95 and 150 wide, so it ends at 170, inside this margin.
    constexpr float kSideBarRoom = 190;
    // A canvas 1200 wide gives (1200 - 380) / 1640 = 0.5. The cap of 1 keeps wide screens from
    // enlarging the table. The width is read once, while building.
    float fit = std::min(1.f, (canvas.Size().x - 2 * kSideBarRoom) / tableWidth);
    desk.localScale = {fit, fit, 1};
    auto& manager = root.Add<Klondike::KlondikeManager>();
    manager.desk = &desk;
    // The manager gets the same size as the slots, so change it through kCard.
    manager.cardSize = kCard;

    auto& stock = Pile(desk, "Deck", {-3 * kPitch, kTopRow});
    auto& stockButton = stock.Add<engine::Button>();
    stockButton.pressedScale = 1;
    // The handler keeps a Ref and tests it, so a tap does nothing once that reference is empty.
    stockButton.OnTap([m = engine::Ref<Klondike::KlondikeManager>(manager)] {
        if (m) m->OnClickedTopCard();
    });
    manager.stockBase = &stock;
    auto& waste = desk.AddChild("OpenCards");
    waste.Anchor({0.5f, 0.5f}, {0.5f, 0.5f}, {-2 * kPitch, kTopRow}, kCard);
    manager.wasteBase = &waste;
    // Foundation i stands at i * 240, directly above column i + 3.
    for (int i = 0; i < klondike::kCollections; ++i)
        manager.collections[i] = &Pile(desk, "Collection" + std::to_string(i), {i * kPitch, kTopRow});
    for (int i = 0; i < klondike::kColumns; ++i)
        manager.columns[i] = &Pile(desk, "Column" + std::to_string(i), {(i - 3) * kPitch, kColumnTop});

    const CardLayers layers = AddCardLayers(desk);
    manager.cardsLayer = layers.cards;
    manager.dragLayer = layers.dragged;
    auto& highlight = desk.AddChild("PlaceHolderHighliter");
    // Twenty units larger than a card each way, which leaves a rim of 10 on every side.
    highlight.Anchor({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, kCard + engine::Vec2{20, 20});
    highlight.Add<engine::Image>("ui/card-glow");
    highlight.SetActive(false);
    manager.placeHolderHighliter = &highlight;

    // The buttons and counters down the left edge.
    auto& side = canvas.AddChild("SideBar");
    side.Anchor({0, 0.5f}, {0.5f, 0.5f}, {95, 0}, {150, 1440});
    auto button = [&](const char* name, const char* icon, float y, auto action) {
        auto& b = SideButton(side, name, "", {130, 130}, {0, y}, icon);
        // The Ref and the action are copied into the handler because it outlives this function's
        // locals.
        b.OnTap([m = engine::Ref<Klondike::KlondikeManager>(manager), action] {
            if (m) action(*m);
        });
    };
    button("MenuButton", "back", 560, [](Klondike::KlondikeManager& m) { m.ShowGameExitWindow(); });
    button("UndoButton", "undo", 400, [](Klondike::KlondikeManager& m) { m.GoBackOneStep(); });
    button("RestartButton", "refresh", 240, [](Klondike::KlondikeManager& m) { m.RestartGame(); });
    SideText(side, "MovesTitle", side::Text("moves"), {150, 50}, {0, 80}, 34, true);
    manager.movesLabel = &SideText(side, "Moves", "0", {150, 70}, {0, 30}, 48);
    SideText(side, "TimeTitle", side::Text("time"), {150, 50}, {0, -60}, 34, true);
    manager.timeLabel = &SideText(side, "Time", "0:00", {150, 70}, {0, -110}, 48);

    auto& popups = canvas.AddChild("PopupLayer");
    popups.Fill();
    manager.popupLayer = &popups;
    auto& info = SidePanel(popups, "Info", {1100, 160}, {0, 0});
    // The notice's panel is no raycast target, so its image does not catch taps meant for the
    // table.
    if (auto* image = info.Get<engine::Image>()) image->raycastTarget = false;
    auto& infoText = SideText(info, "Text", "", {1040, 120}, {0, 0}, 52);
    auto& notice = info.Add<IngameNotification>();
    notice.title = &infoText;
    // In over 0.25 s, out from 3 s on over 0.25 s, and no new notice for 0.3 s after.
    notice.fadeIn = 0.25f;
    // The fade-in's 0.25 s plus this hold make the 3 s at which the fade-out starts; change them
    // together.
    notice.hold = 2.75f;
    notice.fadeOut = 0.25f;
    notice.rest = 0.3f;
    manager.info = &notice;
}

}  // namespace tarvik
