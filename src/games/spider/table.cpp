/*
 * Keeps a Spider game as plain data and changes it through calls that check their own
 * preconditions and report what happened. Drop, DealRow and Undo share one shape: test the move,
 * change the columns and the history, let Settle turn up the top cards, then say whether a
 * completed run lies on a column. Taking such a run away is a separate step, RemoveCompletedRuns,
 * left to the caller; only DealRow makes it itself, before dealing.
 */
#include "games/spider/table.h"

#include <algorithm>

namespace spider {
namespace {

// Indexed by nominal - 1. The last four entries are out of order because the sheet's order differs
// from the ranks: Jack 10, Queen 12, King 11, Ace 9.
constexpr std::array<int, kRunLength> kCardConvertor = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 11, 9};

// `upper` lies on `lower` as the next card of a run: same suit, one lower (a two under an Ace, never an
// Ace under a King).
bool Continues(const SpiderCard& lower, const SpiderCard& upper) {
    if (lower.suit != upper.suit) return false;
    return (lower.nominal == upper.nominal + 1 && lower.nominal != kAce) ||
           (upper.nominal == kAce && lower.nominal == 1);
}

bool ValidColumn(int column) {
    return column >= 0 && column < kColumns;
}

// The top 13 cards of the column run from King to Ace in one suit (faces are not looked at).
bool EndsWithCompletedRun(const std::vector<SpiderCard>& column) {
    if (column.size() < static_cast<size_t>(kRunLength)) return false;
    const size_t first = column.size() - kRunLength;
    // Starting at a King is enough to fix the end: twelve steps of Continues lead from 12 down to
    // 1 and then to 13, the Ace.
    if (column[first].nominal != kKing) return false;
    for (size_t i = first + 1; i < column.size(); ++i)
        if (!Continues(column[i - 1], column[i])) return false;
    return true;
}

// The check after every change: each column's top card is face up. A completed run stays where it is until
// `RemoveCompletedRuns`, a moment later.
bool Settle(Game& game, bool markOpened) {
    bool opened = false;
    for (std::vector<SpiderCard>& column : game.table.columns)
        if (!column.empty() && !column.back().isShowed) {
            column.back().isShowed = true;
            // The mark goes on the newest record, so Drop must log its move before it calls
            // Settle. Undo passes false, because after its pop the newest record belongs to an
            // earlier move.
            if (markOpened && !game.gameHistoryLog.empty()) {
                game.gameHistoryLog.back().isOldOpened = true;
                opened = true;
            }
        }
    return opened;
}

}  // namespace

std::array<int, kRuns> SuitConvert(int difficulty) {
    if (difficulty == 1 || difficulty == 2) return {1, 2, 3, 4, 1, 2, 3, 4};
    if (difficulty == 3) return {1, 2, 1, 2, 1, 2, 1, 2};
    return {1, 1, 1, 1, 1, 1, 1, 1};
}

bool UndoAllowed(int difficulty) {
    return difficulty != 1;
}

int FacePicture(const SpiderCard& card) {
    // The Ace of suit 2 gives 9 + 13 * 1 = 22. The nominal must be 1..13, or the index leaves the
    // array.
    return kCardConvertor[static_cast<size_t>(card.nominal - 1)] + kRunLength * (card.suit - 1);
}

std::vector<SpiderCard> GenerateDeck(int difficulty) {
    const std::array<int, kRuns> suits = SuitConvert(difficulty);
    std::vector<SpiderCard> deck;
    for (int k = 0; k < kRuns; ++k)
        for (int i = 0; i < kRunLength; ++i) deck.push_back({i + 1, suits[k], kRunLength * k + i + 1, false});
    return deck;
}

void ShuffleDeck(std::vector<SpiderCard>& deck, const RandomRange& random) {
    const int count = static_cast<int>(deck.size());
    if (count == 0) return;
    for (int i = 0; i < 100; ++i) {
        const int r = random(0, count);
        // Brings card r to the front and moves those before it back one place: with r = 2, A B C D
        // becomes C A B D. r must stay below count, or the range would pass the end of the deck.
        std::rotate(deck.begin(), deck.begin() + r, deck.begin() + r + 1);
    }
}

