// `table`: series of card games at the real table, seat 1 played by random legal moves made with the
// pointer as a person makes them (drags, taps on the windows and buttons), the bots as they play. It
// checks that no card is lost or doubled, that every game ends, and that the result is booked for the
// person's seat, and writes a JSON Lines trace of every move.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <set>

#include <SDL.h>
#include <glm/geometric.hpp>

#include "app/device.h"
#include "engine/draw.h"
#include "engine/input.h"
#include "engine/random.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/world.h"
#include "games/common/card_pictures.h"
#include "games/common/result_book.h"
#include "games/tarvik/card_view.h"
#include "games/tarvik/game_manager.h"
#include "games/tarvik/table_host.h"
#include "games/tarvik/table_widgets.h"
#include "lab.h"
#include "platform/renderer.h"
#include "platform/sdl_media.h"

namespace lab {

namespace {

using nlohmann::json;
using tarvik::CardStatus;
using tarvik::Move;
using tarvik::MoveKind;
using tarvik::TableState;

constexpr int kCutOffMoves = 1500;  // a game may run very long while seat 1 holds cards
// Takes effect for games in which seat 1 is already out of cards. While that seat still holds
// some, the cut-off above ends the game first, without a fault.
constexpr int kMaxMoves = 6000;
// Compared with world.Time(), the game's clock, so a slow computer does not cause a stall. At 1/30
// s a frame it comes to about 2700 frames without a move.
constexpr double kStallSeconds = 90;

// Writes a card as a pair of suit and value, so the trace can be read without knowing how ids were
// given out in this game.
json CardJson(const TableState& table, int id) {
    const auto& card = table.Card(id);
    return json::array({card.suit, card.value});
}

json Cards(const TableState& table, const std::vector<int>& ids) {
    // Starting from an array makes an empty list come out as [] and not as null. The order of the
    // ids is kept, which matters for the pile and the deck.
    json out = json::array();
    for (int id : ids) out.push_back(CardJson(table, id));
    return out;
}

json Hands(const TableState& table) {
    // Seats count from 1 and the array from 0, so hands[0] is the person's hand, seat 1.
    json hands = json::array();
    for (int seat = 1; seat <= table.Seats(); ++seat) hands.push_back(Cards(table, table.Seat(seat).cards));
    return hands;
}

// Every card lies in exactly one place: a hand, the table, the pile, or the discard.
std::string CheckCards(const TableState& table) {
    // Counts how often each id turns up in the hands, on the table and in the pile. Discarded
    // cards are not looked up in a list; their status alone marks them, so the last loop brings
    // the two together.
    std::vector<int> seen(static_cast<size_t>(table.deck.Size()), 0);
    auto count = [&](const std::vector<int>& ids, const char* where) -> std::string {
        for (int id : ids) {
            // Tested before the id is used as an index, so a bad id is reported with the place it
            // was found in and does not end the lab with an exception.
            if (id < 0 || id >= table.deck.Size()) return std::string("a card id out of range in ") + where;
            ++seen.at(static_cast<size_t>(id));
        }
        return {};
    };
    for (int seat = 1; seat <= table.Seats(); ++seat)
        if (auto e = count(table.Seat(seat).cards, "a hand"); !e.empty()) return e;
    if (auto e = count(table.cardsOnTable, "the table"); !e.empty()) return e;
    if (auto e = count(table.deck.pile, "the pile"); !e.empty()) return e;
    for (int id = 0; id < table.deck.Size(); ++id) {
        const int n = seen.at(static_cast<size_t>(id));
        const bool discarded = table.Card(id).status == CardStatus::InGraveyard;
        // A card may be listed once and not discarded, or be discarded and not listed. Twice in
        // the lists, or once there while its status says discarded, is doubled; in no list and not
        // discarded is lost.
        if (n > 1 || (n == 1 && discarded)) return "card " + tarvik::CardName(table.Card(id)) + " doubled";
        if (n == 0 && !discarded) return "card " + tarvik::CardName(table.Card(id)) + " lost";
    }
    return {};
}

// What a person sees must be what the table holds. Checked after every frame of a game: every card shows
// its own face when open and the chosen back when not; every flight starts where the card lay (or, from
// off the screen, at the pile's place); once a move is shown, the counters read the table, the open cards
// are the ones the table opens, and every card the person may play lies wholly on the screen with a
// part of it not covered.
class SceneCheck {
  public:
    // Keeps what it saw in the frame before, so one object has to follow one table from its start
    // and be called after each frame. `back` is the sprite name a closed card must show.
    SceneCheck(tarvik::GameManager& table, std::string back) : table_(table), back_(std::move(back)) {}

