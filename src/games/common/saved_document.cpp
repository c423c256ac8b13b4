/*
 * Reads saved puzzle text into maps of integers and integer arrays, and writes such members back
 * as compact JSON. Parsing doesn't throw on malformed text, and a member of the wrong kind is
 * skipped while the rest is kept.
 */
#include "games/common/saved_document.h"

#include <climits>
#include <cstdint>

#include <nlohmann/json.hpp>

namespace tarvik::side {
namespace {

using Json = nlohmann::ordered_json;

std::optional<int> AsInt(const Json& value) {
    // Unsigned values are tested first because the library counts them as integers too: read as
    // signed, 18446744073709551615 would become -1 and pass the range check below.
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v <= static_cast<std::uint64_t>(INT_MAX)) return static_cast<int>(v);
        return std::nullopt;
    }
    if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        if (v >= INT_MIN && v <= INT_MAX) return static_cast<int>(v);
    }
    return std::nullopt;
}

std::optional<std::vector<int>> AsIntArray(const Json& value) {
    if (!value.is_array()) return std::nullopt;
    std::vector<int> values;
    values.reserve(value.size());
    for (const Json& element : value) {
        const std::optional<int> v = AsInt(element);
        // One bad element rejects the whole array, so [1, 2.5] reads as missing, while [] is a
        // valid empty array.
        if (!v) return std::nullopt;
        values.push_back(*v);
    }
    return values;
}

}  // namespace

std::optional<int> IntDocument::Number(const std::string& key) const {
    const auto it = numbers.find(key);
    if (it == numbers.end()) return std::nullopt;
    return it->second;
}

// The pointer leads into the map, so it is good only while the document and that entry exist.
const std::vector<int>* IntDocument::Array(const std::string& key) const {
    const auto it = arrays.find(key);
    return it == arrays.end() ? nullptr : &it->second;
}

std::optional<IntDocument> ParseIntDocument(std::string_view text) {
    const Json document = Json::parse(text.begin(), text.end(), nullptr, false);
    if (document.is_discarded() || !document.is_object()) return std::nullopt;
    IntDocument out;
    for (const auto& [key, value] : document.items()) {
        if (auto number = AsInt(value))
            out.numbers[key] = *number;
        else if (auto array = AsIntArray(value))
            out.arrays[key] = std::move(*array);
    }
    return out;
}

std::string WriteIntDocument(const std::vector<IntMember>& members) {
    Json document = Json::object();
    for (const auto& [key, value] : members) {
        if (const int* number = std::get_if<int>(&value))
            document[key] = *number;
        else
            document[key] = std::get<std::vector<int>>(value);
    }
    return document.dump();
}

}  // namespace tarvik::side
