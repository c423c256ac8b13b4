#include "games/blocks/view_blocks.h"

#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "games/blocks/game_manager_puzzle_block.h"
#include "games/common/best_scores.h"
#include "games/common/side_services.h"
#include "games/common/side_view.h"
#include "kit/theme.h"

namespace tarvik {

namespace {

engine::Label& Group(engine::SceneObject& info, const std::string& name, const std::string& caption,
                     engine::Vec2 position, const std::string& valueName, engine::Label** title = nullptr) {
    auto& group = info.AddChild(name);
    group.Anchor({0.5f, 0.5f}, {0.5f, 0.5f}, position, {340, 200});
    auto& t = SideText(group, "Title", caption, {330, 70}, {0, 50}, 44, true);
    if (title) *title = &t;
    auto& value = SideText(group, valueName, "0", {330, 110}, {0, -40}, 80);
    value.SetFace(engine::FontFace::Bold);
    return value;
}

void Frame(engine::SceneObject& o) {
    auto& frame = o.Add<engine::Image>("ui/panel");
    frame.type = engine::Image::Type::Sliced;
    for (float& b : frame.border) b = 32;
    frame.borderScale = 1.5f;
}

}  // namespace

void BuildPuzzleFigure(engine::SceneObject& root) {
    root.SetSize({5 * kBlocksPitch, 5 * kBlocksPitch});
    root.Add<PuzzleFigureDragHandler>();
    for (int x = 1; x <= 5; ++x)
        for (int y = 1; y <= 5; ++y) {
            auto& cell = root.AddChild(std::to_string(x) + std::to_string(y));
            cell.Anchor({0.5f, 0.5f}, {0.5f, 0.5f}, {(x - 3) * kBlocksPitch, (3 - y) * kBlocksPitch},
                        {kBlocksPitch - 8, kBlocksPitch - 8});
            cell.Add<engine::Image>("", kit::colors::kAmber.WithAlpha(0));
        }
}

void BuildPuzzleBlockScene(engine::SceneObject& root) {
    auto& canvas = SideCanvas(root, "GUI Layer");
    SideBackground(canvas, false);
    auto& manager = root.Add<GameManagerPuzzleBlock>();
    manager.guiLayer = &canvas;
    manager.defaultSkin = kit::colors::kCream.WithAlpha(0.1f);
    manager.figureOnBoardSprite = kit::colors::kAmberDeep;
    manager.activeCellSprite = kit::colors::kCream.WithAlpha(0.55f);
    manager.disapperarLineSprite = kit::colors::kAmber;

    auto& field = canvas.AddChild("GameFieldBlock");
    field.Anchor({0.5f, 0.5f}, {0.5f, 0.5f}, {-440, -20}, {kBlocksBoard, kBlocksBoard});
    Frame(field);
    auto& board = field.AddChild("Board");
    board.Fill(20, 20, 20, 20);
    float half = (kBlocksBoard - 40) / 2;
    for (int x = 1; x <= 9; ++x)
        for (int y = 1; y <= 9; ++y) {
            auto& cell = board.AddChild(std::to_string(x) + std::to_string(y));
            cell.Anchor({0.5f, 0.5f}, {0.5f, 0.5f},
                        {-half + (x - 0.5f) * kBlocksPitch, half - (y - 0.5f) * kBlocksPitch},
                        {kBlocksPitch - 8, kBlocksPitch - 8});
            cell.Add<engine::Image>("", manager.defaultSkin);
        }
    // The 3 x 3 blocks, marked by fine lines.
    for (int i = 1; i < 3; ++i) {
        auto& v = board.AddChild("BlockLineV" + std::to_string(i));
        v.Anchor({0.5f, 0.5f}, {0.5f, 0.5f}, {-half + 3 * i * kBlocksPitch, 0}, {6, 2 * half});
        v.Add<engine::Image>("", kit::colors::kRim.WithAlpha(0.5f));
        auto& h = board.AddChild("BlockLineH" + std::to_string(i));
        h.Anchor({0.5f, 0.5f}, {0.5f, 0.5f}, {0, half - 3 * i * kBlocksPitch}, {2 * half, 6});
        h.Add<engine::Image>("", kit::colors::kRim.WithAlpha(0.5f));
    }
    manager.gameFieldBlock = &field;
    manager.activeBoard = &board;

    auto& info = SidePanel(canvas, "InfoBlock", {1000, 440}, {700, 440});
    manager.infoBlock = &info;
    manager.playerPoints = &Group(info, "Points", side::Text("points"), {-250, 90}, "PlayerPoints");
    engine::Label* bestTitle = nullptr;
    manager.highScore = &Group(info, "Best", side::Text("high_score"), {250, 90}, "HighScore", &bestTitle);
    manager.highScoreTitle = bestTitle;
    manager.playerPositionInLeaderboard = &Group(info, "Place", side::Text("leaderboard_position"),
                                                 {-250, -110}, "PlayerPositionInLeaderboard");
    manager.leaderPoints = &Group(info, "Leader", side::Text("leader_points"), {250, -110}, "LeaderPoints");

    auto slot = [&](const char* name, engine::Vec2 anchor, engine::Vec2 position) {
        auto& o = canvas.AddChild(name);
        o.Anchor(anchor, {0.5f, 0.5f}, position, {5 * kBlocksPitch * 0.5f, 5 * kBlocksPitch * 0.5f});
        return engine::Ref<engine::SceneObject>(o);
    };
    manager.slot1 = slot("Slot1", {0.5f, 0.5f}, {360, -260});
    manager.slot2 = slot("Slot2", {0.5f, 0.5f}, {700, -260});
    manager.slot3 = slot("Slot3", {0.5f, 0.5f}, {1040, -260});

    auto& menu = SideButton(canvas, "MenuButton", "", {150, 150}, {0, 0}, "back");
    menu.Owner().Anchor({0, 1}, {0.5f, 0.5f}, {130, -120}, {150, 150});
    menu.OnTap([m = engine::Ref<GameManagerPuzzleBlock>(manager)] {
        if (m) m->GotoMenu();
    });
    manager.menuButton = &menu.Owner();
    auto& undo = SideButton(canvas, "UndoButton", side::Text("undo"), {500, 140}, {700, -580}, "undo");
    undo.OnTap([m = engine::Ref<GameManagerPuzzleBlock>(manager)] {
        if (m) m->Undo();
    });
    manager.undoButton = &undo.Owner();

    // The tablet places: the info at the top, the board under it, the slots and buttons below.
    auto place = [&](const char* name, engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size) {
        auto& o = canvas.AddChild(name);
        o.Anchor(anchor, {0.5f, 0.5f}, position, size);
        return engine::Ref<engine::SceneObject>(o);
    };
    manager.ipadInfoBlock = place("IpadInfoBlock", {0.5f, 1}, {0, -170}, {1000, 440});
    manager.ipadGameField = place("IpadGameField", {0.5f, 0.5f}, {0, -50}, {860, 860});
    manager.ipadSlot1 = place("IpadSlot1", {0.5f, 0}, {-480, 130}, {187, 187});
    manager.ipadSlot2 = place("IpadSlot2", {0.5f, 0}, {-160, 130}, {187, 187});
    manager.ipadSlot3 = place("IpadSlot3", {0.5f, 0}, {160, 130}, {187, 187});
    manager.ipadMenuButton = place("IpadMenuButton", {0, 1}, {130, -120}, {150, 150});
    manager.ipadUndoButton = place("IpadUndoButton", {0.5f, 0}, {560, 130}, {500, 140});

    auto& over = SidePanel(canvas, "GameOver", {1000, 360}, {-440, -20});
    SideText(over, "Title", side::Text("game_over"), {900, 200}, {0, 0}, 100, false, true);
    over.SetActive(false);
    manager.gameOver = &over;

    auto notice = [&](const char* name, engine::Vec2 position) {
        auto& panel = SidePanel(canvas, name, {1000, 180}, position);
        if (auto* image = panel.Get<engine::Image>()) image->raycastTarget = false;
        auto& text = SideText(panel, "Title", "", {940, 140}, {0, 0}, 64, false, true);
        auto& component = panel.Add<IngameNotification>();
        component.title = &text;
        return engine::Ref<IngameNotification>(component);
    };
    manager.inGameNotification = notice("InGameNotification", {-440, 580});
    manager.comboNotification = notice("ComboNotification", {-440, 380});

    // The figures move over everything else.
    auto& figures = canvas.AddChild("CellLayer");
    figures.Fill();
    manager.cellLayer = &figures;
}

}  // namespace tarvik
