/*
 * Reads loosely typed JSON members without trusting their type. The keyed readers look a member up
 * through one shared helper and then convert or type-check it; the integer ones all end in
 * AsInteger, so a number is accepted by the same rules everywhere. Failure travels as an empty
 * optional or a null pointer until an "Or" variant replaces it with the caller's fallback.
 */
#include "wire/json_members.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace wire {

namespace {

// The type check comes first because find is meant for objects. The result points into the
// caller's document, so it is valid only while that document lives and is not changed.
const nlohmann::json* Member(const nlohmann::json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

}  // namespace

std::optional<std::int64_t> ParseDecimal(std::string_view text) {
    if (text.empty()) return std::nullopt;
    const char* first = text.data();
    const char* last = first + text.size();
    // from_chars accepts a leading minus but not a plus, so the plus is stepped over. A lone "+"
    // leaves nothing to parse and fails below.
    if (*first == '+') ++first;
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(first, last, value);
    // Overflow sets the error; trailing characters leave end short of last. So "12a" and "12 "
    // both give nothing instead of 12.
    if (error != std::errc{} || end != last) return std::nullopt;
    return value;
}

std::optional<std::int64_t> AsInteger(const nlohmann::json& value) {
    // Must precede the is_number_integer test, which is true for unsigned values too; there a
    // number above the signed maximum would be converted without a range check.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return std::nullopt;
        return static_cast<std::int64_t>(number);
    }
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (value.is_number_float()) {
        // Truncation goes toward zero: 2.9 gives 2 and -2.9 gives -2.
        const double number = std::trunc(value.get<double>());
        // 2^63 is exactly representable; everything from it on (and any NaN or infinity) does not fit.
        constexpr double kLimit = 9223372036854775808.0;
        // Written as a negated range because every comparison with NaN is false, so NaN lands in
        // the refusal. The cast below would be undefined for a value out of range.
        if (!(number >= -kLimit && number < kLimit)) return std::nullopt;
        return static_cast<std::int64_t>(number);
    }
    if (value.is_string()) return ParseDecimal(value.get_ref<const std::string&>());
    return std::nullopt;
}

std::optional<int> AsInt(const nlohmann::json& value) {
    const auto number = AsInteger(value);
    if (!number || *number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*number);
}

std::optional<std::int64_t> Integer(const nlohmann::json& object, std::string_view key) {
    const auto* member = Member(object, key);
    return member ? AsInteger(*member) : std::nullopt;
}

// A missing member and an unusable one both give the fallback; a stored 0 is a real value and is
// kept.
std::int64_t IntegerOr(const nlohmann::json& object, std::string_view key, std::int64_t fallback) {
    return Integer(object, key).value_or(fallback);
}

// Narrows before the fallback is applied, so 3000000000 gives the fallback and not a wrapped int.
int IntOr(const nlohmann::json& object, std::string_view key, int fallback) {
    const auto* member = Member(object, key);
    return member ? AsInt(*member).value_or(fallback) : fallback;
}

std::optional<std::string> Text(const nlohmann::json& object, std::string_view key) {
    const auto* member = Member(object, key);
    if (!member || !member->is_string()) return std::nullopt;
    return member->get<std::string>();
}

// The fallback stands in for a missing or non-string member only; a present empty string is
// returned as it is.
std::string TextOr(const nlohmann::json& object, std::string_view key, std::string_view fallback) {
    auto text = Text(object, key);
    return text ? std::move(*text) : std::string(fallback);
}

// Borrows from the document like Member, so nothing is copied and the caller must keep the
// document alive.
const nlohmann::json* Object(const nlohmann::json& object, std::string_view key) {
    const auto* member = Member(object, key);
    return member && member->is_object() ? member : nullptr;
}

const nlohmann::json* Array(const nlohmann::json& object, std::string_view key) {
    const auto* member = Member(object, key);
    return member && member->is_array() ? member : nullptr;
}

}  // namespace wire
