// `side`: the side games played through the real scenes and pointer events with random legal and illegal
// moves, undos, and leaving and coming back. A fault is a broken board, a card lost or doubled, a restored
// game that differs from the one left, a logged exception, or a game that stalls.

#include <array>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "app/device.h"
#include "core/global.h"
#include "core/global_component.h"
#include "core/scenes/scene_loader.h"
#include "engine/input.h"
#include "engine/random.h"
#include "engine/scene_object.h"
#include "engine/world.h"
#include "games/blocks/game_manager_puzzle_block.h"
#include "games/blocks/saved_game.h"
#include "games/common/side_services.h"
#include "games/game2048/game_manager_2048.h"
#include "games/game2048/saved_game.h"
#include "games/klondike/klondike_manager.h"
#include "games/spider/spider_solitaire.h"
#include "lab.h"
#include "profile/player_data.h"

namespace lab {

namespace {

using engine::Vec2;

// Averages two opposite corners, so the result is the middle of the object even if it is turned or
// scaled. The drags and taps below aim at this point unless a card has to be gripped by its
// visible strip.
Vec2 Center(const engine::SceneObject& o) {
    Vec2 c[4];
    o.WorldCorners(c);
    return (c[0] + c[2]) * 0.5f;
}

// Where a person takes a card of a column: just under its top edge, the strip that stays in view.
Vec2 Grip(const engine::SceneObject& card) {
    Vec2 c[4];
    card.WorldCorners(c);
    // Subtracting from the y of c[2] moves the point into the card, as y grows upward here. With a
    // top edge at 400 the grip lies at 395, where the next card of the column has not yet covered
    // it.
    return {(c[0].x + c[2].x) * 0.5f, c[2].y - 5};
}

// One run: a device, its pointer, and the checks of the game being played.
class SideRun {
  public:
    // The seed drives two separate sources: the device gets it as it is, and the lab's own choices
    // get a number derived from it, 7932 for seed 1 and 15851 for seed 2. The same seed and
    // options therefore lead to the same choices.
    SideRun(const SideOptions& options, unsigned long long seed, const std::string& data)
        : options_(options),
          device_({.dataFolder = data, .seed = seed, .scene = "MainMenu"}),
          random_(seed * 7919 + 13) {}

    // The faults found, one line each.
    std::vector<std::string> Play(int actions) {
        // Plays until the action count is used up, a fault turns up or the game is over. Stopping
        // at a fault keeps the list short, since a broken state would go on to produce more faults
        // from the same cause.
        Open();
        for (int i = 0; i < actions && faults_.empty() && !Over(); ++i) {
            Act();
            Check();
        }
        // The exception log is read once, after the loop. A logged exception does not stop the
        // play by itself, but it is reported even when no check has failed.
        for (auto& line : device_.World().ExceptionLog()) faults_.push_back("exception: " + line);
        return faults_;
    }
    // How far the game got: moves made, points, whether it ended.
    std::string Progress() {
        // Asks for the four managers in turn; the first one found on the scene's root tells which
        // game is running, so the option text is not needed here.
        std::string ended = Over() ? ", ended" : "";
        if (auto* m = Manager<tarvik::GameManager2048>())
            return std::to_string(m->Model().points) + " points, " + std::to_string(m->Model().tiles.size()) +
                   " tiles" + ended;
        if (auto* m = Manager<tarvik::GameManagerPuzzleBlock>())
            return std::to_string(m->Model().turnNumber) + " turns, " + std::to_string(m->Model().points) +
                   " points" + ended;
        if (auto* m = Manager<tarvik::Klondike::KlondikeManager>())
            return std::to_string(m->Model().moveCounter) + " moves" + ended;
        if (auto* m = Manager<tarvik::SpiderSolitaire>())
            return std::to_string(m->Model().movesCount) + " moves, " +
                   std::to_string(m->Model().table.removed.size()) + " runs" + ended;
        // Reached when no manager is found under the game's root, for example because the run has
        // ended in another scene.
        return "left for " + World().ActiveScene();
    }

