/*
 * Builds the object tree that the puzzle's manager works on: the board, the three slots, the info
 * panel, the buttons and the notices, plus placeholders for the tablet layout. The manager finds
 * cells by name and everything else through the references set here, so names and references must
 * agree with its lookups. Figures are built separately, one tree for each figure, with all 25
 * cells present and transparent until a type is chosen.
 */
#include "games/blocks/view_blocks.h"

#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "games/blocks/game_manager_puzzle_block.h"
#include "games/common/best_scores.h"
#include "games/common/side_puzzle_view.h"
#include "games/common/side_services.h"
#include "games/common/side_view.h"
#include "kit/theme.h"

namespace tarvik {

void BuildPuzzleFigure(engine::SceneObject& root) {
    // The root's size is also the area that takes the pointer, as HitArea returns its rectangle.
    root.SetSize({5 * kBlocksPitch, 5 * kBlocksPitch});
    root.Add<PuzzleFigureDragHandler>();
    for (int x = 1; x <= 5; ++x)
        for (int y = 1; y <= 5; ++y) {
            auto& cell = root.AddChild(std::to_string(x) + std::to_string(y));
            // Cell (3, 3) sits at the centre, which is why the manager subtracts 3 from block
            // coordinates. y grows downwards as on the board: (1, 1) lies two pitches left and two
            // pitches up.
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
    // Set before the board is built, because each cell takes defaultSkin as its first colour.
    manager.defaultSkin = kit::colors::kCream.WithAlpha(0.1f);
    manager.figureOnBoardSprite = kit::colors::kAmberDeep;
    manager.activeCellSprite = kit::colors::kCream.WithAlpha(0.55f);
    manager.disapperarLineSprite = kit::colors::kAmber;

    auto& field = canvas.AddChild("GameFieldBlock");
    field.Anchor({0.5f, 0.5f}, {0.5f, 0.5f}, {-440, -20}, {kBlocksBoard, kBlocksBoard});
    SideFrame(field);
    auto& board = field.AddChild("Board");
    board.Fill(20, 20, 20, 20);
    // Half the inner width of the board: the 40 is the margin of 20 on each of two sides.
    float half = (kBlocksBoard - 40) / 2;
    for (int x = 1; x <= 9; ++x)
        for (int y = 1; y <= 9; ++y) {
            // The name is x followed by y, as CellName in the manager spells it; Start throws if a
            // cell it needs is missing.
            auto& cell = board.AddChild(std::to_string(x) + std::to_string(y));
            cell.Anchor({0.5f, 0.5f}, {0.5f, 0.5f},
                        {-half + (x - 0.5f) * kBlocksPitch, half - (y - 0.5f) * kBlocksPitch},
                        {kBlocksPitch - 8, kBlocksPitch - 8});
            cell.Add<engine::Image>("", manager.defaultSkin);
        }
    // The 3 x 3 blocks, marked by fine lines.
    for (int i = 1; i < 3; ++i) {
        // Line i runs along the edge after 3 * i cells, so the first falls between columns 3 and 4
        // and the second between 6 and 7.
        auto& v = board.AddChild("BlockLineV" + std::to_string(i));
        v.Anchor({0.5f, 0.5f}, {0.5f, 0.5f}, {-half + 3 * i * kBlocksPitch, 0}, {6, 2 * half});
        v.Add<engine::Image>("", kit::colors::kRim.WithAlpha(0.5f));
        auto& h = board.AddChild("BlockLineH" + std::to_string(i));
        h.Anchor({0.5f, 0.5f}, {0.5f, 0.5f}, {0, half - 3 * i * kBlocksPitch}, {2 * half, 6});
        h.Add<engine::Image>("", kit::colors::kRim.WithAlpha(0.5f));
    }
    // DragScale reads this object's scale, so a figure being dragged follows the size of the
    // field, while cells are looked up in the inner board.
    manager.gameFieldBlock = &field;
    manager.activeBoard = &board;

    auto& info = SidePanel(canvas, "InfoBlock", {1000, 440}, {700, 440});
    manager.infoBlock = &info;
    PuzzleInfo(info, manager, {340, 200}, 80);
    const std::pair<const char*, engine::Vec2> places[] = {
        {"Points", {-250, 90}}, {"Best", {250, 90}}, {"Place", {-250, -110}}, {"Leader", {250, -110}}};
    for (auto& [name, at] : places) info.FindChild(name)->Anchor({0.5f, 0.5f}, {0.5f, 0.5f}, at, {340, 200});

    // A figure's 5 x 5 box at the scale of 0.5 that SlotScale gives outside the tablet layout; the
    // two have to change together.
    const engine::Vec2 slotSize{5 * kBlocksPitch * 0.5f, 5 * kBlocksPitch * 0.5f};
    manager.slot1 = PlaceHolder(canvas, "Slot1", {0.5f, 0.5f}, {360, -260}, slotSize);
    manager.slot2 = PlaceHolder(canvas, "Slot2", {0.5f, 0.5f}, {700, -260}, slotSize);
    manager.slot3 = PlaceHolder(canvas, "Slot3", {0.5f, 0.5f}, {1040, -260}, slotSize);

    PuzzleButtons(canvas, manager, {700, -580});

    // The tablet places: the info at the top, the board under it, the slots and buttons below.
    manager.ipadInfoBlock = PlaceHolder(canvas, "IpadInfoBlock", {0.5f, 1}, {0, -170}, {1000, 440});
    // These only mark places. UseTabletLayout moves the real objects to them and takes the three
    // tablet slots over as the markers for new figures.
    manager.ipadGameField = PlaceHolder(canvas, "IpadGameField", {0.5f, 0.5f}, {0, -50}, {860, 860});
    manager.ipadSlot1 = PlaceHolder(canvas, "IpadSlot1", {0.5f, 0}, {-480, 130}, {187, 187});
    manager.ipadSlot2 = PlaceHolder(canvas, "IpadSlot2", {0.5f, 0}, {-160, 130}, {187, 187});
    manager.ipadSlot3 = PlaceHolder(canvas, "IpadSlot3", {0.5f, 0}, {160, 130}, {187, 187});
    manager.ipadMenuButton = PlaceHolder(canvas, "IpadMenuButton", {0, 1}, {130, -120}, {150, 150});
    manager.ipadUndoButton = PlaceHolder(canvas, "IpadUndoButton", {0.5f, 0}, {560, 130}, {500, 140});

    manager.gameOver = EndPanel(canvas, "GameOver", side::Text("game_over"), {-440, -20}, 100);
    manager.inGameNotification = &NoticePanel(canvas, "InGameNotification", {-440, 580});
    manager.comboNotification = &NoticePanel(canvas, "ComboNotification", {-440, 380});

    // The figures move over everything else.
    auto& figures = canvas.AddChild("CellLayer");
    // Filling the canvas puts this layer's centre on the canvas's centre. A figure takes its
    // marker's local position unchanged, though the marker is a child of the canvas and the figure
    // of this layer.
    figures.Fill();
    manager.cellLayer = &figures;
}

}  // namespace tarvik