Game NewGame(int difficulty, const RandomRange& random) {
    Game game;
    game.difficulty = difficulty;
    std::vector<SpiderCard> deck = GenerateDeck(difficulty);
    ShuffleDeck(deck, random);
    for (int i = 0; i < 54; ++i) {
        SpiderCard card = deck.back();
        deck.pop_back();
        // Cards go round the columns, so columns 0 to 3 get six and the others five. The last ten,
        // i = 44 to 53, land one on each column and so are the tops.
        card.isShowed = i >= 44;
        game.table.columns[static_cast<size_t>(i % kColumns)].push_back(card);
    }
    game.table.stock.resize(kStockPiles);
    for (int j = 0; j < 50; ++j) {
        // Each pile gets ten cards, one for each column of a later row deal, and the deck ends up
        // empty (54 + 50 = 104).
        game.table.stock[static_cast<size_t>(j % kStockPiles)].push_back(deck.back());
        deck.pop_back();
    }
    return game;
}

bool IsDraggable(const Game& game, int column, int depth) {
    if (game.won || !ValidColumn(column)) return false;
    const std::vector<SpiderCard>& cards = game.table.columns[static_cast<size_t>(column)];
    if (depth < 0 || depth >= static_cast<int>(cards.size())) return false;
    if (!cards[static_cast<size_t>(depth)].isShowed) return false;
    // Only the lowest card's face was tested: face-down cards lie below the face-up ones in a
    // column, so whatever lies on it is face up too.
    for (size_t i = static_cast<size_t>(depth) + 1; i < cards.size(); ++i)
        if (!Continues(cards[i - 1], cards[i])) return false;
    return true;
}

bool IsDimmed(const Game& game, int column, int depth) {
    if (!ValidColumn(column)) return false;
    const std::vector<SpiderCard>& cards = game.table.columns[static_cast<size_t>(column)];
    if (depth < 0 || depth >= static_cast<int>(cards.size())) return false;
    return cards[static_cast<size_t>(depth)].isShowed && !IsDraggable(game, column, depth);
}

bool CanDrop(const Game& game, int column, int depth, int target) {
    // IsDraggable also proves column and depth valid, which the indexing below relies on. Refusing
    // the card's own column lets Drop copy between two different vectors.
    if (!IsDraggable(game, column, depth) || !ValidColumn(target) || target == column) return false;
    const std::vector<SpiderCard>& onto = game.table.columns[static_cast<size_t>(target)];
    if (onto.empty()) return true;
    const int a = onto.back().nominal;
    const int b = game.table.columns[static_cast<size_t>(column)][static_cast<size_t>(depth)].nominal;
    if (b == kKing || a == kAce) return false;
    return a == b + 1 || (a == 1 && b == kAce);
}

DropReport Drop(Game& game, int column, int depth, int target) {
    DropReport report;
    if (!CanDrop(game, column, depth, target)) return report;
    report.accepted = true;
    std::vector<SpiderCard>& from = game.table.columns[static_cast<size_t>(column)];
    std::vector<SpiderCard>& to = game.table.columns[static_cast<size_t>(target)];
    const int count = static_cast<int>(from.size()) - depth;
    game.gameHistoryLog.push_back(
        {from[static_cast<size_t>(depth)].cardIndex, column, target, count, false, false});
    to.insert(to.end(), from.begin() + depth, from.end());
    from.erase(from.begin() + depth, from.end());
    ++game.movesCount;
    report.opened = Settle(game, true);
    report.completed = HasCompletedRun(game);
    return report;
}

bool CanDealRow(const Game& game) {
    if (game.won || game.table.stock.empty()) return false;
    return std::none_of(game.table.columns.begin(), game.table.columns.end(),
                        [](const std::vector<SpiderCard>& column) { return column.empty(); });
}