  private:
    // The name does double duty: the scene loader takes it, and Root() looks for an object of the
    // same name in the loaded scene. A game text that is none of the first three means Spider.
    std::string Scene() const {
        if (options_.game == "2048") return "2048";
        if (options_.game == "blocks") return "PuzzleBlock";
        if (options_.game == "klondike") return "Klondike";
        return "Spider";
    }
    engine::World& World() { return device_.World(); }
    engine::SceneObject* Root() { return World().Find(Scene()); }
    template <class T>
    T* Manager() {
        // The manager is looked up anew at each call instead of being kept, because
        // LeaveAndComeBack() loads the scene again and a pointer from before that would belong to
        // the old one. The result is null when the root or the component is absent.
        auto* root = Root();
        return root ? root->Get<T>() : nullptr;
    }
    // Another active scene counts as over, and so does a scene without a known manager, so Play()
    // stops instead of sending actions to a game that is not there.
    bool Over() {
        if (World().ActiveScene() != Scene()) return true;
        if (auto* m = Manager<tarvik::GameManager2048>()) return m->gameEnded;
        if (auto* m = Manager<tarvik::GameManagerPuzzleBlock>()) return m->gameEnded;
        if (auto* m = Manager<tarvik::Klondike::KlondikeManager>()) return m->Ended();
        if (auto* m = Manager<tarvik::SpiderSolitaire>()) return m->Ended();
        return true;
    }
    // Opens the game as the game selection does: the difficulty in the profile, then the scene load.
    void Open() {
        {
            engine::World::Scope scope(World());
            auto& profile = *tarvik::G::O().PlayerData;
            // The one difficulty goes into all three fields, so the code need not know which of
            // them the chosen game reads. It has to be written before the load below, as the game
            // opens with what the profile holds.
            profile.game2048DiffLevel = profile.gameBlocksDiffLevel = profile.gameTypeDiffLevel =
                options_.difficulty;
            tarvik::G::O().SceneLoader->Load(Scene());
        }
        // Gives the load time to finish, so that the first action or comparison finds the new
        // scene and its manager.
        device_.Run(0.5);
    }
    // Gives a number from 0 to n - 1, fit to index a list of n entries. For n of 0 it gives 0
    // without drawing, so a caller has to rule out an empty list before it uses the result as an
    // index.
    int Pick(int n) { return n <= 0 ? 0 : random_.Range(0, n); }
    void Fault(const std::string& what) { faults_.push_back(what); }

    void Tap(Vec2 at) { device_.TapAt(at); }
    // Sends the press, six moves and the release one frame apart, so the scene handles them as
    // separate events, eight frames in all. A drag from x = 100 to x = 700 passes 200, 300 and so
    // on up to 700; the float divisor keeps i / 6 from rounding down to 0.
    void Drag(Vec2 from, Vec2 to) {
        auto& input = World().Input();
        input.PointerDown(from);
        device_.Step();
        for (int i = 1; i <= 6; ++i) {
            input.PointerMove(from + (to - from) * (i / 6.f));
            device_.Step();
        }
        input.PointerUp(to);
        device_.Step();
    }
    void TapObject(const std::string& name) {
        // A missing or hidden object is passed over without a fault, because random play may well
        // ask for a button that is not offered at the moment.
        if (auto* o = World().Find(name); o && o->ActiveInHierarchy()) Tap(Center(*o));
    }

    void Act() {
        // One roll from 0 to 99 decides both the kind of action and, passed on, what the game's
        // own method does. Rolls 0 to 3 are used up here, so the thresholds in those methods count
        // from 4: `roll < 12` there stands for eight rolls, 4 to 11.
        int roll = Pick(100);
        if (roll < 4) return LeaveAndComeBack();
        if (options_.game == "2048") return Act2048(roll);
        if (options_.game == "blocks") return ActBlocks(roll);
        if (options_.game == "klondike") return ActKlondike(roll);
        return ActSpider(roll);
    }

