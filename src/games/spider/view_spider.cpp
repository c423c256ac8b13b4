/*
 * Builds the objects of the Spider scene from the canvas size and ties them to the controller on
 * the root. The controller is added before the desk and the bar, and its fields are filled with
 * each object as it is made, along with the card size and the lower limit for columns. Taps on the
 * buttons and the stock lead back to it through handlers.
 */
#include "games/spider/view_spider.h"

#include <algorithm>

#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "games/common/side_services.h"
#include "games/common/side_view.h"
#include "games/spider/spider_solitaire.h"
#include "kit/theme.h"

namespace tarvik {

void BuildSpiderScene(engine::SceneObject& root) {
    auto& canvas = SideCanvas(root, "Canvas");
    SideBackground(canvas, true);
    engine::Vec2 size = canvas.Size();
    auto& manager = root.Add<SpiderSolitaire>();

    // Ten columns across the width; the cards as large as the width allows, up to a size that leaves long
    // columns room to stay readable.
    float pitch = std::min(250.f, (size.x - 80) / 10);
    // On a canvas 1920 wide the pitch is 184 and the card about 165.6 by 227.7. Above a pitch of
    // about 211 the card stays 190 wide and only the gaps grow.
    float cardWidth = std::min(pitch * 0.9f, 190.f);
    engine::Vec2 card{cardWidth, cardWidth * 352 / 256};
    manager.cardSize = card;
    float top = size.y / 2 - 190;
    manager.columnBottom = -size.y / 2 + 20;

    auto& desk = canvas.AddChild("Desk");
    desk.Fill();
    auto& bases = desk.AddChild("CardsContainer");
    bases.Fill();
    manager.cardsContainer = &bases;
    for (int i = 0; i < spider::kColumns; ++i) {
        auto& base = bases.AddChild("Column" + std::to_string(i));
        // The centres lie evenly about the middle: at pitch 184, column 0 is at -828 and column 9
        // at 828. Going half a card below top puts the slot's upper edge at top.
        base.Anchor({0.5f, 0.5f}, {0.5f, 0.5f}, {(i - 4.5f) * pitch, top - card.y / 2}, card);
        base.Add<engine::Image>("ui/card-slot", kit::colors::kCream.WithAlpha(0.35f)).raycastTarget = true;
        manager.columns[i] = &base;
    }

    // The top bar: buttons on the left, counters in the middle, completed runs and the stock on the right.
    float barY = size.y / 2 - 95;
    auto& bar = canvas.AddChild("TopBar");
    bar.Fill();
    auto button = [&](const char* name, const char* icon, float x, auto action) {
        auto& b = SideButton(bar, name, "", {130, 130}, {x, barY}, icon);
        // The handler outlives this function, so it keeps its own copies of the reference and the
        // action instead of using the locals captured above by reference.
        b.OnTap([m = engine::Ref<SpiderSolitaire>(manager), action] {
            if (m) action(*m);
        });
        return engine::Ref<engine::SceneObject>(b.Owner());
    };
    float left = -size.x / 2 + 100;
    button("MenuButton", "back", left, [](SpiderSolitaire& m) { m.gotoMenu(); });
    manager.undoButton = button("UndoButton", "undo", left + 160, [](SpiderSolitaire& m) { m.stepBack(); });
    manager.restartButton =
        button("RestartButton", "refresh", left + 320, [](SpiderSolitaire& m) { m.RestartGame(); });
    SideText(bar, "MovesTitle", side::Text("moves"), {200, 50}, {-260, barY + 30}, 34, true);
    manager.movesLabel = &SideText(bar, "Moves", "0", {200, 70}, {-260, barY - 25}, 50);
    SideText(bar, "TimeTitle", side::Text("time"), {200, 50}, {-40, barY + 30}, 34, true);
    manager.timeLabel = &SideText(bar, "Time", "0:00", {200, 70}, {-40, barY - 25}, 50);

    // Completed runs go to the deck block; the stock deals from the last pile, right-most.
    engine::Vec2 small = card * 0.6f;
    auto& done = desk.AddChild("DeckBlock");
    // The block's left edge is at 140, clear of the time counter, which ends at -40 + 100 = 60.
    done.Anchor({0.5f, 0.5f}, {0.5f, 0.5f}, {140 + small.x / 2, barY}, small);
    manager.deckBlock = &done;
    auto& stock = desk.AddChild("AddBlock");
    stock.Anchor({0.5f, 0.5f}, {0.5f, 0.5f}, {size.x / 2 - 40 - small.x / 2, barY}, small);
    auto& deal = stock.Add<engine::Button>();
    deal.pressedScale = 1;
    deal.OnTap([m = engine::Ref<SpiderSolitaire>(manager)] {
        if (m) m->AddCards();
    });
    // Fully transparent: it draws nothing but gives the stock block an area for taps to hit.
    stock.Add<engine::Image>("", engine::Color(0, 0, 0, 0)).raycastTarget = true;
    manager.addBlock = &stock;

    const CardLayers layers = AddCardLayers(desk);
    manager.cardsLayer = layers.cards;
    manager.dragLayer = layers.dragged;

    auto& popups = canvas.AddChild("PopupLayer");
    popups.Fill();
    manager.popupLayer = &popups;
}

}  // namespace tarvik