RowDealReport DealRow(Game& game) {
    RowDealReport report;
    if (!CanDealRow(game)) return report;
    // A run still waiting goes first, before a dealt card can land on its Ace.
    RemovalReport waiting = RemoveCompletedRuns(game);
    report.removed = std::move(waiting.removed);
    report.won = waiting.won;
    // The removal may have emptied a column or won the game, and then no row is dealt. The report
    // still carries the removed runs, so they matter even when dealt is false.
    if (!CanDealRow(game)) return report;
    report.dealt = true;
    std::vector<SpiderCard>& pile = game.table.stock.back();
    for (std::vector<SpiderCard>& column : game.table.columns) {
        SpiderCard card = pile.back();
        pile.pop_back();
        card.isShowed = true;
        column.push_back(card);
    }
    game.table.stock.pop_back();
    game.gameHistoryLog.push_back({0, 0, 0, 0, false, true});
    Settle(game, false);
    report.completed = HasCompletedRun(game);
    return report;
}

bool CanUndo(const Game& game) {
    return UndoAllowed(game.difficulty) && !game.won && !game.gameHistoryLog.empty();
}

UndoReport Undo(Game& game) {
    UndoReport report;
    if (!CanUndo(game)) return report;
    // Moves are undone newest first and a run removal clears the history, so the columns are as
    // this move left them and its column numbers and count still fit.
    const SpiderLogRecord record = game.gameHistoryLog.back();
    game.gameHistoryLog.pop_back();
    report.done = true;
    if (record.isRowAdded) {
        // Column 0's card goes to the bottom of the new pile: dealt again, the cards come out reversed.
        std::vector<SpiderCard> pile;
        for (std::vector<SpiderCard>& column : game.table.columns) {
            SpiderCard card = column.back();
            column.pop_back();
            card.isShowed = false;
            pile.push_back(card);
        }
        game.table.stock.push_back(std::move(pile));
        report.rowDeal = true;
    } else {
        std::vector<SpiderCard>& from = game.table.columns[static_cast<size_t>(record.from)];
        std::vector<SpiderCard>& to = game.table.columns[static_cast<size_t>(record.to)];
        if (record.isOldOpened && !from.empty()) {
            // Must come before the cards return: now the back of the source column is the card the
            // drop uncovered, afterwards it would be one of the moved cards.
            from.back().isShowed = false;
            report.covered = true;
        }
        from.insert(from.end(), to.end() - record.count, to.end());
        to.erase(to.end() - record.count, to.end());
    }
    Settle(game, false);
    report.completed = HasCompletedRun(game);
    return report;
}

bool HasCompletedRun(const Game& game) {
    return std::any_of(game.table.columns.begin(), game.table.columns.end(), EndsWithCompletedRun);
}

RemovalReport RemoveCompletedRuns(Game& game) {
    RemovalReport report;
    for (int c = 0; c < kColumns; ++c) {
        std::vector<SpiderCard>& column = game.table.columns[static_cast<size_t>(c)];
        // Tested again after each removal, so a completed run lying directly under another would
        // go in the same call.
        while (EndsWithCompletedRun(column)) {
            RemovedRun run{c, {column.end() - kRunLength, column.end()}};
            column.erase(column.end() - kRunLength, column.end());
            for (SpiderCard& card : run.cards) card.isShowed = false;
            game.table.removed.push_back(run.cards);
            report.removed.push_back(std::move(run));
            // A removed run is never taken back: the undo stops here.
            game.gameHistoryLog.clear();
            if (!column.empty()) column.back().isShowed = true;
        }
    }
    // Eight runs of 13 are all 104 cards. Testing won first keeps a later call from reporting the
    // win again.
    if (!game.won && game.table.removed.size() == static_cast<size_t>(kRuns)) {
        game.won = true;
        report.won = true;
    }
    return report;
}

}  // namespace spider
