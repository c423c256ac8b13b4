#pragma once
// Small stateless helpers: fitting a background picture to its canvas, scaling for the screen's shape,
// colours from hexadecimal text, two-digit time fields, Unix time, and small JSON-backed dictionaries and
// lists that keep their order of insertion.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/record.h"
#include "engine/geometry.h"

namespace engine {
class SceneObject;
}

namespace tarvik::Utils {

// Fills the canvas height exactly; stretches to its width when the canvas is relatively wider, else overflows
// to the sides. Nothing happens when either is missing.
void adjustImageSize(engine::SceneObject* image, engine::SceneObject* canvas);
// A uniform scale by the screen's height to width ratio, in bands from 0.57 to 0.9.
void ScaleAdaptive(engine::SceneObject& transform);
// Loads a scene in place of the current one without counting it; "Globals" does nothing.
void GoToScene(const std::string& name);

// The record types of a namespace, in declaration order (the data layer finds its tables with it).
using tarvik::GetTypesInNamespace;

// "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a colour name; (0, 0, 0, 0) when it does not parse.
engine::Color ColorHexToRGB(const std::string& hexColor);
// "00" for 0 or less, "07" for 7, "123" for 123.
std::string FormatTime(int value);
// Whether min <= value <= max (it does not clamp).
bool Clamp(float value, float min, float max);
bool Clamp(int value, int min, int max);
bool CompareVectors(engine::Vec3 first, engine::Vec3 second);

// An instant as Unix seconds with its local date and time, taken when constructed. "Now" is the device
// port's clock when a world is running, so that tests and replays set it.
struct UNIXTime {
    std::int32_t unixSeconds = 0;
    int second = 0, minute = 0, hour = 0, day = 0, month = 0, year = 0;

    UNIXTime() : UNIXTime(0) {}
    explicit UNIXTime(std::int32_t seconds);
    static std::int32_t Now();
    static std::int32_t CurrentUnixTimeSeconds() { return Now(); }
    static UNIXTime Today() { return UNIXTime(Now()); }
    static std::int32_t DaysToSeconds(int d) { return d * 86400; }
    static std::int32_t HoursToSeconds(int h) { return h * 3600; }
    static std::int32_t MinutesToSeconds(int m) { return m * 60; }
    std::int32_t ToInt() const { return unixSeconds; }
    // "2026-12-29 18:26:05", local time.
    std::string ToString() const;
    // Adds the days to unixSeconds and returns it; the date parts keep the instant of construction.
    std::int32_t AddDays(int days);
};

namespace JSONDict {
// Text keys to values, written back in insertion order.
template <class V>
class Dict {
  public:
    Dict() = default;
    // A missing or empty text gives an empty dictionary; a text that is not a JSON object throws.
    explicit Dict(const std::optional<std::string>& json);
    V& operator[](const std::string& key);
    const V* Find(const std::string& key) const;
    bool Contains(const std::string& key) const { return Find(key) != nullptr; }
    void Remove(const std::string& key);
    std::size_t size() const { return entries_.size(); }
    const std::vector<std::pair<std::string, V>>& entries() const { return entries_; }
    std::string ToJSON() const;

  private:
    std::vector<std::pair<std::string, V>> entries_;
};
using String = Dict<std::string>;
using Int = Dict<std::int32_t>;
using Float = Dict<float>;
}  // namespace JSONDict

namespace JSONList {
struct Int : std::vector<std::int32_t> {
    Int() = default;
    explicit Int(const std::optional<std::string>& json);
    std::string ToJSON() const;
};
using String = std::vector<std::string>;
struct Vector : std::vector<engine::Vec3> {
    Vector() = default;
    // Each element an array of up to three numbers; missing components are 0.
    explicit Vector(const std::optional<std::string>& json);
    // Components as their decimal texts, in JSON strings.
    std::string ToJSON() const;
};
}  // namespace JSONList

}  // namespace tarvik::Utils
