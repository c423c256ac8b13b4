// A named value of the `Variables` table (a number, a text, or both) and the declaration of one such value
// with its default.
//
// `number` is a double: it holds every whole number up to 2^53 exactly (player ids, Unix times, balances) and
// is written as an integer when it is whole, so files written by older versions, whose numbers were rounded
// to 32-bit floats, read the same and new files keep the value as it was given.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace tarvik {

struct DataVariable {
    std::int32_t id = 0;
    std::string name;
    double number = 0;
    std::optional<std::string> text;
    // The text parsed as JSON when the row is handed out; empty when there is no text or it is not JSON.
    std::shared_ptr<const nlohmann::json> node;

    // `number` truncated towards zero, as the profile reads it.
    std::int64_t Integer() const;
    bool Flag() const { return number != 0; }
};

struct DataVariableInitializer {
    std::string name;
    double number = 0;
    std::optional<std::string> text;
};

}  // namespace tarvik
