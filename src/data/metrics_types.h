// The record types of the player's database: owned items, scene openings, statistics and game logs. Each
// struct is one table of the same name; its columns are listed by Columns() in table order, `id` first. A
// `dict_..._id` column holds the id of a content row of the same item kind. Dates are Unix seconds (UTC).
#pragma once

#include "data/record.h"

#include <array>
#include <cstdint>
#include <string>

namespace tarvik::MetricsTypes {

// Avatars the player owns.
struct avatars {
    std::int32_t id = 0;
    std::int32_t dict_avatar_id = 0;
    static constexpr std::string_view kTable = "avatars";
    static constexpr auto Columns() {
        return std::array{Col<&avatars::id>("id"), Col<&avatars::dict_avatar_id>("dict_avatar_id")};
    }
};

// Card backs the player owns.
struct covers {
    std::int32_t id = 0;
    std::int32_t dict_cover_id = 0;
    static constexpr std::string_view kTable = "covers";
    static constexpr auto Columns() {
        return std::array{Col<&covers::id>("id"), Col<&covers::dict_cover_id>("dict_cover_id")};
    }
};

struct smiles {
    std::int32_t id = 0;
    std::int32_t dict_smile_id = 0;
    static constexpr std::string_view kTable = "smiles";
    static constexpr auto Columns() {
        return std::array{Col<&smiles::id>("id"), Col<&smiles::dict_smile_id>("dict_smile_id")};
    }
};

struct phrases {
    std::int32_t id = 0;
    std::int32_t dict_phrase_id = 0;
    static constexpr std::string_view kTable = "phrases";
    static constexpr auto Columns() {
        return std::array{Col<&phrases::id>("id"), Col<&phrases::dict_phrase_id>("dict_phrase_id")};
    }
};

// Gadgets held and how many of each.
struct gadgets {
    std::int32_t id = 0;
    std::int32_t dict_gadget_id = 0;
    std::int32_t number = 0;
    static constexpr std::string_view kTable = "gadgets";
    static constexpr auto Columns() {
        return std::array{Col<&gadgets::id>("id"), Col<&gadgets::dict_gadget_id>("dict_gadget_id"),
                          Col<&gadgets::number>("number")};
    }
};

// Companions owned; the id is the companion's content id, given by the writer.
struct purchased_companions {
    std::int32_t id = 0;
    static constexpr std::string_view kTable = "purchased_companions";
    static constexpr auto Columns() { return std::array{Col<&purchased_companions::id>("id")}; }
};

// How often each scene was opened and when last, in first-opening order.
struct SceneOpeningNumber {
    std::int32_t id = 0;
    std::string scene_name;
    std::int32_t openings = 0;
    std::int64_t date = 0;
    static constexpr std::string_view kTable = "SceneOpeningNumber";
    static constexpr auto Columns() {
        using R = SceneOpeningNumber;
        return std::array{Col<&R::id>("id"), Col<&R::scene_name>("scene_name"), Col<&R::openings>("openings"),
                          Col<&R::date>("date")};
    }
};

struct DailyRewards {
    std::int32_t id = 0;
    std::int64_t date = 0;
    std::int32_t number = 0;
    std::int32_t status = 0;
    static constexpr std::string_view kTable = "DailyRewards";
    static constexpr auto Columns() {
        using R = DailyRewards;
        return std::array{Col<&R::id>("id"), Col<&R::date>("date"), Col<&R::number>("number"),
                          Col<&R::status>("status")};
    }
};

// One row per card-game variant: started, won, drawn, lost, the current run of wins and the best run.
struct single_stats {
    std::int32_t id = 0;
    std::int32_t dict_gametype_id = 0;
    std::int32_t games = 0;
    std::int32_t wins = 0;
    std::int32_t neutrals = 0;
    std::int32_t loses = 0;
    std::int32_t winrow = 0;
    std::int32_t best = 0;
    static constexpr std::string_view kTable = "single_stats";
    static constexpr auto Columns() {
        using R = single_stats;
        return std::array{Col<&R::id>("id"),
                          Col<&R::dict_gametype_id>("dict_gametype_id"),
                          Col<&R::games>("games"),
                          Col<&R::wins>("wins"),
                          Col<&R::neutrals>("neutrals"),
                          Col<&R::loses>("loses"),
                          Col<&R::winrow>("winrow"),
                          Col<&R::best>("best")};
    }
};

// One row per solitaire: wins, fewest moves and shortest time of a win (0 = none yet).
struct solitaire_stats {
    std::int32_t id = 0;
    std::int32_t dict_gametype_id = 0;
    std::int32_t games = 0;
    std::int32_t wins = 0;
    std::int32_t best_moves = 0;
    std::int32_t best_time = 0;
    static constexpr std::string_view kTable = "solitaire_stats";
    static constexpr auto Columns() {
        using R = solitaire_stats;
        return std::array{Col<&R::id>("id"),
                          Col<&R::dict_gametype_id>("dict_gametype_id"),
                          Col<&R::games>("games"),
                          Col<&R::wins>("wins"),
                          Col<&R::best_moves>("best_moves"),
                          Col<&R::best_time>("best_time")};
    }
};

// One row per solitaire win.
struct solitaire_log {
    std::int32_t id = 0;
    std::int32_t dict_gametype_id = 0;
    std::int32_t difficulty = 0;
    std::int32_t date = 0;
    std::int32_t moves = 0;
    std::int32_t time = 0;
    static constexpr std::string_view kTable = "solitaire_log";
    static constexpr auto Columns() {
        using R = solitaire_log;
        return std::array{Col<&R::id>("id"),
                          Col<&R::dict_gametype_id>("dict_gametype_id"),
                          Col<&R::difficulty>("difficulty"),
                          Col<&R::date>("date"),
                          Col<&R::moves>("moves"),
                          Col<&R::time>("time")};
    }
};

// One row per side game (1 = 2048, 2 = block puzzle): started, won, best score.
struct other_stats {
    std::int32_t id = 0;
    std::int32_t dict_gametype_id = 0;
    std::int32_t games = 0;
    std::int32_t wins = 0;
    std::int32_t best = 0;
    static constexpr std::string_view kTable = "other_stats";
    static constexpr auto Columns() {
        using R = other_stats;
        return std::array{Col<&R::id>("id"), Col<&R::dict_gametype_id>("dict_gametype_id"),
                          Col<&R::games>("games"), Col<&R::wins>("wins"), Col<&R::best>("best")};
    }
};

// One row per finished 2048 or block-puzzle game.
struct other_log {
    std::int32_t id = 0;
    std::int32_t dict_gametype_id = 0;
    std::int32_t difficulty = 0;
    std::int32_t date = 0;
    std::int32_t moves = 0;
    std::int32_t time = 0;
    std::int32_t points = 0;
    static constexpr std::string_view kTable = "other_log";
    static constexpr auto Columns() {
        using R = other_log;
        return std::array{Col<&R::id>("id"),
                          Col<&R::dict_gametype_id>("dict_gametype_id"),
                          Col<&R::difficulty>("difficulty"),
                          Col<&R::date>("date"),
                          Col<&R::moves>("moves"),
                          Col<&R::time>("time"),
                          Col<&R::points>("points")};
    }
};

// Settings left by an older installation; only "playerid" is read.
struct var_settings {
    std::int32_t id = 0;
    std::string name;
    std::string value;
    static constexpr std::string_view kTable = "var_settings";
    static constexpr auto Columns() {
        using R = var_settings;
        return std::array{Col<&R::id>("id"), Col<&R::name>("name"), Col<&R::value>("value")};
    }
};

}  // namespace tarvik::MetricsTypes
