#pragma once
// The calendar of the three cups and the ladder of divisions: plain rules over times and counts.

#include <cstdint>

namespace server {

enum class Cup : int { None = 0, Daily = 1, Weekly = 2, Royal = 3 };

// One day's cup: every day from 18:00 to 21:00 UTC; the royal cup on Sundays, the weekly cup on
// Saturdays, the daily cup on the other days.
struct CupSlot {
    Cup cup = Cup::None;
    std::int64_t start = 0;  // Unix seconds
    std::int64_t end = 0;
    bool Running(std::int64_t now) const { return now >= start && now < end; }
};

inline constexpr std::int64_t kDay = 86400;
inline constexpr std::int64_t kCupStartHour = 18;
inline constexpr std::int64_t kCupHours = 3;

// The slot that runs at `now`, or else the next one to start.
CupSlot CupSlotAt(std::int64_t now);
// The first slot that starts strictly after `now`.
CupSlot NextCupSlotAfter(std::int64_t now);

// The seats of a cup's tables: the royal cup is played four at a table.
int CupSeats(Cup cup);

// A player's stage in a running cup: 8 (1/8 final), 4, 2, 1 (the final); a final won ends the run.
inline constexpr int kFirstCupStage = 8;
enum class CupRun : int { Won = 0, Out = -1 };

struct CupPrize {
    int keys = 0;
    int crystals = 0;
    int gadget = 0;  // gadget 4 (the top-card view) comes from no chest, only from the cups
    int gadgetCount = 0;
};
CupPrize PrizeOf(Cup cup);

// Divisions run from 1 to kTopDivision. After kDivisionGames games the player's wins decide.
inline constexpr int kTopDivision = 5;
inline constexpr int kDivisionGames = 10;

struct DivisionLimits {
    int hold = 0;     // fewer wins relegate (0 in the lowest division: nobody falls out of it)
    int levelUp = 0;  // this many wins rise (0 in the top division: nobody rises out of it)
    int cup = 0;      // this many wins earn the division cup
};
DivisionLimits LimitsOf(int division);

// The division after a settled period; `help` (paid for in crystals) turns a relegation into a stay.
int SettleDivision(int division, int wins, bool help);

// The UTC date as the digits yyyymmdd, and the starts of the day, the week (Monday) and the month.
int DateDigits(std::int64_t unixSeconds);
std::int64_t DayStart(std::int64_t unixSeconds);
std::int64_t WeekStart(std::int64_t unixSeconds);
std::int64_t MonthStart(std::int64_t unixSeconds);

// The periods of the leaderboards, in the order the game shows them, and the start of the one running.
enum class Period : int { Day = 0, Week = 1, Month = 2, Total = 3 };
std::int64_t PeriodStart(Period period, std::int64_t unixSeconds);

}  // namespace server
