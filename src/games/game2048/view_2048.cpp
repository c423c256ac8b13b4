#include "games/game2048/view_2048.h"

#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "games/common/best_scores.h"
#include "games/common/side_services.h"
#include "games/common/side_view.h"
#include "games/game2048/game_manager_2048.h"
#include "kit/theme.h"

namespace tarvik {

namespace {

// Flat colour: tiles and cells are plain shapes on the board's panel.
engine::Image& Flat(engine::SceneObject& o, engine::Color color) {
    return o.Add<engine::Image>("", color);
}

// A quiet caption over a value: the info block's groups.
engine::Label& Group(engine::SceneObject& info, const std::string& name, const std::string& caption,
                     const std::string& valueName, engine::Label** title = nullptr) {
    auto& group = info.AddChild(name);
    group.SetSize({600, 200});
    auto& t = SideText(group, "Title", caption, {580, 70}, {0, 50}, 44, true);
    if (title) *title = &t;
    auto& value = SideText(group, valueName, "0", {580, 110}, {0, -40}, 84);
    value.SetFace(engine::FontFace::Bold);
    return value;
}

}  // namespace

void ArrangeInfoBlock2048(engine::SceneObject& info, bool tablet) {
    const char* names[] = {"Points", "Best", "Place", "Leader"};
    for (int i = 0; i < 4; ++i) {
        auto* group = info.FindChild(names[i]);
        if (!group) continue;
        if (tablet) {
            float f = (i + 0.5f) / 4;
            group->Anchor({f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {360, 200});
        } else {
            float f = 1 - (i + 0.5f) / 4;
            group->Anchor({0.5f, f}, {0.5f, 0.5f}, {0, 0}, {600, 200});
        }
        for (auto& child : group->Children()) {
            auto size = child->Size();
            child->SetSize({tablet ? 340 : 580, size.y});
        }
    }
}

void BuildTile2048(engine::SceneObject& root) {
    root.SetSize({138, 138});
    auto& cell = root.Add<Cell>();
    auto& bg = root.AddChild("Background");
    bg.Fill();
    Flat(bg, kit::colors::kCream);
    auto& text = root.AddChild("Value");
    text.Fill(8, 8, 8, 8);
    auto& label = text.Add<engine::Label>("2", kTileFont);
    label.SetFace(engine::FontFace::Bold);
    label.color = kTileDarkText;
    label.minSize = 20;
    cell.label = &label;
    cell.background = &bg;
    cell.colors = {engine::Color::Hex(0xFBF3E2), engine::Color::Hex(0xF3DDB4), engine::Color::Hex(0xF2A85B),
                   engine::Color::Hex(0xEE8A45), engine::Color::Hex(0xE56A3C), engine::Color::Hex(0xD9482E),
                   engine::Color::Hex(0xE9C46A), engine::Color::Hex(0xE7B73F), engine::Color::Hex(0xFFAE1A),
                   engine::Color::Hex(0xFF9900), engine::Color::Hex(0xFFC000)};
}

void Build2048Scene(engine::SceneObject& root) {
    auto& canvas = SideCanvas(root, "GUI Layer");
    SideBackground(canvas, false);
    auto& manager = root.Add<GameManager2048>();
    manager.guiLayer = &canvas;

    // The board: four boards of cells, only one active, and the layer the tiles move on.
    auto& field = canvas.AddChild("GameFieldBlock");
    field.Anchor({0.5f, 0.5f}, {0.5f, 0.5f}, {-420, -20}, {kBoard2048, kBoard2048});
    auto& frame = field.Add<engine::Image>("ui/panel");
    frame.type = engine::Image::Type::Sliced;
    for (float& b : frame.border) b = 32;
    frame.borderScale = 1.5f;
    for (int n : {3, 4, 6, 8}) {
        auto& board = field.AddChild("board" + std::to_string(n) + "x" + std::to_string(n));
        board.Fill(20, 20, 20, 20);
        float pitch = (kBoard2048 - 40) / n;
        for (int x = 1; x <= n; ++x)
            for (int y = 1; y <= n; ++y) {
                auto& cell = board.AddChild(std::to_string(x) + std::to_string(y));
                cell.Anchor(
                    {0.5f, 0.5f}, {0.5f, 0.5f},
                    {-(kBoard2048 - 40) / 2 + (x - 0.5f) * pitch, (kBoard2048 - 40) / 2 - (y - 0.5f) * pitch},
                    {pitch - 14, pitch - 14});
                Flat(cell, kit::colors::kCream.WithAlpha(0.12f));
            }
        board.SetActive(false);
        manager.boards[n] = &board;
    }
    auto& cells = field.AddChild("CellLayer");
    cells.Fill(20, 20, 20, 20);
    manager.gameFieldBlock = &field;
    manager.cellLayer = &cells;

    // Points, the best and the leaderboard.
    auto& info = SidePanel(canvas, "InfoBlock", {680, 1000}, {640, 40});
    manager.infoBlock = &info;
    manager.playerPoints = &Group(info, "Points", side::Text("points"), "PlayerPoints");
    engine::Label* bestTitle = nullptr;
    manager.highScore = &Group(info, "Best", side::Text("high_score"), "HighScore", &bestTitle);
    manager.highScoreTitle = bestTitle;
    manager.playerPositionInLeaderboard =
        &Group(info, "Place", side::Text("leaderboard_position"), "PlayerPositionInLeaderboard");
    manager.leaderPoints = &Group(info, "Leader", side::Text("leader_points"), "LeaderPoints");
    ArrangeInfoBlock2048(info, false);

    auto& menu = SideButton(canvas, "MenuButton", "", {150, 150}, {0, 0}, "back");
    menu.Owner().Anchor({0, 1}, {0.5f, 0.5f}, {130, -120}, {150, 150});
    menu.OnTap([m = engine::Ref<GameManager2048>(manager)] {
        if (m) m->GotoMenu();
    });
    manager.menuButton = &menu.Owner();
    auto& undo = SideButton(canvas, "UndoButton", side::Text("undo"), {500, 140}, {640, -570}, "undo");
    undo.OnTap([m = engine::Ref<GameManager2048>(manager)] {
        if (m) m->Undo();
    });
    manager.undoButton = &undo.Owner();

    // The tablet places: the info in a row at the top, the board under it, the buttons below the board.
    auto place = [&](const char* name, engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size) {
        auto& o = canvas.AddChild(name);
        o.Anchor(anchor, {0.5f, 0.5f}, position, size);
        return engine::Ref<engine::SceneObject>(o);
    };
    manager.ipadGameField = place("IpadGameField", {0.5f, 0.5f}, {0, -50}, {1000, 1000});
    manager.ipadInfoBlock = place("IpadInfoBlock", {0.5f, 1}, {0, -130}, {1440, 220});
    manager.ipadMenuButton = place("IpadMenuButton", {0.5f, 0}, {-300, 85}, {150, 150});
    manager.ipadUndoButton = place("IpadUndoButton", {0.5f, 0}, {170, 85}, {500, 140});

    // The end panels and the record notice.
    auto endPanel = [&](const char* name, const std::string& text) {
        auto& panel = SidePanel(canvas, name, {1000, 360}, {-420, -20});
        SideText(panel, "Title", text, {900, 200}, {0, 0}, 110, false, true);
        panel.SetActive(false);
        return engine::Ref<engine::SceneObject>(panel);
    };
    manager.gameOver = endPanel("GameOver", side::Text("game_over"));
    manager.victory = endPanel("Victory", side::Text("victory"));
    auto& notice = SidePanel(canvas, "InGameNotification", {1000, 180}, {-420, 560});
    auto& noticeText = SideText(notice, "Title", "", {940, 140}, {0, 0}, 64, false, true);
    auto& notification = notice.Add<IngameNotification>();
    notification.title = &noticeText;
    manager.inGameNotification = &notification;
    if (auto* image = notice.Get<engine::Image>()) image->raycastTarget = false;

    root.Add<SwipeHandler>().gameManager2048 = &manager;
}

}  // namespace tarvik