    // The first three checks hold while cards move, so they run in each frame. The others describe
    // a finished picture and wait until the table is idle and no card flies. The first fault found
    // is returned, and the caller then stops asking.
    std::string AfterFrame(bool personToMove) {
        const TableState& state = table_.table;
        if (auto e = Faces(state); !e.empty()) return e;
        if (auto e = Flights(); !e.empty()) return e;
        if (auto e = PileCounterSteps(state); !e.empty()) return e;
        bool settled = !table_.Busy();
        for (const auto& view : table_.cards) settled = settled && !view->Flying();
        if (!settled) return {};
        if (auto e = Counters(state); !e.empty()) return e;
        if (auto e = OpenCards(state); !e.empty()) return e;
        if (auto e = TableLayout(state); !e.empty()) return e;
        // Legal moves belong to the seat whose turn it is, so the check for reachable cards makes
        // sense when that seat is the person's.
        if (personToMove)
            if (auto e = Playable(state); !e.empty()) return e;
        return {};
    }

  private:
    // What was seen of one card in the frame before: where it was, whether it was flying and how
    // many flights it had begun. `known` is false until the first look, as there is no earlier
    // place to compare with.
    struct Seen {
        engine::Vec2 at{0, 0};
        bool flying = false;
        int flights = 0;
        bool known = false;
    };

    // Indexed by the number in a card object's name: 0 is the two, 8 the ten and 12 the ace.
    static constexpr const char* kRanks[] = {"2", "3",  "4", "5", "6", "7", "8",
                                             "9", "10", "j", "q", "k", "a"};

    static std::string Point(engine::Vec2 p) {
        return std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
    }

    bool OnScreen(engine::Vec2 p) const {
        const engine::Vec2 size = table_.GetWorld().ScreenSize();
        // Half a unit of slack on each side keeps a card that lies exactly on the edge from
        // failing through rounding.
        return p.x >= -0.5f && p.y >= -0.5f && p.x <= size.x + 0.5f && p.y <= size.y + 0.5f;
    }

    // The face a card object must show, read from its name (suit digit, then the rank's index).
    static std::string FaceOf(const engine::SceneObject& object, bool joker) {
        // Jokers share one picture, so they are settled before the name is read as suit and rank.
        // For other cards the name 211 splits into suit 2 and index 11, which gives
        // covers/Cards/2-k.
        if (joker) return "covers/jocker";
        const std::string& name = object.Name();
        const int value = std::stoi(name.substr(1));
        return "covers/Cards/" + name.substr(0, 1) + "-" + kRanks[value];
    }

    std::string Faces(const TableState& state) const {
        for (const auto& view : table_.cards) {
            // Takes the view's own word on whether the card is open and checks just that the
            // picture fits. Whether it ought to be open is judged in OpenCards(), once things have
            // settled.
            const std::string want = view->opened ? FaceOf(view->Owner(), state.Card(view->id).joker) : back_;
            if (view->face->sprite != want)
                return "card " + view->Owner().Name() + " shows " + view->face->sprite + " instead of " +
                       want;
        }
        return {};
    }

    std::string Flights() {
        // Grows the records to the number of cards; new entries start as not known and are skipped
        // at their first look.
        seen_.resize(table_.cards.size());
        std::string fault;
        for (size_t i = 0; i < table_.cards.size(); ++i) {
            const auto& view = table_.cards[i];
            Seen& seen = seen_[i];
            const engine::Vec2 at = view->Owner().Position();
            // A changed count of flights shows that a new one began since the last frame. The
            // count also catches a card that starts again straight after landing, which the flying
            // flag alone would not show.
            if (fault.empty() && seen.known && view->FlightsStarted() != seen.flights) {
                const engine::Vec2 start = view->FlightStart();
                // The start is held against the old place only if the card was at rest and visible
                // then. A card caught in mid-flight has no fixed place, and one from off the
                // screen may start elsewhere.
                const bool lay = !seen.flying && OnScreen(seen.at);
                // A card flying to a hand or the table comes from where the person can see it.
                const CardStatus status = table_.table.Card(view->id).status;
                // Cards going to a hand or the table must start in view. Other flights, such as
                // those to the discard, are free of this rule.
                const bool toPlay = status == CardStatus::OnHands || status == CardStatus::OnTable;
                if (toPlay && !OnScreen(start))
                    fault =
                        "card " + view->Owner().Name() + " flies in from off the screen, at " + Point(start);
                else if (lay && glm::length(start - seen.at) > 1.f)
                    fault = "card " + view->Owner().Name() + " flies from " + Point(start) + ", not from " +
                            Point(seen.at) + " where it lay";
            }
            // The record is renewed even after a fault was found, so the loop runs to its end and
            // the next frame compares with this one.
            seen = {at, view->Flying(), view->FlightsStarted(), true};
        }
        return fault;
    }