    // Leaves through the menu button and its exit window and opens the game again: a puzzle must come back
    // as it was left. Now and then the window is closed instead, and the game goes on as it stood.
    void LeaveAndComeBack() {
        // Two texts are taken before anything is touched: the saved one to compare after coming
        // back, and the one written from the model to compare after closing the window. Klondike
        // and Spider have neither, so for them this checks the windows and scenes alone.
        std::string before = SavedText(), board = Current();
        TapObject("MenuButton");
        device_.Run(0.6);
        // The two puzzles, which keep their game, ask with one window and the card games with
        // another, so the name has to follow the game.
        auto* window =
            World().Find(options_.game == "2048" || options_.game == "blocks" ? "ConfirmExitGameWithSave"
                                                                              : "ConfirmExitGame");
        if (!window) return Fault("the menu button opened no exit window");
        // Searches inside the window, so that an object of the same name elsewhere in the scene is
        // not tapped by mistake.
        auto tapIn = [&](const char* name) {
            if (auto* o = window->FindDescendant(name); o && o->ActiveInHierarchy()) Tap(Center(*o));
        };
        // One time in four the window is closed. The other three times the game is left.
        if (Pick(4) == 0) {
            tapIn("Close");
            device_.Run(0.4);
            // Looks for both windows, not just the expected one, so neither kind may still be open
            // after the tap.
            if (World().Find("ConfirmExitGameWithSave") || World().Find("ConfirmExitGame"))
                return Fault("the exit window did not close");
            if (Current() != board) Fault("closing the exit window changed the game");
            return;
        }
        tapIn("Leave");
        // The pop-ups that a return to the menu offers open over the menu a moment later, as the person
        // sees them; the game is opened again after them.
        device_.Run(0.5);
        if (World().ActiveScene() != "MainMenu")
            return Fault("leaving through the exit window reached " + World().ActiveScene());
        // Open() writes the same difficulty again and loads the scene, so the restored game is met
        // on the path a player takes from the menu.
        Open();
        if (options_.game == "2048" || options_.game == "blocks") {
            std::string after = Current();
            // Without a saved text there was nothing to bring back, and a freshly dealt board may
            // differ from the last one, so the comparison is left out.
            if (!before.empty() && after != before)
                Fault("the restored game differs: left " + before + ", found " + after);
        }
    }
    std::string SavedText() {
        // The saved text is read from the running device's world, which has to be the current one
        // while the variable is looked up.
        engine::World::Scope scope(World());
        if (options_.game == "2048") return tarvik::side::VariableText("saved_game");
        if (options_.game == "blocks") return tarvik::side::VariableText("saved_game_block");
        return {};
    }
    std::string Current();

    void Act2048(int roll) {
        auto* m = Manager<tarvik::GameManager2048>();
        if (!m) return;
        // The swipes start at the middle of the field, which leaves room for 300 units in each
        // direction.
        Vec2 c = Center(*m->gameFieldBlock);
        if (roll < 12) {
            // An undo, now or in the middle of the move that follows.
            if (roll < 8) {
                // The undo is tapped as soon as the drag is released, with no wait between, so it
                // can arrive while the tiles still move. Rolls 8 to 11 tap it on a board that has
                // had time to settle.
                Drag(c, c + Vec2{Pick(2) ? 300.f : -300.f, 0});
                TapObject("UndoButton");
            } else {
                TapObject("UndoButton");
            }
            device_.Run(0.3);
            return;
        }
        // Four long straight swipes and a short slanted one, 50 units long against 300, to try the
        // game with a gesture that is barely a swipe.
        static constexpr Vec2 kDirections[] = {{300, 0}, {-300, 0}, {0, 300}, {0, -300}, {40, 30}};
        Drag(c, c + kDirections[Pick(5)]);
        device_.Run(0.3);
    }

    void ActBlocks(int roll) {
        auto* m = Manager<tarvik::GameManagerPuzzleBlock>();
        if (!m) return;
        if (roll < 12) {
            TapObject("UndoButton");
            return;
        }
        // Slots count from 1 to 3. An empty slot has no figure, and the action then passes without
        // a drag.
        int slot = 1 + Pick(3);
        auto* figure = m->Figure(slot);
        if (!figure) return;
        // Rolls 12 to 19 drop the figure at a random point of a 1280 by 720 area, often off the
        // board. The rest aim at the middle of a random cell, 1 to 9 each way, without asking
        // whether the figure fits there, so legal and illegal drops both occur.
        Vec2 to = roll < 20 ? Vec2{static_cast<float>(Pick(1280)), static_cast<float>(Pick(720))}
                            : Center(*m->BoardCell(1 + Pick(9), 1 + Pick(9)));
        Drag(Center(figure->Owner()), to);
        device_.Run(0.3);
    }

