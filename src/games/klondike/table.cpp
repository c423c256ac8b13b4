/*
 * Applies the Klondike rules to a Game value that the caller owns and passes in. NewGame fills it;
 * after that TapStock turns cards between stock and waste, while Move checks a request through
 * CanMove and CanPickUp, shifts the cards and records a HistoryItem. Undo pops that record and
 * takes the cards off the top of their target, so records must be undone newest first; draws in
 * between touch only stock and waste. Once `won` is set, taps, moves and undos change nothing.
 */
#include "games/klondike/table.h"

#include <algorithm>

namespace klondike {
namespace {

// Large enough that the pass test in TapStock does not stop a game in practice, yet small enough
// for plain int arithmetic.
constexpr int kUnlimitedPasses = 1000000;

// Works for a const and a mutable table alike.
template <class T>
auto& Pile(T& table, Place place) {
    // The index is not checked here, so a place from outside goes through ValidPlace first. A deck
    // place gives the waste; the stock cannot be reached through a Place.
    switch (place.type) {
        case PlaceType::Collection:
            return table.collections[static_cast<size_t>(place.index)];
        case PlaceType::Column:
            return table.columns[static_cast<size_t>(place.index)];
        default:
            return table.waste;
    }
}

bool ValidPlace(Place place) {
    switch (place.type) {
        case PlaceType::Deck:
            return true;
        case PlaceType::Collection:
            return place.index >= 0 && place.index < kCollections;
        case PlaceType::Column:
            return place.index >= 0 && place.index < kColumns;
        default:
            return false;
    }
}

int RankOf(const Card& card) {
    return static_cast<int>(card.rank);
}

// `upper` may lie on `lower` in a column.
bool Builds(const Card& upper, const Card& lower) {
    // A red 6 builds on a black 7: the colours differ and 6 == 7 - 1. Nothing builds on an Ace,
    // since no rank is 0.
    return ColorOf(upper.suit) != ColorOf(lower.suit) && RankOf(upper) == RankOf(lower) - 1;
}

// The cards carried by a pick: the card and everything on it.
int CarriedCount(const Game& game, Pick pick) {
    if (pick.place.type != PlaceType::Column) return 1;
    // In a column of 5 cards a pick at depth 3 carries 5 - 3 = 2 cards. The depth must already be
    // known to lie inside the column.
    return static_cast<int>(Cards(game.table, pick.place).size()) - pick.depth;
}

void Draw(Game& game) {
    // A stock shorter than the draw gives what it has: with 2 cards left, a three-card draw turns
    // 2.
    for (int i = 0; i < game.rules.numOpenCardAtTime && !game.table.stock.empty(); ++i) {
        Card card = game.table.stock.back();
        game.table.stock.pop_back();
        card.faceUp = true;
        game.table.waste.push_back(card);
    }
}

// Puts a card that left the waste back where it was in the stock-then-waste sequence (the stock from the
// bottom, then the waste from the top), whatever draws and recycles came since.
void ReturnToDeck(Table& table, Card card, int deckIndex) {
    // Example: a card leaves the waste with 10 cards in the stock and 4 left in the waste, so
    // deckIndex is 10. Undone at once, it goes in at 4 + 10 - 10 = 4, the waste's top. After a
    // draw of 3 the piles hold 7 and 7, and 7 + 7 - 10 = 4 puts it just under the three drawn
    // cards. Recycling keeps the sequence, so the same index then falls in the stock.
    const int stock = static_cast<int>(table.stock.size());
    const int waste = static_cast<int>(table.waste.size());
    // Keeps both insert positions valid: 0 is the stock's bottom, and stock + waste is the waste's
    // oldest end.
    deckIndex = std::clamp(deckIndex, 0, stock + waste);
    if (deckIndex < stock) {
        card.faceUp = false;
        table.stock.insert(table.stock.begin() + deckIndex, card);
    } else {
        card.faceUp = true;
        table.waste.insert(table.waste.begin() + (waste + stock - deckIndex), card);
    }
}

}  // namespace

Colors ColorOf(Suits suit) {
    return suit == Suits::Bub || suit == Suits::Cherv ? Colors::Red : Colors::Black;
}

std::string FaceSpriteName(const Card& card) {
    std::string rank;
    switch (card.rank) {
        case Ranks::A:
            rank = "a";
            break;
        case Ranks::J:
            rank = "j";
            break;
        case Ranks::Q:
            rank = "q";
            break;
        case Ranks::K:
            rank = "k";
            break;
        default:
            rank = std::to_string(RankOf(card));
            break;
    }
    // The ten of suit 3 gives "3-10.png" and the queen of suit 4 gives "4-q.png".
    return std::to_string(static_cast<int>(card.suit)) + "-" + rank + ".png";
}

// The values are cards per draw, passes through the stock, and whether the tableau is dealt open.
// Levels below 1 play as level 1, and those above 4 play as level 3.
Rules RulesFor(int difficulty) {
    if (difficulty <= 1) return {3, 1, false};
    if (difficulty == 2) return {3, kUnlimitedPasses, false};
    if (difficulty == 3) return {1, kUnlimitedPasses, false};
    if (difficulty == 4) return {1, kUnlimitedPasses, true};
    return {1, kUnlimitedPasses, false};
}

std::vector<Card> CreateDeck() {
    std::vector<Card> deck;
    for (int suit = 1; suit <= 4; ++suit)
        for (int rank = 1; rank <= 13; ++rank)
            deck.push_back({static_cast<Suits>(suit), static_cast<Ranks>(rank)});
    return deck;
}

void Shuffle(std::vector<Card>& stock, int times, const RandomRange& random) {
    const int count = static_cast<int>(stock.size());
    // With fewer than two cards there is nothing to reorder and no range to draw from.
    if (count < 2) return;
    for (int pass = 0; pass < times; ++pass) {
        for (int p = 0; p < count; ++p) {
            const int r = random(0, count - 1);
            const Card card = stock[static_cast<size_t>(p)];
            // Erasing first leaves count - 1 cards, so r is a valid insert position even at count
            // - 1, where it means the end.
            stock.erase(stock.begin() + p);
            stock.insert(stock.begin() + r, card);
        }
    }
}

int RandomStockIndex(int count, const RandomRange& random) {
    return count < 2 ? 0 : random(0, count - 1);
}

Game NewGame(int difficulty, const RandomRange& random) {
    Game game;
    game.difficulty = difficulty;
    game.rules = RulesFor(difficulty);
    game.table.stock = CreateDeck();
    Shuffle(game.table.stock, 3, random);
    for (int column = 0; column < kColumns; ++column) {
        for (int i = 0; i <= column; ++i) {
            auto& stock = game.table.stock;
            // The columns take 1 + 2 + ... + 7 = 28 cards, so the stock is never empty here and
            // ends with 24.
            const int index = RandomStockIndex(static_cast<int>(stock.size()), random);
            Card card = stock[static_cast<size_t>(index)];
            stock.erase(stock.begin() + index);
            card.faceUp = i == column || game.rules.showCards;
            game.table.columns[static_cast<size_t>(column)].push_back(card);
        }
    }
    return game;
}

StockTap TapStock(Game& game) {
    Table& table = game.table;
    if (game.won) return StockTap::Nothing;
    if (!table.stock.empty()) {
        Draw(game);
        return StockTap::Drew;
    }
    // A limit of 1 pass allows no recycle: cyclesCounter 0 >= 1 - 1 stops here, and 1 == 0 + 1
    // reports Locked, even when the waste is empty too. With passes left, only an empty waste
    // leads here, and the answer is Nothing.
    if (table.waste.empty() || game.cyclesCounter >= game.rules.numOpenCardsCycles - 1)
        return game.rules.numOpenCardsCycles == game.cyclesCounter + 1 ? StockTap::Locked : StockTap::Nothing;
    // The stock becomes the waste reversed: the card drawn first in this pass is on top again.
    for (Card card : table.waste) {
        // Stock cards lie face down; Draw turns them up again as they leave.
        card.faceUp = false;
        table.stock.insert(table.stock.begin(), card);
    }
    table.waste.clear();
    Draw(game);
    ++game.cyclesCounter;
    return StockTap::Recycled;
}

int VisibleWasteCards(const Game& game) {
    return std::min(game.rules.numOpenCardAtTime, static_cast<int>(game.table.waste.size()));
}

const std::vector<Card>& Cards(const Table& table, Place place) {
    return Pile(table, place);
}

bool CanPickUp(const Game& game, Pick pick) {
    if (game.won || !ValidPlace(pick.place)) return false;
    const std::vector<Card>& pile = Cards(game.table, pick.place);
    if (pile.empty()) return false;
    if (pick.place.type != PlaceType::Column) return true;  // the top of the waste or of a foundation
    if (pick.depth < 0 || pick.depth >= static_cast<int>(pile.size())) return false;
    if (!pile[static_cast<size_t>(pick.depth)].faceUp) return false;
    // Checks each neighbouring pair from the picked card to the top, so one break in the run
    // refuses the whole pick. The top card alone passes without a test.
    for (size_t i = static_cast<size_t>(pick.depth) + 1; i < pile.size(); ++i)
        if (!Builds(pile[i], pile[i - 1])) return false;
    return true;
}

bool CanMove(const Game& game, Pick pick, Place target) {
    // Refusing the pile's own place also guarantees Move that source and destination are different
    // vectors.
    if (!CanPickUp(game, pick) || !ValidPlace(target) || target == pick.place) return false;
    const std::vector<Card>& source = Cards(game.table, pick.place);
    // Outside the columns the depth is ignored and the top card is taken; CanPickUp has already
    // ruled out an empty pile.
    const size_t at =
        pick.place.type == PlaceType::Column ? static_cast<size_t>(pick.depth) : source.size() - 1;
    const Card& card = source[at];
    const std::vector<Card>& pile = Cards(game.table, target);
    switch (target.type) {
        case PlaceType::Collection:
            // Foundations take one card at a time. They are not tied to a suit by index: the Ace
            // that opens one decides its suit.
            if (CarriedCount(game, pick) != 1) return false;
            if (pile.empty()) return card.rank == Ranks::A;
            return pile.back().suit == card.suit && RankOf(card) == RankOf(pile.back()) + 1;
        case PlaceType::Column:
            if (pile.empty()) return card.rank == Ranks::K;
            return pile.back().faceUp && Builds(card, pile.back());
        default:
            return false;
    }
}

MoveReport Move(Game& game, Pick pick, Place target) {
    MoveReport report;
    report.target = target;
    if (!CanMove(game, pick, target)) return report;
    report.accepted = true;
    const int count = CarriedCount(game, pick);
    HistoryItem item{pick.place, target, count, 0, false};
    // The stock's count is the position of the waste's top card in the sequence that ReturnToDeck
    // uses.
    if (pick.place.type == PlaceType::Deck) item.deckIndex = static_cast<int>(game.table.stock.size());

    std::vector<Card>& source = Pile(game.table, pick.place);
    std::vector<Card>& destination = Pile(game.table, target);
    destination.insert(destination.end(), source.end() - count, source.end());
    source.erase(source.end() - count, source.end());
    // The new top card can be examined only after the erase. With an open tableau it is already
    // face up, so `uncovered` stays false and Undo will not turn it down.
    if (pick.place.type == PlaceType::Column && !source.empty() && !source.back().faceUp) {
        source.back().faceUp = true;
        item.uncovered = report.uncovered = true;
    }
    game.history.push_back(item);
    ++game.moveCounter;
    if (target.type == PlaceType::Collection && CheckGameCompleted(game)) {
        game.won = true;
        report.won = true;
    }
    return report;
}

std::optional<Place> DoubleTapTarget(const Game& game, Pick pick) {
    // Foundation cards are excluded because an Ace could otherwise hop to another empty
    // foundation.
    if (pick.place.type == PlaceType::Collection || !CanPickUp(game, pick)) return std::nullopt;
    if (CarriedCount(game, pick) != 1) return std::nullopt;
    for (int i = 0; i < kCollections; ++i) {
        const Place target{PlaceType::Collection, i};
        if (CanMove(game, pick, target)) return target;
    }
    return std::nullopt;
}

MoveReport DoubleTap(Game& game, Pick pick) {
    const std::optional<Place> target = DoubleTapTarget(game, pick);
    if (!target) return {};
    return Move(game, pick, *target);
}

UndoReport Undo(Game& game) {
    UndoReport report;
    if (game.won || game.history.empty()) return report;
    const HistoryItem item = game.history.back();
    game.history.pop_back();
    report.done = true;
    report.from = item.target;
    report.to = item.place;

    std::vector<Card>& holder = Pile(game.table, item.target);
    // Copied before the erase, which would destroy the cards in the holder.
    const std::vector<Card> cards(holder.end() - item.count, holder.end());
    holder.erase(holder.end() - item.count, holder.end());
    if (item.place.type == PlaceType::Deck) {
        ReturnToDeck(game.table, cards.front(), item.deckIndex);
    } else {
        std::vector<Card>& source = Pile(game.table, item.place);
        // The covered card must be turned down before the returning cards go on top, while it is
        // still source.back().
        if (item.uncovered && !source.empty()) {
            source.back().faceUp = false;
            report.covered = true;
        }
        source.insert(source.end(), cards.begin(), cards.end());
    }
    ++game.moveCounter;
    return report;
}

bool CheckGameCompleted(const Game& game) {
    // Foundations built through Move start at an Ace and rise by one, so a King on top means all
    // 13 cards are there.
    return std::all_of(
        game.table.collections.begin(), game.table.collections.end(),
        [](const std::vector<Card>& pile) { return !pile.empty() && pile.back().rank == Ranks::K; });
}

}  // namespace klondike
