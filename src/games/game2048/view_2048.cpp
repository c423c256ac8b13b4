/*
 * Builds the object tree that the 2048 controller works on: the boards, the tile layer, the
 * information block, the end panels and the tile template. Build2048Scene hands the manager
 * references to what it creates, while cells and label groups are found by name, so those names
 * must stay in step with the lookups. Every board is built switched off, and the controller later
 * turns on the one for the chosen side. ArrangeInfoBlock2048 runs once here for the column and
 * again from the controller when the tablet layout is used.
 */
#include "games/game2048/view_2048.h"

#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "games/common/best_scores.h"
#include "games/common/side_puzzle_view.h"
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

}  // namespace

void ArrangeInfoBlock2048(engine::SceneObject& info, bool tablet) {
    const char* names[] = {"Points", "Best", "Place", "Leader"};
    for (int i = 0; i < 4; ++i) {
        // A group that is not there is skipped, and the others keep their own places.
        auto* group = info.FindChild(names[i]);
        if (!group) continue;
        if (tablet) {
            // Centres each group in its quarter of the width: 0.125, 0.375, 0.625 and 0.875.
            float f = (i + 0.5f) / 4;
            group->Anchor({f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {360, 200});
        } else {
            // Counted from the top down, so the first group sits at 0.875 of the height and the
            // last at 0.125.
            float f = 1 - (i + 0.5f) / 4;
            group->Anchor({0.5f, f}, {0.5f, 0.5f}, {0, 0}, {600, 200});
        }
        for (auto& child : group->Children()) {
            auto size = child->Size();
            // Labels become 20 units narrower than their group and keep their height.
            child->SetSize({tablet ? 340 : 580, size.y});
        }
    }
}

void BuildTile2048(engine::SceneObject& root) {
    // The resting scales in Cell are chosen for this size, so changing one means changing the
    // other.
    root.SetSize({138, 138});
    auto& cell = root.Add<Cell>();
    auto& bg = root.AddChild("Background");
    bg.Fill();
    Flat(bg, kit::colors::kCream);
    auto& text = root.AddChild("Value");
    text.Fill(8, 8, 8, 8);
    // The text, font and dark colour, with the cream background, are the finished look of a 2.
    // AddCell relies on this when it leaves a spawned 2 untouched.
    auto& label = text.Add<engine::Label>("2", kTileFont);
    label.SetFace(engine::FontFace::Bold);
    label.color = kTileDarkText;
    label.minSize = 20;
    cell.label = &label;
    cell.background = &bg;
    // Ordered by doubling, from 2 at index 0 to 2048 at index 10, as ColorIndex counts.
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
    SideFrame(field);
    for (int n : {3, 4, 6, 8}) {
        auto& board = field.AddChild("board" + std::to_string(n) + "x" + std::to_string(n));
        board.Fill(20, 20, 20, 20);
        // The board is inset by 20 units on each side, which leaves 1200 to share: 300 a cell with
        // four a side.
        float pitch = (kBoard2048 - 40) / n;
        for (int x = 1; x <= n; ++x)
            for (int y = 1; y <= n; ++y) {
                auto& cell = board.AddChild(std::to_string(x) + std::to_string(y));
                // Cell centres are measured from the middle of the board, with row 1 at the top.
                // On the board of side 4, cell "11" lies at -600 + 150 = -450 across and 600 - 150
                // = 450 up. The 14 units taken off the size form the gap between cells.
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
    // Has the same inset as the boards, so that a cell's local position can be used unchanged for
    // a tile on this layer.
    cells.Fill(20, 20, 20, 20);
    manager.gameFieldBlock = &field;
    manager.cellLayer = &cells;

    // Points, the best and the leaderboard.
    auto& info = SidePanel(canvas, "InfoBlock", {680, 1000}, {640, 40});
    manager.infoBlock = &info;
    PuzzleInfo(info, manager, {600, 200}, 84);
    // Only repositions groups that exist, so it has to come after the block is filled.
    ArrangeInfoBlock2048(info, false);
    PuzzleButtons(canvas, manager, {640, -570});

    // The tablet places: the info in a row at the top, the board under it, the buttons below the board.
    manager.ipadGameField = PlaceHolder(canvas, "IpadGameField", {0.5f, 0.5f}, {0, -50}, {1000, 1000});
    manager.ipadInfoBlock = PlaceHolder(canvas, "IpadInfoBlock", {0.5f, 1}, {0, -130}, {1440, 220});
    manager.ipadMenuButton = PlaceHolder(canvas, "IpadMenuButton", {0.5f, 0}, {-300, 85}, {150, 150});
    manager.ipadUndoButton = PlaceHolder(canvas, "IpadUndoButton", {0.5f, 0}, {170, 85}, {500, 140});

    // The end panels and the record notice.
    manager.gameOver = EndPanel(canvas, "GameOver", side::Text("game_over"), {-420, -20}, 110);
    manager.victory = EndPanel(canvas, "Victory", side::Text("victory"), {-420, -20}, 110);
    manager.inGameNotification = &NoticePanel(canvas, "InGameNotification", {-420, 560});

    // The handler is given its manager directly; its own search is for a reference that is still
    // empty.
    root.Add<SwipeHandler>().gameManager2048 = &manager;
}

}  // namespace tarvik
