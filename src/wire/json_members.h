#pragma once
// Reading the members of a document that came from outside (an API reply's data, a hub message): a member
// that is missing or of another type than the reader expects gives nothing, and no read ever throws. The
// callers decide what nothing means: a default, or the end of their handling.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace wire {

// A whole number as servers write them: a JSON integer, a float (truncated) or a decimal text, within the
// range of a 64-bit integer. Nothing for any other value.
std::optional<std::int64_t> AsInteger(const nlohmann::json& value);
// AsInteger narrowed to an int: a value outside its range is nothing as well.
std::optional<int> AsInt(const nlohmann::json& value);
// The same for the member `key` of an object; nothing when `object` is not an object or has no such member.
std::optional<std::int64_t> Integer(const nlohmann::json& object, std::string_view key);
std::int64_t IntegerOr(const nlohmann::json& object, std::string_view key, std::int64_t fallback);
// IntegerOr narrowed to an int: a value outside its range is the fallback as well.
int IntOr(const nlohmann::json& object, std::string_view key, int fallback);

// A member that is a JSON string; nothing for a number, null, an object, an array.
std::optional<std::string> Text(const nlohmann::json& object, std::string_view key);
std::string TextOr(const nlohmann::json& object, std::string_view key, std::string_view fallback = {});

// The member when it is an object (or an array); null otherwise.
const nlohmann::json* Object(const nlohmann::json& object, std::string_view key);
const nlohmann::json* Array(const nlohmann::json& object, std::string_view key);

// A decimal integer with nothing around it but an optional sign.
std::optional<std::int64_t> ParseDecimal(std::string_view text);

}  // namespace wire