    // The pile's counter counts down one card at a time (only variant 12 empties it at once).
    std::string PileCounterSteps(const TableState& state) {
        // A hidden counter stands for one card or none.
        const int shown = std::max(1, PileCounter());
        const bool emptied = state.rules.variant == tarvik::Variant::NoPile && state.deck.pile.empty();
        // Only a fall is judged. When a new game fills the pile again the number rises and the
        // difference is negative, and before the first reading lastPile_ is -1 and nothing is
        // compared.
        if (lastPile_ >= 0 && lastPile_ - shown > 1 && !emptied)
            return "the pile's counter jumps from " + std::to_string(lastPile_) + " to " +
                   std::to_string(shown);
        lastPile_ = shown;
        return {};
    }

    // The number the pile's counter shows, 0 while it shows none.
    int PileCounter() const {
        auto* object = table_.Canvas()->FindPath("Cards Left");
        auto* label = object ? object->Get<engine::Label>() : nullptr;
        // A missing, disabled or empty label reads as 0, which also keeps std::stoi from throwing
        // on an empty text.
        if (!label || !label->Enabled() || label->Text().empty()) return 0;
        return std::stoi(label->Text());
    }

    std::string Counters(const TableState& state) const {
        const int pile = static_cast<int>(state.deck.pile.size());
        // The counter must be hidden for a pile of one, so 24 cards must show 24, while 1 and 0
        // must both read as 0.
        if (PileCounter() != (pile > 1 ? pile : 0))
            return "the pile's counter shows " + std::to_string(PileCounter()) + " with " +
                   std::to_string(pile) + " cards in the pile";
        auto* layer = table_.Canvas()->FindPath("Cards Left Player Layer");
        for (auto& child : layer->Children()) {
            auto* counter = child->Get<tarvik::CardsLeftPlayer>();
            // Children without a counter and counters with no seat, playerID 0, are passed over,
            // since there is no hand to compare them with.
            if (!counter || counter->playerID == 0) continue;
            const int held = state.Seat(counter->playerID).CardsOnHands();
            const bool shown = counter->label->Enabled();
            // A counter must be visible exactly while its seat holds cards, and its number is
            // compared only when it is visible.
            if (shown != (held > 0) || (shown && counter->label->Text() != std::to_string(held)))
                return "seat " + std::to_string(counter->playerID) + "'s counter shows " +
                       (shown ? counter->label->Text() : "nothing") + " with " + std::to_string(held) +
                       " cards";
        }
        return {};
    }

    // The person's hand and the table lie open, the bots' hands closed; in the pile only what the table
    // turned up.
    std::string OpenCards(const TableState& state) const {
        for (const auto& view : table_.cards) {
            const tarvik::CardData& card = state.Card(view->id);
            // Works out from the card's status whether it should lie open, in this order: in a
            // hand by its own flag or when all bots' cards are shown, on the table at all times,
            // in the pile by its flag. Cards with another status, such as discarded ones, are not
            // judged.
            bool open = false;
            if (card.status == CardStatus::OnHands)
                open = card.opened || table_.openBotCards;
            else if (card.status == CardStatus::OnTable)
                open = true;
            else if (card.status == CardStatus::InDeck)
                open = card.opened;
            else
                continue;
            // A bot's card it once showed may stay open only when the person's gadget turned it up.
            if (card.status == CardStatus::OnHands && card.player != 1 && view->opened && !open &&
                (table_.activeGadgets[1] || table_.activeGadgets[2]))
                continue;
            if (view->opened != open)
                return "card " + view->Owner().Name() + (view->opened ? " lies open" : " lies closed") +
                       " where the table has it " + (open ? "open" : "closed");
        }
        return {};
    }

    // Up to three attack cards lie large in a row, from the fourth all lie small in their zones; a beating
    // card lies over its own attack card, shifted right and down.
    std::string TableLayout(const TableState& state) const {
        // The attack cards alone decide the scale for all cards on the table. Three attack cards
        // with three beaters still use the large scale; a fourth attack card switches all of them
        // to the small one.
        int attacks = 0;
        for (int id : state.cardsOnTable) attacks += state.Card(id).cardType == tarvik::CardType::Attacker;
        const float scale = attacks >= 4 ? table_.ingameCardScale : table_.ingameCardScale3Cards;
        for (int id : state.cardsOnTable) {
            const auto& object = table_.cards.at(static_cast<size_t>(id))->Owner();
            if (std::abs(object.localScale.x - scale) > 0.01f)
                return "table card " + object.Name() + " lies at scale " +
                       std::to_string(object.localScale.x) + " with " + std::to_string(attacks) +
                       " attack cards";
            const tarvik::CardData& card = state.Card(id);
            if (card.cardType != tarvik::CardType::Defender) continue;
            // Finds the attack card in the same slot as the beater. The expected place is the
            // attack card's position plus an offset that depends on the scale in use, so the scale
            // has to be checked first.
            for (int other : state.cardsOnTable) {
                const tarvik::CardData& attack = state.Card(other);
                if (attack.cardType != tarvik::CardType::Attacker || attack.tableSlot != card.tableSlot)
                    continue;
                const auto& under = table_.cards.at(static_cast<size_t>(other))->Owner();
                const engine::Vec2 want = under.LocalPosition() + tarvik::GameManager::BeaterOffset(scale);
                if (glm::length(object.LocalPosition() - want) > 0.5f)
                    return "beating card " + object.Name() + " lies off its attack card " + under.Name();
            }
        }
        return {};
    }

