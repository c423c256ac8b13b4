// The record types of the read-only content database: the catalogues of variants, side games, quests,
// companions, avatars, card backs, smiles, phrases, gadgets, bot groups and daily rewards. Each struct is one
// table of the same name; its columns are listed by Columns() in table order, `id` first.
#pragma once

#include "data/record.h"

#include <array>
#include <cstdint>
#include <string>

namespace tarvik::DictTypes {

// Variants of the main card game; `id` is the variant id, locked below `level`.
struct single_games {
    std::int32_t id = 0;
    std::string pic;
    std::string name;
    std::int32_t level = 0;
    static constexpr std::string_view kTable = "single_games";
    static constexpr auto Columns() {
        using R = single_games;
        return std::array{Col<&R::id>("id"), Col<&R::pic>("pic"), Col<&R::name>("name"),
                          Col<&R::level>("level")};
    }
};

// Klondike and Spider; `scene` is the scene that plays them.
struct solitaires {
    std::int32_t id = 0;
    std::string pic;
    std::string name;
    std::int32_t level = 0;
    std::string scene;
    static constexpr std::string_view kTable = "solitaires";
    static constexpr auto Columns() {
        using R = solitaires;
        return std::array{Col<&R::id>("id"), Col<&R::pic>("pic"), Col<&R::name>("name"),
                          Col<&R::level>("level"), Col<&R::scene>("scene")};
    }
};

// 2048 and the block puzzle.
struct other_games {
    std::int32_t id = 0;
    std::string pic;
    std::string name;
    std::int32_t level = 0;
    std::string scene;
    static constexpr std::string_view kTable = "other_games";
    static constexpr auto Columns() {
        using R = other_games;
        return std::array{Col<&R::id>("id"), Col<&R::pic>("pic"), Col<&R::name>("name"),
                          Col<&R::level>("level"), Col<&R::scene>("scene")};
    }
};

// The quest ladder: the row whose id is the player's level is the current quest.
struct achievements {
    std::int32_t id = 0;
    std::int32_t type = 0;
    std::int32_t number = 0;
    std::int32_t game_type = 0;
    std::int32_t card_type = 0;
    std::int32_t difficulty = 0;
    std::string text;
    static constexpr std::string_view kTable = "achievements";
    static constexpr auto Columns() {
        using R = achievements;
        return std::array{Col<&R::id>("id"),
                          Col<&R::type>("type"),
                          Col<&R::number>("number"),
                          Col<&R::game_type>("game_type"),
                          Col<&R::card_type>("card_type"),
                          Col<&R::difficulty>("difficulty"),
                          Col<&R::text>("text")};
    }
};

// Companions beside the player's seat; `price` in crystals, `isfree` 1 for one anybody may choose.
struct companions {
    std::int32_t id = 0;
    std::string pic;
    std::string name;
    std::int32_t price = 0;
    std::int32_t isfree = 0;
    static constexpr std::string_view kTable = "companions";
    static constexpr auto Columns() {
        using R = companions;
        return std::array{Col<&R::id>("id"), Col<&R::pic>("pic"), Col<&R::name>("name"),
                          Col<&R::price>("price"), Col<&R::isfree>("isfree")};
    }
};

struct avatars {
    std::int32_t id = 0;
    std::string pic;
    static constexpr std::string_view kTable = "avatars";
    static constexpr auto Columns() { return std::array{Col<&avatars::id>("id"), Col<&avatars::pic>("pic")}; }
};

// Card backs.
struct covers {
    std::int32_t id = 0;
    std::string pic;
    static constexpr std::string_view kTable = "covers";
    static constexpr auto Columns() { return std::array{Col<&covers::id>("id"), Col<&covers::pic>("pic")}; }
};

struct smiles {
    std::int32_t id = 0;
    std::string pic;
    static constexpr std::string_view kTable = "smiles";
    static constexpr auto Columns() { return std::array{Col<&smiles::id>("id"), Col<&smiles::pic>("pic")}; }
};

// Phrases said at the table; their texts live in the text database.
struct phrases {
    std::int32_t id = 0;
    static constexpr std::string_view kTable = "phrases";
    static constexpr auto Columns() { return std::array{Col<&phrases::id>("id")}; }
};

struct gadgets {
    std::int32_t id = 0;
    std::string pic;
    static constexpr std::string_view kTable = "gadgets";
    static constexpr auto Columns() { return std::array{Col<&gadgets::id>("id"), Col<&gadgets::pic>("pic")}; }
};

// Up to three bot opponents: their seat names and avatar pictures.
struct bot_groups {
    std::int32_t id = 0;
    std::string name_1;
    std::string name_2;
    std::string name_3;
    std::string pic_1;
    std::string pic_2;
    std::string pic_3;
    static constexpr std::string_view kTable = "bot_groups";
    static constexpr auto Columns() {
        using R = bot_groups;
        return std::array{Col<&R::id>("id"),         Col<&R::name_1>("name_1"), Col<&R::name_2>("name_2"),
                          Col<&R::name_3>("name_3"), Col<&R::pic_1>("pic_1"),   Col<&R::pic_2>("pic_2"),
                          Col<&R::pic_3>("pic_3")};
    }
};

struct DailyRewards {
    std::int32_t id = 0;
    std::int32_t reward_type = 0;
    std::int32_t reward_number = 0;
    std::int32_t item_id = 0;
    static constexpr std::string_view kTable = "DailyRewards";
    static constexpr auto Columns() {
        using R = DailyRewards;
        return std::array{Col<&R::id>("id"), Col<&R::reward_type>("reward_type"),
                          Col<&R::reward_number>("reward_number"), Col<&R::item_id>("item_id")};
    }
};

}  // namespace tarvik::DictTypes
