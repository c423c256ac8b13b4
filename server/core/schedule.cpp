/*
 * Turns Unix seconds into UTC days and derives from them the cup slots, the calendar starts and
 * the date digits, next to fixed rules for prizes and divisions. The functions keep no state, so
 * their results depend on the arguments alone.
 */
#include "server/core/schedule.h"

#include <chrono>

namespace server {

namespace {

using std::chrono::days;
using std::chrono::sys_days;
using std::chrono::year_month_day;

// Rounds down where C++ division rounds toward zero, so times before 1970 land on the right day:
// for -1 and 86400 the quotient is 0, the correction takes 1, and the day is -1.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

Cup CupOfDay(std::int64_t dayStart) {
    const std::chrono::weekday weekday{sys_days{days{FloorDiv(dayStart, kDay)}}};
    if (weekday == std::chrono::Sunday) return Cup::Royal;
    if (weekday == std::chrono::Saturday) return Cup::Weekly;
    return Cup::Daily;
}

CupSlot SlotOfDay(std::int64_t dayStart) {
    // Counted from midnight, the slot runs from second 64800 up to, but not including, 75600.
    const std::int64_t start = dayStart + kCupStartHour * 3600;
    return {CupOfDay(dayStart), start, start + kCupHours * 3600};
}

}  // namespace

CupSlot CupSlotAt(std::int64_t now) {
    const CupSlot today = SlotOfDay(DayStart(now));
    // A cup under way still counts as today's; at 21:00:00 exactly it is over and tomorrow's slot
    // is returned.
    return now < today.end ? today : SlotOfDay(DayStart(now) + kDay);
}

CupSlot NextCupSlotAfter(std::int64_t now) {
    const CupSlot today = SlotOfDay(DayStart(now));
    // Compares with the start, not the end: at 18:00:00 exactly today's cup has begun, so the
    // answer is tomorrow's.
    return now < today.start ? today : SlotOfDay(DayStart(now) + kDay);
}

int CupSeats(Cup cup) {
    return cup == Cup::Royal ? 4 : 2;
}

CupPrize PrizeOf(Cup cup) {
    switch (cup) {
        case Cup::Daily:
            return {.keys = 5, .crystals = 0, .gadget = 4, .gadgetCount = 1};
        case Cup::Weekly:
            return {.keys = 10, .crystals = 5, .gadget = 4, .gadgetCount = 2};
        case Cup::Royal:
            return {.keys = 15, .crystals = 10, .gadget = 4, .gadgetCount = 3};
        case Cup::None:
            break;
    }
    // Cup::None earns a prize of zeros.
    return {};
}

DivisionLimits LimitsOf(int division) {
    DivisionLimits limits{.hold = 3, .levelUp = 6, .cup = 8};
    if (division <= 1) limits.hold = 0;
    if (division >= kTopDivision) limits.levelUp = 0;
    return limits;
}

int SettleDivision(int division, int wins, bool help) {
    const DivisionLimits limits = LimitsOf(division);
    // The test for levelUp >= 1 keeps the top division's 0 from promoting everyone. In division 3,
    // 6 wins lead to 4, 3 to 5 wins stay, and 2 wins lead to 2 unless `help` is set. In division 1
    // `hold` is 0, so no count of wins falls below it.
    if (limits.levelUp >= 1 && wins >= limits.levelUp) return division + 1;
    if (wins < limits.hold && !help) return division - 1;
    return division;
}

int DateDigits(std::int64_t unixSeconds) {
    const year_month_day date{sys_days{days{FloorDiv(unixSeconds, kDay)}}};
    // 5 March 2024 becomes 20240000 + 300 + 5 = 20240305.
    return static_cast<int>(date.year()) * 10000 +
           static_cast<int>(static_cast<unsigned>(date.month())) * 100 +
           static_cast<int>(static_cast<unsigned>(date.day()));
}

std::int64_t DayStart(std::int64_t unixSeconds) {
    return FloorDiv(unixSeconds, kDay) * kDay;
}

std::int64_t WeekStart(std::int64_t unixSeconds) {
    const sys_days day{days{FloorDiv(unixSeconds, kDay)}};
    // Weekday subtraction wraps around to 0 through 6, so Monday gives 0 and Sunday gives 6, which
    // puts Sunday at the end of its week.
    const auto sinceMonday = (std::chrono::weekday{day} - std::chrono::Monday).count();
    return DayStart(unixSeconds) - static_cast<std::int64_t>(sinceMonday) * kDay;
}

std::int64_t MonthStart(std::int64_t unixSeconds) {
    const year_month_day date{sys_days{days{FloorDiv(unixSeconds, kDay)}}};
    const sys_days first{date.year() / date.month() / 1};
    return static_cast<std::int64_t>(first.time_since_epoch().count()) * kDay;
}

std::int64_t PeriodStart(Period period, std::int64_t unixSeconds) {
    switch (period) {
        case Period::Day:
            return DayStart(unixSeconds);
        case Period::Week:
            return WeekStart(unixSeconds);
        case Period::Month:
            return MonthStart(unixSeconds);
        case Period::Total:
            break;
    }
    // Period::Total starts at the epoch.
    return 0;
}

}  // namespace server