    std::string Playable(const TableState& state) const {
        // A set, because the same card may occur in many legal moves and one look at it is enough.
        // Moves without cards add nothing to it.
        std::set<int> ids;
        for (const Move& move : tarvik::LegalMoves(state))
            for (int id : move.cards) ids.insert(id);
        for (int id : ids) {
            const auto& object = table_.cards.at(static_cast<size_t>(id))->Owner();
            engine::Vec2 c[4];
            object.WorldCorners(c);
            // All four corners must be in view, so a card that sticks out over the edge by more
            // than the slack is a fault even if it could still be grabbed.
            for (const engine::Vec2& corner : c)
                if (!OnScreen(corner)) return "playable card " + object.Name() + " lies off the screen";
            if (!Reachable(object)) return "playable card " + object.Name() + " is covered";
        }
        return {};
    }

    bool Reachable(const engine::SceneObject& card) const {
        engine::Vec2 c[4];
        card.WorldCorners(c);
        auto& input = table_.GetWorld().Input();
        // Tries a grid of 11 by 11 points from 5% to 95% of the card's width and height (0.05 +
        // 0.09 * 10 = 0.95). One point at which the pointer meets the card, or something inside it
        // such as its face, is enough.
        for (int i = 0; i <= 10; ++i)
            for (int j = 0; j <= 10; ++j) {
                const engine::Vec2 p = c[0] + (c[1] - c[0]) * (0.05f + 0.09f * static_cast<float>(i)) +
                                       (c[3] - c[0]) * (0.05f + 0.09f * static_cast<float>(j));
                auto* hit = input.HitTest(p);
                if (hit && (hit == &card || hit->IsDescendantOf(card))) return true;
            }
        return false;
    }

    tarvik::GameManager& table_;
    std::string back_;
    // Indexed like the table's cards, so entry i belongs to cards[i].
    std::vector<Seen> seen_;
    // The last reading of the pile's counter, with -1 for none so far.
    int lastPile_ = -1;
};

// The person's hand at the table: it turns a chosen move into pointer events. It holds references
// only, so the device, the table and the check must outlive it.
struct Run {
    tarvik::Device& device;
    tarvik::GameManager& table;
    engine::Random& choice;
    SceneCheck& check;
    std::string fault;

    // One frame, then the look at the scene.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            device.Step();
            // After the first fault the frames go on but the checks stop, so the message names the
            // first thing that went wrong and not something that followed from it.
            if (!fault.empty()) continue;
            engine::World::Scope scope(device.World());
            fault = check.AfterFrame(table.PersonToMove());
        }
    }

    engine::Vec2 Center(const engine::SceneObject& o) const {
        engine::Vec2 c[4];
        o.WorldCorners(c);
        return (c[0] + c[2]) * 0.5f;
    }

    // A point of the card that the pointer reaches (cards of a hand overlap).
    std::optional<engine::Vec2> GrabPoint(const engine::SceneObject& card) {
        engine::Vec2 c[4];
        card.WorldCorners(c);
        // Starts at the middle of the card and goes towards the edge from c[0] to c[3], where a
        // card overlapped by its neighbour stays free: the fraction falls from 0.5 to 0.5 - 0.046
        // * 10 = 0.04. At each step it tries the middle height, then 0.8 and 0.2. Nothing is
        // returned if all 33 points are covered.
        for (int i = 0; i <= 10; ++i) {
            for (float fy : {0.5f, 0.8f, 0.2f}) {
                const float fx = 0.5f - 0.046f * static_cast<float>(i);
                const engine::Vec2 p = c[0] + (c[1] - c[0]) * fx + (c[3] - c[0]) * fy;
                auto* hit = device.World().Input().HitTest(p);
                if (hit && (hit == &card || hit->IsDescendantOf(card))) return p;
            }
        }
        return std::nullopt;
    }

