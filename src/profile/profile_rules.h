#pragma once
// The profile's rules as plain functions over values: the daily-bonus date rule, the division pop-up, the
// notification plan, local calendar arithmetic, the booking of unfinished games and what a server's name
// and cups may be.

#include <cstdint>
#include <string>
#include <vector>

namespace tarvik::profile_rules {

// A local date as the integer yyyymmdd, from Unix seconds and the offset of local time from UTC.
int LocalDate(double unixSeconds, int utcOffsetSeconds);
int LocalHour(double unixSeconds, int utcOffsetSeconds);
// Seconds from now to the next day's local noon: the coming local midnight plus twelve hours.
std::int64_t SecondsTillNoon(double unixSeconds, int utcOffsetSeconds);

// The daily-bonus window is offered from the second menu start of a run, from local noon on, when the last
// bonus and the registration both lie before the server's date (dates as yyyymmdd).
bool DailyBonusDue(int menuOpens, int localHour, std::int64_t lastBonus, std::int64_t serverDate,
                   std::int64_t registerDate);

// The division pop-up after ten or more games in the division; empty text for none.
std::string DivisionPopup(int divisionGames, int divisionWins, int holdLimit, int riseLimit);

struct Notification {
    double delaySeconds;
    std::string titleKey;
    std::string textKey;
};
// Eight tournament and eight noon notifications, one a day, the tournament ones first each day.
std::vector<Notification> NotificationPlan(std::int64_t nextTournament, std::int64_t secondsTillNoon);

// Started card games that reached no result and are not yet booked as lost (0 when none).
int UnbookedLosses(int games, int wins, int neutrals, int loses);

// A player's name as the server keeps it: 1 to 32 characters of valid UTF-8, not only spaces, with no
// control characters.
bool IsPlayerName(const std::string& name);
// A name that came from the server or a peer, as it may be shown: itself when it is a player's name or
// none was given (empty), else `fallback`, and the log says that a name was refused and from where.
std::string ShownName(const std::string& name, const std::string& fallback, const char* from);

// The cups won of each kind: a JSON object whose members "1" to "6" (each may be missing) are counts.
bool IsCupsArray(const std::string& text);

// A decimal integer with nothing else around it; false for anything else.
bool ParseDecimal(const std::string& text, std::int64_t& out);

}  // namespace tarvik::profile_rules
