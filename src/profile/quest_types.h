#pragma once
// The quest type codes: the `type` of a content quest row and the first argument of PlayerData::recordAction.

namespace tarvik {

enum class QuestType : int {
    None = 0,
    WinOrDraw = 1,         // a card game won or drawn adds 1; a loss sets the progress back to 0
    Win = 2,               // a card game won
    WinOrDrawStreak = 3,   // counted as WinOrDraw
    HeldRank = 4,          // the table's tracker: held `number` cards of the rank `card_type`
    HeldTrumps = 5,        // held `number` trumps and did not lose
    WonWithTakes = 6,      // won; the value is the times the person took
    NotLostWithTakes = 7,  // did not lose; the value is the times the person took
    NeverTook = 8,
    CausedTakes = 9,
    NoTrumpNotLost = 10,
    NoTrumpWon = 11,
    WinAtDifficulty = 12,  // against bots, at a difficulty number not above the quest's
    WinVariant = 13,       // against bots, in the variant `game_type`
    OnlineWin = 14,
    AccountNamed = 15,
    GadgetUsed = 16,
    SolitaireWin = 17,  // the solitaire whose id is `game_type`
    FourSeatStart = 18,
    FourSeatWin = 19,
    ChestOpened = 20,
    Game2048Started = 21,
};

}  // namespace tarvik