    bool DragCardTo(int id, engine::Vec2 cardTarget) {
        engine::World::Scope scope(device.World());
        auto& object = table.cards.at(static_cast<size_t>(id))->Owner();
        auto press = GrabPoint(object);
        if (!press) {
            // No point of the card could be reached. Before giving up, it prints what lies over
            // the card's middle, as the caller's fault text names just the kind of move.
            engine::Vec2 c = Center(object);
            auto* hit = device.World().Input().HitTest(c);
            std::cerr << "grab failed " << object.Path() << " at " << c.x << "," << c.y << " hit "
                      << (hit ? hit->Path() : "none") << " active " << object.ActiveInHierarchy() << "\n";
            return false;
        }
        // The card is seldom held at its own position, so the pointer's goal is shifted by the
        // difference. With the card at x = 400, pressed at 380, the offset is 20; to bring the
        // card to 640 the pointer is released at 620.
        const engine::Vec2 offset = object.Position() - *press;
        auto& input = device.World().Input();
        input.PointerDown(*press);
        Step();
        const engine::Vec2 to = cardTarget - offset;
        for (int i = 1; i <= 6; ++i) {
            input.PointerMove(*press + (to - *press) * (static_cast<float>(i) / 6));
            // One checked frame follows each pointer event, so the scene is looked at during the
            // drag as well.
            Step();
        }
        input.PointerUp(to);
        Step();
        // True means the gesture was made, not that the table accepted it; the main loop finds
        // that out from the count of moves.
        return true;
    }

    bool TapObject(engine::SceneObject* o) {
        if (!o || !o->ActiveInHierarchy()) return false;
        const engine::Vec2 at = Center(*o);
        auto* hit = device.World().Input().HitTest(at);
        // Taps only if the pointer would really meet the object at its middle. A button lying
        // under a window gives false, just as a person could not press it.
        if (!hit || (hit != o && !hit->IsDescendantOf(*o))) return false;
        device.TapAt(at);
        return true;
    }

    engine::SceneObject* Window(const std::string& name) {
        auto* gui = device.World().Find("GUI Layer");
        if (!gui) return nullptr;
        // Looks at the layer's direct children and skips those no longer alive, so a window that
        // was closed but is still listed is not answered a second time.
        for (auto& child : gui->Children())
            if (child->IsAlive() && child->Name() == name) return child.get();
        return nullptr;
    }

    // Answers the questions the table may ask after a drop. Neither window has to appear: a drop
    // that leaves no choice opens none, and then this does nothing.
    void AnswerWindows(const Move& move) {
        if (auto* w = Window("TransferWindow")) {
            // Two frames let the window take its place before the hit test in TapObject() looks
            // for its button.
            Step(2);
            TapObject(w->FindPath(move.kind == MoveKind::Transfer ? "Content/Panel/Transfer"
                                                                  : "Content/Panel/Beat"));
        }
        if (auto* w = Window("MakeTurnUsingSeveralCardsWindow")) {
            Step(2);
            auto* panel = w->FindPath("Content/Panel");
            std::vector<int> wanted = move.cards;
            // The dropped card starts chosen; choose the rest of the move's cards among the clones.
            for (auto& child : panel->Children()) {
                auto* clone = child->Get<tarvik::CardView>();
                if (!clone) continue;
                const bool want = std::find(wanted.begin(), wanted.end(), clone->id) != wanted.end();
                // A tap toggles a clone, so it is made only where the present state differs from
                // the wanted one. If the move has two cards and the dropped one is already chosen,
                // just the other is tapped.
                if (want != clone->isChecked) TapObject(child->FindChild("Face"));
            }
            // Confirming comes last, after the choice is complete, since it sends the cards chosen
            // at that moment.
            TapObject(panel->FindChild("Confirm"));
        }
    }

    // Makes the gestures for one legal move and returns false if the pointer could not carry them
    // out. For a move of several cards it drags the first; the others are chosen in the window
    // that follows.
    bool Perform(const Move& move) {
        auto* canvas = table.Canvas();
        switch (move.kind) {
            case MoveKind::Pass:
                return TapObject(canvas->FindChild("Bito"));
            case MoveKind::Take:
                return TapObject(canvas->FindChild("Grab"));
            case MoveKind::Attack: {
                engine::World::Scope scope(device.World());
                const engine::Vec2 zone = Center(*canvas->FindChild("Active Zone"));
                if (!DragCardTo(move.cards.front(), zone)) return false;
                AnswerWindows(move);
                return true;
            }
            case MoveKind::Beat:
            case MoveKind::Transfer: {
                // A beating card is dropped on the card it beats. A transfer has no target of its
                // own, so it goes to the first card on the table, and the window asked afterwards
                // settles which of the two was meant.
                const int onto = move.kind == MoveKind::Beat ? move.target : table.table.cardsOnTable.front();
                engine::Vec2 at;
                {
                    engine::World::Scope scope(device.World());
                    at = Center(table.cards.at(static_cast<size_t>(onto))->Owner());
                }
                if (!DragCardTo(move.cards.front(), at)) return false;
                AnswerWindows(move);
                return true;
            }
        }
        return false;
    }
};

}  // namespace

