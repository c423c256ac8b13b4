/*
 * Answers the profile's calendar, pop-up, loss-booking and text questions from the arguments
 * alone, with no state kept between calls and a log line from ShownName as the one side effect.
 * The calendar functions share one path: LocalSeconds shifts Unix time to whole local seconds, and
 * FloorDiv cuts those into days. Text checks answer false for malformed input instead of throwing,
 * so callers can pass raw server text.
 */
#include "profile/profile_rules.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>

#include "core/base/server_text.h"
#include "engine/log.h"
#include "wire/json_members.h"

namespace tarvik::profile_rules {

namespace {

constexpr std::int64_t kDay = 86400;

std::int64_t LocalSeconds(double unixSeconds, int utcOffsetSeconds) {
    return static_cast<std::int64_t>(std::floor(unixSeconds)) + utcOffsetSeconds;
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    // Plain division rounds toward zero, which would put times before 1970 on the wrong day. For a
    // = -3600 and b = 86400 the quotient 0 is lowered to -1, the day before the epoch; exact
    // multiples are left as they are.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

}  // namespace

int LocalDate(double unixSeconds, int utcOffsetSeconds) {
    using namespace std::chrono;
    const sys_days day{days{FloorDiv(LocalSeconds(unixSeconds, utcOffsetSeconds), kDay)}};
    const year_month_day date{day};
    return static_cast<int>(date.year()) * 10000 +
           static_cast<int>(static_cast<unsigned>(date.month())) * 100 +
           static_cast<int>(static_cast<unsigned>(date.day()));
}

int LocalHour(double unixSeconds, int utcOffsetSeconds) {
    const std::int64_t local = LocalSeconds(unixSeconds, utcOffsetSeconds);
    return static_cast<int>((local - FloorDiv(local, kDay) * kDay) / 3600);
}

std::int64_t SecondsTillNoon(double unixSeconds, int utcOffsetSeconds) {
    const std::int64_t local = LocalSeconds(unixSeconds, utcOffsetSeconds);
    const std::int64_t nextMidnight = (FloorDiv(local, kDay) + 1) * kDay;
    // At 10:00 local this gives 14 + 12 = 26 hours, so the noon is tomorrow's even when today's is
    // still ahead.
    return nextMidnight - local + kDay / 2;
}

bool DailyBonusDue(int menuOpens, int localHour, std::int64_t lastBonus, std::int64_t serverDate,
                   std::int64_t registerDate) {
    return menuOpens > 1 && localHour >= 12 && lastBonus < serverDate && registerDate < serverDate;
}

std::string DivisionPopup(int divisionGames, int divisionWins, int holdLimit, int riseLimit) {
    if (divisionGames < 10) return {};
    // The rise is tested first, so it wins when both limits match. A riseLimit of 0 turns the rise
    // off; without that test even 0 wins would reach it.
    if (divisionWins >= riseLimit && riseLimit >= 1) return "Windows/DivisionsRise";
    if (divisionWins < holdLimit) return "Windows/DivisionsRelegate";
    return "Windows/DivisionsStay";
}

std::vector<Notification> NotificationPlan(std::int64_t nextTournament, std::int64_t secondsTillNoon) {
    std::vector<Notification> plan;
    for (int k = 0; k < 8; ++k) {
        plan.push_back(
            {static_cast<double>(nextTournament + k * kDay), "daily_tournament", "tournament_started"});
        plan.push_back({static_cast<double>(secondsTillNoon + k * kDay), "daily_notification_title",
                        "daily_notification"});
    }
    return plan;
}

int UnbookedLosses(int games, int wins, int neutrals, int loses) {
    // With 10 games, 4 wins, 1 neutral and 3 loses, 5 games lack a win or draw and 2 are still to
    // be booked.
    const int missing = games - wins - neutrals;
    return loses < missing ? missing - loses : 0;
}

bool IsPlayerName(const std::string& name) {
    constexpr std::size_t kMaxLength = 32;
    return IsServerText(name, kMaxLength) && name.find_first_not_of(' ') != std::string::npos;
}

std::string ShownName(const std::string& name, const std::string& fallback, const char* from) {
    if (name.empty() || IsPlayerName(name)) return name;
    // The log line is bounded as well: a refused name may be thousands of bytes or not text at all.
    engine::Warn("{}: a name of {} bytes is not a player's name; shown as \"{}\"", from, name.size(),
                 fallback);
    return fallback;
}

bool IsCupsArray(const std::string& text) {
    const auto cups = nlohmann::json::parse(text, nullptr, false);
    // Parsing runs with exceptions off, so broken JSON arrives here as a discarded value and is
    // refused with the other non-objects. An empty object passes.
    if (!cups.is_object()) return false;
    for (const auto& [kind, count] : cups.items()) {
        if (kind.size() != 1 || kind[0] < '1' || kind[0] > '6') return false;
        const auto number = wire::AsInt(count);
        if (!number || *number < 0) return false;
    }
    return true;
}

bool ParseDecimal(const std::string& text, std::int64_t& out) {
    const auto value = wire::ParseDecimal(text);
    // On failure `out` keeps the value the caller gave it.
    if (value) out = *value;
    return value.has_value();
}

}  // namespace tarvik::profile_rules