    void ActKlondike(int roll) {
        auto* m = Manager<tarvik::Klondike::KlondikeManager>();
        // While the cards are still being dealt the action is just a wait, because the piles and
        // card objects are not yet ready to be played.
        if (!m || !m->Dealt()) return device_.Run(0.3);
        auto& t = m->Model().table;
        // The rolls share out as follows: 4 to 24 tap the deck, 25 to 31 undo, 32 to 74 try a
        // legal move, 75 to 84 double tap a card, 85 to 99 drag one anywhere. With no legal move,
        // rolls 32 to 74 fall through to the double tap, being below 85.
        if (roll < 25) return TapObject("Deck");
        if (roll < 32) return TapObject("UndoButton");
        // Most often a legal move, found by the rules and made with the pointer; otherwise any card anywhere.
        if (roll < 75) {
            struct Move {
                klondike::Pick pick;
                klondike::Place target;
            };
            std::vector<Move> legal;
            std::vector<klondike::Pick> picks;
            // The waste and the collections offer one card, so their depth is a plain 0. Columns
            // add an entry per card, face-down ones too, and CanPickUp() below sorts out those
            // that may not be lifted.
            if (!t.waste.empty()) picks.push_back({{klondike::PlaceType::Deck, 0}, 0});
            for (int i = 0; i < klondike::kCollections; ++i)
                if (!t.collections[i].empty()) picks.push_back({{klondike::PlaceType::Collection, i}, 0});
            for (int i = 0; i < klondike::kColumns; ++i)
                for (int d = 0; d < static_cast<int>(t.columns[i].size()); ++d)
                    picks.push_back({{klondike::PlaceType::Column, i}, d});
            for (auto& pick : picks) {
                if (!klondike::CanPickUp(m->Model(), pick)) continue;
                for (int i = 0; i < klondike::kColumns; ++i)
                    if (klondike::CanMove(m->Model(), pick, {klondike::PlaceType::Column, i}))
                        legal.push_back({pick, {klondike::PlaceType::Column, i}});
                for (int i = 0; i < klondike::kCollections; ++i)
                    if (klondike::CanMove(m->Model(), pick, {klondike::PlaceType::Collection, i}))
                        legal.push_back({pick, {klondike::PlaceType::Collection, i}});
            }
            if (!legal.empty()) {
                auto& move = legal[Pick(static_cast<int>(legal.size()))];
                auto& from = klondike::Cards(t, move.pick.place);
                // The depth finds the card in a column only. In the waste and the collections the
                // playable card is the last one: of five waste cards it is index 4, while the
                // stored depth 0 would name the bottom card.
                auto& card = from[move.pick.place.type == klondike::PlaceType::Column ? move.pick.depth
                                                                                      : from.size() - 1];
                auto& onto = klondike::Cards(t, move.target);
                std::string base =
                    (move.target.type == klondike::PlaceType::Column ? "Column" : "Collection") +
                    std::to_string(move.target.index);
                // An empty place has no card to aim at, so the drop goes to the place's own
                // object, such as Column3. Otherwise it goes to the middle of the last card lying
                // there.
                Vec2 to =
                    onto.empty() ? Center(*World().Find(base)) : Center(m->CardObject(onto.back())->Owner());
                Drag(Grip(m->CardObject(card)->Owner()), to);
                return device_.Run(0.3);
            }
        }
        // Gathers the top of the waste, the tops of the collections and all column cards, open or
        // not. Picking from these also tries moves the rules forbid, which the table has to
        // survive without losing a card.
        std::vector<klondike::Card> cards;
        if (!t.waste.empty()) cards.push_back(t.waste.back());
        for (auto& f : t.collections)
            if (!f.empty()) cards.push_back(f.back());
        for (auto& col : t.columns) cards.insert(cards.end(), col.begin(), col.end());
        if (cards.empty()) return;
        auto* card = m->CardObject(cards[Pick(static_cast<int>(cards.size()))]);
        if (!card) return;
        // The point is worked out before the first tap, so both taps land on the same spot even if
        // the first one already moves the card.
        Vec2 from = Grip(card->Owner());
        if (roll < 85) {
            Tap(from);
            Tap(from);  // a double tap
        } else {
            // Draws one column and one collection and then chooses between the two names, so the
            // four collections are aimed at as often as the seven columns.
            std::string targets[] = {"Column" + std::to_string(Pick(7)),
                                     "Collection" + std::to_string(Pick(4))};
            auto* target = World().Find(targets[Pick(2)]);
            Vec2 to = target ? Center(*target) : Vec2{640, 360};
            // Rolls 96 to 99 replace the target by a random point, which may lie on no pile at
            // all.
            if (roll > 95) to = {static_cast<float>(Pick(1280)), static_cast<float>(Pick(720))};
            Drag(from, to);
        }
        device_.Run(0.3);
    }