int Table(const TableOptions& options) {
    Report report;
    std::ofstream trace;
    if (!options.trace.empty()) trace.open(options.trace);
    const tarvik::VariantInfo* info = tarvik::FindVariant(options.variant);
    if (!info) {
        std::cerr << "tarvik-lab: no variant " << options.variant << "\n";
        // An unknown variant ends the command before any folder, device or picture target is made.
        return 2;
    }
    auto data = std::filesystem::temp_directory_path() / ("tarvik-table-" + std::to_string(::getpid()));
    // Real pictures only when pictures of the table are asked for.
    std::shared_ptr<platform::Atlas> atlas;
    std::shared_ptr<platform::SdlImages> images;
    std::shared_ptr<platform::SdlFonts> fonts;
    std::unique_ptr<platform::Offscreen> target;
    const engine::Vec2 size{static_cast<float>(options.width), static_cast<float>(options.height)};
    if (!options.shots.empty()) {
        std::filesystem::create_directories(options.shots);
        // The hint has to be set before SDL_Init to have an effect. It stops SDL from taking over
        // the interrupt signals, so Ctrl+C still ends a long series.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_Init(0);
        const char* assetsEnv = std::getenv("TARVIK_ASSETS");
        atlas = std::make_shared<platform::Atlas>();
        // An unset variable gives a null pointer, which std::string must not be built from, hence
        // the test.
        images =
            std::make_shared<platform::SdlImages>(atlas, std::string(assetsEnv ? assetsEnv : "") + "/images");
        fonts = std::make_shared<platform::SdlFonts>(atlas);
        // Made once, outside the loop over the seeds, so the pictures and fonts loaded into the
        // atlas are shared by all the devices. Without a shots folder these pointers stay null.
        target = std::make_unique<platform::Offscreen>(options.width, options.height, atlas);
    }
    for (unsigned long long seed = options.seeds.first; seed <= options.seeds.last; ++seed) {
        report.Run();
        const std::string replay = "tarvik-lab table --variant " + std::to_string(options.variant) +
                                   " --seats " + std::to_string(options.seats) + " --difficulty " +
                                   std::to_string(options.difficulty) + " --seeds " + std::to_string(seed) +
                                   " --rounds " + std::to_string(options.rounds);
        // All seeds use the same folder, so it is emptied before the device is made. Otherwise the
        // profile of the seed before would be loaded into this one.
        std::filesystem::remove_all(data);
        tarvik::Device device({.dataFolder = data.string(),
                               .screen = size,
                               .seed = seed,
                               .scene = "MainMenu",
                               .frameSeconds = 1.0 / 30,
                               .images = images,
                               .fonts = fonts});
        int personTurns = 0;
        // Saves the present picture of the table under a name made of variant, seats, seed and
        // occasion, such as table-v3-s4-seed7-move12.png. It does nothing when no pictures were
        // asked for, so callers need not test.
        auto shoot = [&](const std::string& what) {
            if (!target) return;
            engine::DrawList list;
            device.World().Draw(list);
            target->Render(list, size);
            target->SavePng(
                (std::filesystem::path(options.shots) /
                 ("table-v" + std::to_string(options.variant) + "-s" + std::to_string(options.seats) +
                  "-seed" + std::to_string(seed) + "-" + what + ".png"))
                    .string());
        };
        engine::World& world = device.World();
        {
            engine::World::Scope scope(world);
            // The lab's own host and book, whatever profile the application composed.
            auto& host = tarvik::LocalTableHostOf(world);
            // Host and book must be in place before the table scene is loaded further down, as the
            // game takes its settings from the one and writes its result to the other.
            tarvik::SetTableHost(world, &host);
            tarvik::SetResultBook(world, &tarvik::LocalResultBookOf(world));
            host.next.players = options.seats;
            host.next.difficulty = options.difficulty;
            // Every seed its own card back, so a back that is not the chosen one shows.
            host.person.cover = std::to_string(1 + seed % 8);
            // Pictures of the table show the person with a companion, a different one every seed.
            if (!options.shots.empty()) {
                const auto companions = host.CompanionPictures();
                // The remainder walks through the pictures and starts over: with 5 of them, seeds
                // 1 and 6 show the same one.
                host.person.companion = companions.at(seed % companions.size());
            }
            // Drops the first five characters of the type name, which must be at least that long,
            // as substr throws otherwise.
            host.next.gameTypeName = std::string(info->typeName.substr(5));
            host.next.gameTypeId = options.variant;
            auto& book = tarvik::LocalResultBookOf(world);
            // The book gets the same difficulty and number of players as the host, so results are
            // booked for the game that is really played.
            book.difficulty = options.difficulty;
            book.players = options.seats;
        }
        // Set by the onTable callback while the scene starts. If it is still null after that, no
        // table was made and the seed is given up.
        tarvik::GameManager* table = nullptr;
        int round = 0, moves = 0;
        bool gameOver = false;
        std::string fault;
        double lastProgress = world.Time();
        // Called at the start of each game of the series. It counts the round, sets the moves back
        // to 0 and clears gameOver, which the main loop takes as the sign that the next game has
        // begun.
        std::function<void(const TableState&, const std::vector<int>&)> onGameStarted =
            [&](const TableState& state, const std::vector<int>& deck) {
                ++round;
                moves = 0;
                gameOver = false;
                json line = {{"type", "game"},
                             {"seed", seed},
                             {"round", round},
                             {"variant", options.variant},
                             {"transfer", state.rules.transfer},
                             {"seats", options.seats},
                             {"difficulty", options.difficulty},
                             {"deck", Cards(state, deck)}};
                if (trace) trace << line.dump() << "\n";
            };
        // The move the person is about to make, and whether the table reported just that one.
        // onMove() compares the two, so `intended` has to be set before the pointer does anything.
        std::optional<Move> intended;
        bool intendedMatched = false;
        std::function<void(const TableState&, const Move&)> onMove = [&](const TableState& state,
                                                                         const Move& move) {
            ++moves;
            // Moves by bots count as progress too, so the stall limit runs from the last move of
            // any seat.
            lastProgress = world.Time();
            if (fault.empty()) {
                if (auto e = CheckCards(state); !e.empty()) fault = e;
            }
            // The state still names the seat that makes this move as its mover, so the comparison
            // is made for the person's moves and not for the bots' moves in between.
            if (intended && state.mover == 1) intendedMatched = *intended == move;
            json tableCards = json::array();
            for (int id : state.cardsOnTable) {
                const auto& card = state.Card(id);
                // A beating card cannot be beaten itself, so it is written as beaten. Among the
                // attack cards, those with false are the ones the defender still has to deal with.
                tableCards.push_back(
                    {{"card", CardJson(state, id)},
                     {"attack", card.cardType == tarvik::CardType::Attacker},
                     {"beaten", card.cardType == tarvik::CardType::Attacker ? card.cardIsBeaten : true}});
            }
            // One entry per seat, holding the cards of that seat which the mover has seen; entry 0
            // belongs to seat 1. It shows what a move could be based on, while `hands` shows what
            // was really held.
            json knows = json::array();
            for (int s = 1; s <= state.Seats(); ++s)
                knows.push_back(state.Seat(state.mover).visibleCardsToBot.at(static_cast<size_t>(s - 1)));
            json line = {
                {"type", "move"},
                {"bout", state.gameTurn},
                {"trump", state.deck.trump},
                {"pile", Cards(state, state.deck.pile)},
                {"hands", Hands(state)},
                {"table", tableCards},
                {"mover", state.mover},
                {"attacker", state.attacker},
                {"defender", state.defender},
                {"taking", state.gameState == tarvik::GameState::WaitingForAdditionalCardsToGrab},
                {"knows", knows},
                {"kind", MoveKindName(move.kind)},
                {"cards", Cards(state, move.cards)},
                {"target", move.kind == MoveKind::Beat ? CardJson(state, move.target) : json(nullptr)}};
            if (trace) trace << line.dump() << "\n";
        };
        // The cards are checked once more at the end, since the last move may put some aside after
        // onMove() has run. An earlier fault is kept.
        std::function<void(const TableState&)> onGameOver = [&](const TableState& state) {
            gameOver = true;
            lastProgress = world.Time();
            if (fault.empty())
                if (auto e = CheckCards(state); !e.empty()) fault = e;
            json line = {
                {"type", "end"}, {"winner", state.winner}, {"loser", state.loser}, {"hands", Hands(state)}};
            if (trace) trace << line.dump() << "\n";
        };

        {
            engine::World::Scope scope(world);
            // Must be set before LoadScene(), because the table announces itself through it while
            // it starts. The three callbacks are attached at that moment, so the first deal is not
            // missed.
            tarvik::LocalTableHostOf(world).onTable = [&](tarvik::GameManager& started) {
                table = &started;
                started.onGameStarted = onGameStarted;
                started.onMove = onMove;
                started.onGameOver = onGameOver;
            };
            world.LoadScene("SinglePlayer");
        }
        device.Step(2);
        if (!table) {
            report.Fault("the card table did not start", replay);
            continue;
        }
        // Separate from the device's own random numbers, so the person's choices and the deal do
        // not draw from the same sequence, yet both follow from the seed.
        engine::Random choice(seed * 7919 + 13);
        std::string back;
        {
            engine::World::Scope scope(world);
            back = tarvik::CardBackSprite(tarvik::LocalTableHostOf(world).person.cover);
        }
        SceneCheck check(*table, back);
        Run run{device, *table, choice, check, {}};
        auto& book = tarvik::LocalResultBookOf(world);
        // Each pass first looks for faults, then handles a finished game, then the limits, and at
        // last either lets one frame go by or makes one move for the person. A break without a
        // fault is a normal end of the series.
        while (fault.empty()) {
            if (!run.fault.empty()) {
                fault = "the scene: " + run.fault;
                break;
            }
            if (world.ExceptionCount() > 0) {
                fault = "exception: " + world.ExceptionLog().front();
                break;
            }
            if (gameOver) {
                // A few frames give the result time to be booked and the result window time to
                // open before both are looked at.
                run.Step(3);
                engine::World::Scope scope(world);
                const TableState& state = table->table;
                // The result as seat 1 should have it: won if it is the winner, lost if it is the
                // loser, neutral otherwise. With seat 2 as winner and seat 3 as loser, the
                // person's game is neutral.
                const tarvik::Booking expected = state.winner == 1  ? tarvik::Booking::SingleWon
                                                 : state.loser == 1 ? tarvik::Booking::SingleLose
                                                                    : tarvik::Booking::SingleNeutral;
                // Only the newest booking is compared, since those of earlier rounds stay in the
                // book.
                if (book.bookings.empty() || book.bookings.back() != expected) {
                    fault = "result booked wrongly in round " + std::to_string(round);
                    break;
                }
                shoot("end" + std::to_string(round));
                // Comes before the tap on Continue, so no game is started beyond the number asked
                // for.
                if (round >= options.rounds) break;
                auto* window = run.Window("GameOverWindow");
                if (!window || !run.TapObject(window->FindPath("Content/Panel/Continue"))) {
                    fault = "the result window does not continue";
                    break;
                }
                run.Step(2);
                // onGameStarted() has cleared the flag if Continue led to a new deal, and play
                // goes on. If it is still set, the window was tapped but nothing began.
                if (!gameOver) continue;
                if (round < options.rounds) {
                    fault = "the next game did not start";
                    break;
                }
            }
            if (moves > kMaxMoves) {
                fault = "a game that does not end";
                break;
            }
            {
                engine::World::Scope scope(world);
                const TableState& state = table->table;
                // A long game is the person's to play or to leave: cut off, with no fault, and the series
                // stops here.
                if (moves > kCutOffMoves && !state.Seat(1).cards.empty()) break;
            }
            if (world.Time() - lastProgress > kStallSeconds) {
                fault =
                    "a stall: nothing moved for " + std::to_string(static_cast<int>(kStallSeconds)) + " s";
                break;
            }
            bool personMoves = false;
            {
                engine::World::Scope scope(world);
                personMoves = table->PersonToMove();
                // A person picks a card once the hand has settled.
                for (const auto& view : table->cards) personMoves = personMoves && !view->Flying();
            }
            if (!personMoves) {
                run.Step();
                continue;
            }
            std::vector<Move> legal;
            {
                engine::World::Scope scope(world);
                legal = tarvik::LegalMoves(table->table);
            }
            if (legal.empty()) {
                fault = "the person is to move but has no legal move";
                break;
            }
            // The upper end of Range() is left out, so the index runs from 0 to size - 1. Each
            // entry has the same chance, however many cards the move takes.
            const Move move = legal.at(static_cast<size_t>(choice.Range(0, static_cast<int>(legal.size()))));
            intended = move;
            intendedMatched = false;
            // Taken before Perform(), because the table reports the move during the frames that
            // the gesture itself runs through.
            const int before = moves;
            // Counts the person's turns over all rounds of the seed and takes a picture before
            // turns 12, 24, 36 and so on, with the move not yet made.
            if (++personTurns % 12 == 0) shoot("move" + std::to_string(personTurns));
            if (!run.Perform(move)) {
                fault = std::string("the pointer could not make the move ") + MoveKindName(move.kind);
                break;
            }
            // One more frame for a table that takes up the move just after the release, before the
            // count is compared.
            run.Step();
            if (moves == before) {
                fault = std::string("the table refused the person's ") + MoveKindName(move.kind);
                break;
            }
            // The count also rises with a bot's move or a different move by the person, so it does
            // not prove that the chosen move was made; this flag does.
            if (!intendedMatched) {
                fault = std::string("the person's ") + MoveKindName(move.kind) + " became another move";
                break;
            }
            intended.reset();
        }
        // The loop can end right after frames that were checked but not yet evaluated, as with the
        // last round's end or a cut-off game. A scene fault from those frames is picked up here.
        if (fault.empty() && !run.fault.empty()) fault = "the scene: " + run.fault;
        if (!fault.empty()) report.Fault(fault + " (seed " + std::to_string(seed) + ")", replay);
    }
    // Every device was destroyed at the end of its pass through the loop, so nothing still uses
    // the folder.
    std::filesystem::remove_all(data);
    return report.Finish();
}

}  // namespace lab
