// The record types of the read-only text database. Every text table has the row LocalizedType: `id`, then one
// text column per language named like the language; `Generic` adds `key`, the name of an interface text. The
// ids of the other tables equal the ids of the content rows they translate.
#pragma once

#include "data/record.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace tarvik::L10nTypes {

// A language is stored by its position in this list; the column of its texts bears its name.
enum class Language : std::int32_t {
    Afrikaans = 0,
    Arabic = 1,
    Basque = 2,
    Belarusian = 3,
    Bulgarian = 4,
    Catalan = 5,
    Chinese = 6,
    Czech = 7,
    Danish = 8,
    Dutch = 9,
    English = 10,
    Estonian = 11,
    Faroese = 12,
    Finnish = 13,
    French = 14,
    German = 15,
    Greek = 16,
    Hebrew = 17,
    Hungarian = 18,
    Icelandic = 19,
    Indonesian = 20,
    Italian = 21,
    Japanese = 22,
    Korean = 23,
    Latvian = 24,
    Lithuanian = 25,
    Norwegian = 26,
    Polish = 27,
    Portuguese = 28,
    Romanian = 29,
    Russian = 30,
    SerboCroatian = 31,
    Slovak = 32,
    Slovenian = 33,
    Spanish = 34,
    Swedish = 35,
    Thai = 36,
    Turkish = 37,
    Ukrainian = 38,
    Vietnamese = 39,
    ChineseSimplified = 40,
    ChineseTraditional = 41,
    Unknown = 42,
};

inline constexpr std::size_t kLanguageCount = 43;

inline constexpr std::array<std::string_view, kLanguageCount> kLanguageNames{"Afrikaans",
                                                                             "Arabic",
                                                                             "Basque",
                                                                             "Belarusian",
                                                                             "Bulgarian",
                                                                             "Catalan",
                                                                             "Chinese",
                                                                             "Czech",
                                                                             "Danish",
                                                                             "Dutch",
                                                                             "English",
                                                                             "Estonian",
                                                                             "Faroese",
                                                                             "Finnish",
                                                                             "French",
                                                                             "German",
                                                                             "Greek",
                                                                             "Hebrew",
                                                                             "Hungarian",
                                                                             "Icelandic",
                                                                             "Indonesian",
                                                                             "Italian",
                                                                             "Japanese",
                                                                             "Korean",
                                                                             "Latvian",
                                                                             "Lithuanian",
                                                                             "Norwegian",
                                                                             "Polish",
                                                                             "Portuguese",
                                                                             "Romanian",
                                                                             "Russian",
                                                                             "SerboCroatian",
                                                                             "Slovak",
                                                                             "Slovenian",
                                                                             "Spanish",
                                                                             "Swedish",
                                                                             "Thai",
                                                                             "Turkish",
                                                                             "Ukrainian",
                                                                             "Vietnamese",
                                                                             "ChineseSimplified",
                                                                             "ChineseTraditional",
                                                                             "Unknown"};

constexpr std::string_view LanguageName(Language language) {
    return kLanguageNames[static_cast<std::size_t>(language)];
}

// A row of a text table; a NULL cell is no text.
struct LocalizedType {
    std::int32_t id = 0;
    std::array<std::optional<std::string>, kLanguageCount> texts;

    const std::optional<std::string>& Text(Language language) const {
        return texts[static_cast<std::size_t>(language)];
    }
};

namespace detail {

template <class T, std::size_t I>
constexpr Field<T> LanguageField() {
    return Field<T>{kLanguageNames[I], SqlType::Text,
                    [](T& row, const SQLite::Column& cell) { tarvik::detail::ReadValue(row.texts[I], cell); },
                    [](const T& row, SQLite::Statement& statement, int index) {
                        tarvik::detail::BindValue(row.texts[I], statement, index);
                    }};
}

// `id`, then the fields in `extra` (a derived row's own columns), then the languages in their order.
template <class T, std::size_t N, std::size_t... J, std::size_t... I>
constexpr auto LocalizedColumns(const std::array<Field<T>, N>& extra, std::index_sequence<J...>,
                                std::index_sequence<I...>) {
    return std::array<Field<T>, 1 + N + sizeof...(I)>{Col<&LocalizedType::id, T>("id"), extra[J]...,
                                                      LanguageField<T, I>()...};
}

template <class T, std::size_t N = 0>
constexpr auto LocalizedColumns(const std::array<Field<T>, N>& extra = {}) {
    return LocalizedColumns<T>(extra, std::make_index_sequence<N>(),
                               std::make_index_sequence<kLanguageCount>());
}

}  // namespace detail

// The named interface texts.
struct Generic : LocalizedType {
    std::string key;
    static constexpr std::string_view kTable = "Generic";
    static constexpr auto Columns() {
        return detail::LocalizedColumns<Generic, 1>(std::array{Col<&Generic::key>("key")});
    }
};

#define TARVIK_TEXT_TABLE(TableName)                           \
    struct TableName : LocalizedType {                         \
        static constexpr std::string_view kTable = #TableName; \
        static constexpr auto Columns() {                      \
            return detail::LocalizedColumns<TableName, 0>();   \
        }                                                      \
    }

TARVIK_TEXT_TABLE(Gadgets);
TARVIK_TEXT_TABLE(Phrases);
TARVIK_TEXT_TABLE(Bot_groups);  // a JSON array of the group's seat names
TARVIK_TEXT_TABLE(Single_games);
TARVIK_TEXT_TABLE(other_games);
TARVIK_TEXT_TABLE(solitaires);
TARVIK_TEXT_TABLE(achievements);

#undef TARVIK_TEXT_TABLE

}  // namespace tarvik::L10nTypes