    void ActSpider(int roll) {
        auto* m = Manager<tarvik::SpiderSolitaire>();
        if (!m) return;
        auto& t = m->Model().table;
        // Rolls 4 to 13 tap AddBlock, 14 to 21 undo, 22 to 79 make a legal move if there is one,
        // and 80 to 99 drag a random card to a random column.
        if (roll < 14) return TapObject("AddBlock");
        if (roll < 22) return TapObject("UndoButton");
        std::vector<std::array<int, 3>> legal;  // column, depth, target
        for (int c = 0; c < spider::kColumns; ++c)
            for (int d = 0; d < static_cast<int>(t.columns[c].size()); ++d)
                if (spider::IsDraggable(m->Model(), c, d))
                    for (int to = 0; to < spider::kColumns; ++to)
                        if (spider::CanDrop(m->Model(), c, d, to)) legal.push_back({c, d, to});
        int from = Pick(spider::kColumns), depth = 0, to = Pick(spider::kColumns);
        if (roll < 80 && !legal.empty()) {
            auto& move = legal[Pick(static_cast<int>(legal.size()))];
            from = move[0], depth = move[1], to = move[2];
        } else {
            // A random source column may be empty; there is nothing to drag then, and Pick(0)
            // would give an index that does not exist.
            if (t.columns[from].empty()) return;
            depth = Pick(static_cast<int>(t.columns[from].size()));
        }
        auto* card = m->CardObject(t.columns[from][depth].cardIndex);
        Vec2 target = t.columns[to].empty() ? Center(*m->columns[to])
                                            : Center(m->CardObject(t.columns[to].back().cardIndex)->Owner());
        Drag(Grip(card->Owner()), target);
        device_.Run(0.3);
    }

    void Check();

    SideOptions options_;
    tarvik::Device device_;
    engine::Random random_;
    std::vector<std::string> faults_;
};

// Writes the model in the same form as the stored game, so that a plain comparison of strings
// shows whether the board, the saved game and the restored game agree.
std::string SideRun::Current() {
    engine::World::Scope scope(World());
    if (auto* m = Manager<tarvik::GameManager2048>()) return game2048::WriteSavedGame(m->Model());
    if (auto* m = Manager<tarvik::GameManagerPuzzleBlock>()) return blocks::WriteSavedGame(m->Model());
    return {};
}

void SideRun::Check() {
    // Once the run has left the game's scene there is no board to look at. Play() then ends
    // through Over().
    if (World().ActiveScene() != Scene()) return;
    if (auto* m = Manager<tarvik::GameManager2048>()) {
        auto& g = m->Model();
        std::set<std::pair<int, int>> cells;
        for (auto& tile : g.tiles) {
            // Coordinates run from 1 to the side, and a value must be a power of two from 2 up.
            // Clearing the lowest set bit leaves 0 for such a number: 8 & 7 is 0, while 6 & 5 is 4
            // and counts as broken.
            if (tile.x < 1 || tile.x > g.side || tile.y < 1 || tile.y > g.side || tile.value < 2 ||
                (tile.value & (tile.value - 1)) != 0)
                return Fault("a broken board: a tile " + std::to_string(tile.value) + " at " +
                             std::to_string(tile.x) + "," + std::to_string(tile.y));
            if (!cells.insert({tile.x, tile.y}).second) return Fault("a broken board: two tiles on one cell");
        }
        std::vector<tarvik::Cell*> shown;
        Root()->GetAllInChildren(shown);
        // The tile objects in the scene are counted against the model when the board is at rest.
        // During a move or after the end the two numbers may differ for a moment, so they are not
        // compared then.
        if (!g.moving && !m->gameEnded && shown.size() != g.tiles.size())
            Fault("a broken board: " + std::to_string(shown.size()) + " tiles shown for " +
                  std::to_string(g.tiles.size()));
        // An empty saved text means nothing has been stored yet and is no fault. Otherwise the
        // stored game has to match the board at rest, as that is what a player gets back after
        // leaving.
        if (!m->gameEnded && !g.moving && SavedText() != Current() && !SavedText().empty())
            Fault("the saved game differs from the board");
        return;
    }
    if (auto* m = Manager<tarvik::GameManagerPuzzleBlock>()) {
        auto& g = m->Model();
        for (int slot = 1; slot <= 3; ++slot) {
            auto* figure = m->Figure(slot);
            // The model's slots count from 0 and the figures from 1, so slot 3 is compared with
            // g.slots[2]. A slot without a figure reads as 0 on both sides.
            int id = g.slots[slot - 1];
            if ((figure ? figure->figureID : 0) != id)
                return Fault("a broken board: slot " + std::to_string(slot) + " shows another figure");
        }
        if (!m->gameEnded && SavedText() != Current() && !SavedText().empty())
            Fault("the saved game differs from the board");
        return;
    }
    if (auto* m = Manager<tarvik::Klondike::KlondikeManager>()) {
        if (!m->Dealt()) return;
        auto& t = m->Model().table;
        std::set<std::pair<int, int>> seen;
        int count = 0;
        // Both the count and the set are needed. If one card were lost and another doubled, the
        // count would still be 52 but the set would hold 51.
        auto add = [&](const std::vector<klondike::Card>& pile) {
            for (auto& c : pile) {
                ++count;
                seen.insert({static_cast<int>(c.suit), static_cast<int>(c.rank)});
            }
        };
        add(t.stock);
        add(t.waste);
        for (auto& f : t.collections) add(f);
        for (auto& c : t.columns) add(c);
        if (count != 52 || seen.size() != 52)
            Fault("a card lost or doubled: " + std::to_string(count) + " cards");
        // The last card of a column is the one in play, so it must be open as soon as the cards
        // above it have gone.
        for (auto& col : t.columns)
            if (!col.empty() && !col.back().faceUp)
                Fault("a broken board: a column's last card is face down");
        return;
    }
    if (auto* m = Manager<tarvik::SpiderSolitaire>()) {
        auto& t = m->Model().table;
        std::set<int> seen;
        int count = 0;
        auto add = [&](const std::vector<spider::SpiderCard>& pile) {
            for (auto& c : pile) {
                ++count;
                // Spider is played with two packs, so suit and rank occur more than once and
                // cannot tell cards apart. The card's own index can, and 104 different ones must
                // turn up.
                seen.insert(c.cardIndex);
            }
        };
        for (auto& c : t.columns) add(c);
        for (auto& p : t.stock) add(p);
        for (auto& r : t.removed) add(r);
        if (count != 104 || seen.size() != 104)
            Fault("a card lost or doubled: " + std::to_string(count) + " cards");
        // A second count, of the card objects in the scene. It finds a card that the model still
        // has but the screen has dropped, or the other way round.
        std::vector<tarvik::SpiderCard*> shown;
        Root()->GetAllInChildren(shown);
        if (shown.size() != 104)
            Fault("a card lost or doubled on the screen: " + std::to_string(shown.size()));
    }
}

}  // namespace

int Side(const SideOptions& options) {
    Report report;
    // The process number in the folder's name keeps two labs running at the same time from writing
    // into each other's profiles.
    auto data = std::filesystem::temp_directory_path() / ("tarvik-side-" + std::to_string(::getpid()));
    for (auto seed = options.seeds.first; seed <= options.seeds.last; ++seed) {
        report.Run();
        // The replay command names the one seed that failed, as in 5-5 for seed 5, so a fault from
        // a long range can be repeated alone.
        std::string replay = "tarvik-lab side --game " + options.game + " --difficulty " +
                             std::to_string(options.difficulty) + " --seeds " + std::to_string(seed) + "-" +
                             std::to_string(seed);
        auto folder = data / std::to_string(seed);
        // Starts the seed from an empty folder, so no profile or saved game from an earlier run
        // can affect it.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // The run lives inside the loop body, so its device is gone before the next seed starts
        // and before the folders are deleted at the end.
        SideRun run(options, seed, folder.string());
        for (auto& fault : run.Play(options.actions))
            report.Fault("seed " + std::to_string(seed) + ": " + fault, replay);
        if (options.verbose) std::printf("seed %llu: %s\n", seed, run.Progress().c_str());
    }
    std::filesystem::remove_all(data);
    return report.Finish();
}

}  // namespace lab
