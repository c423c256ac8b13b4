/*
 * Turns sizes, colour texts, times and JSON into small values. The layout helpers write the scale
 * of the object they are given, while the time functions ask the current world's device port and
 * fall back when there is none. The JSON containers parse in their constructors and write text
 * back with ToJSON; malformed JSON throws there, whereas the colour parser answers with
 * transparent black. Apart from the constant colour table, nothing here is kept between calls.
 */
#include "core/base/utils.h"

#include <cctype>
#include <ctime>
#include <map>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/world.h"

namespace tarvik::Utils {

using nlohmann::json;

// A 1000 by 500 image on a 1600 by 500 canvas has the ratios 1.6 and 1, so x stretches to 1.6. On
// an 800 by 500 canvas x takes the height's ratio, 1, and 200 units of width hang over.
void adjustImageSize(engine::SceneObject* image, engine::SceneObject* canvas) {
    if (!image || !canvas) return;
    const engine::Vec2 is = image->Size(), cs = canvas->Size();
    if (is.x <= 0 || is.y <= 0) return;
    const float wr = cs.x / is.x, hr = cs.y / is.y;
    image->localScale = {std::max(wr, hr), hr, image->localScale.z};
}

// Ratios outside the bands leave the scale alone: 1920 by 1080 gives 0.5625 and no change, while
// 1280 by 800 gives 0.625 and a scale of 0.9.
void ScaleAdaptive(engine::SceneObject& transform) {
    const engine::Vec2 screen = transform.GetWorld().ScreenSize();
    engine::Debug("{} x {}", screen.y, screen.x);
    if (screen.x <= 0) return;
    const float r = screen.y / screen.x;
    auto set = [&](float s) { transform.localScale = {s, s, 0}; };
    if (r >= 0.57f && r <= 0.65f) set(0.9f);
    // The bands share their borders and the checks run in order, so a ratio equal to a border
    // takes the later, smaller scale: 0.65f ends at 0.8.
    if (r >= 0.65f && r <= 0.73f) set(0.8f);
    if (r >= 0.73f && r <= 0.8f) set(0.75f);
    if (r >= 0.8f && r <= 0.9f) set(0.7f);
}

void GoToScene(const std::string& name) {
    if (name == "Globals") return;
    engine::World::Current().LoadScene(name);
}

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Built once, at first use. Keys must be in lower case, because the lookup lowers the text first.
const std::map<std::string, engine::Color>& ColourNames() {
    static const std::map<std::string, engine::Color> names = {{"red", {1, 0, 0, 1}},
                                                               {"cyan", {0, 1, 1, 1}},
                                                               {"blue", {0, 0, 1, 1}},
                                                               {"darkblue", {0, 0, 0.627f}},
                                                               {"lightblue", {0.678f, 0.847f, 0.902f}},
                                                               {"purple", {0.502f, 0, 0.502f}},
                                                               {"yellow", {1, 1, 0, 1}},
                                                               {"lime", {0, 1, 0, 1}},
                                                               {"fuchsia", {1, 0, 1, 1}},
                                                               {"magenta", {1, 0, 1, 1}},
                                                               {"white", {1, 1, 1, 1}},
                                                               {"silver", {0.753f, 0.753f, 0.753f}},
                                                               {"grey", {0.502f, 0.502f, 0.502f}},
                                                               {"gray", {0.502f, 0.502f, 0.502f}},
                                                               {"black", {0, 0, 0, 1}},
                                                               {"orange", {1, 0.647f, 0, 1}},
                                                               {"brown", {0.647f, 0.165f, 0.165f}},
                                                               {"maroon", {0.502f, 0, 0}},
                                                               {"green", {0, 0.502f, 0}},
                                                               {"olive", {0.502f, 0.502f, 0}},
                                                               {"navy", {0, 0, 0.502f}},
                                                               {"teal", {0, 0.502f, 0.502f}},
                                                               {"aqua", {0, 1, 1, 1}},
                                                               {"clear", {0, 0, 0, 0}}};
    return names;
}

std::string ShortFloat(float v) {
    return fmt::format("{}", v);
}

}  // namespace

engine::Color ColorHexToRGB(const std::string& text) {
    if (text.empty()) return {0, 0, 0, 0};
    if (text[0] != '#') {
        std::string lower;
        for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        auto it = ColourNames().find(lower);
        return it == ColourNames().end() ? engine::Color{0, 0, 0, 0} : it->second;
    }
    const std::string digits = text.substr(1);
    std::vector<int> v;
    for (char c : digits) {
        int d = HexDigit(c);
        if (d < 0) return {0, 0, 0, 0};
        v.push_back(d);
    }
    // Alpha starts at 1 and stays so for three or six digits.
    float ch[4] = {0, 0, 0, 1};
    if (v.size() == 3 || v.size() == 4) {
        // Times 17 doubles a digit (8 becomes 0x88, or 136), so "#F80" and "#FF8800" give the same
        // colour.
        for (std::size_t i = 0; i < v.size(); ++i) ch[i] = static_cast<float>(v[i] * 17) / 255.f;
    } else if (v.size() == 6 || v.size() == 8) {
        for (std::size_t i = 0; i < v.size() / 2; ++i)
            ch[i] = static_cast<float>(v[2 * i] * 16 + v[2 * i + 1]) / 255.f;
    } else {
        return {0, 0, 0, 0};
    }
    return {ch[0], ch[1], ch[2], ch[3]};
}

std::string FormatTime(int value) {
    if (value <= 0) return "00";
    if (value < 10) return "0" + std::to_string(value);
    return std::to_string(value);
}

bool Clamp(float value, float min, float max) {
    return min <= value && value <= max;
}
bool Clamp(int value, int min, int max) {
    return min <= value && value <= max;
}

bool CompareVectors(engine::Vec3 a, engine::Vec3 b) {
    return engine::Approximately(a.x, b.x) && engine::Approximately(a.y, b.y) &&
           engine::Approximately(a.z, b.z);
}

namespace {
// With no world or device the offset is 0, and local times are then UTC.
int UtcOffset() {
    auto* world = engine::World::CurrentOrNull();
    if (world && world->GetPorts().device) return world->GetPorts().device->UtcOffsetSeconds();
    return 0;
}
}  // namespace

UNIXTime::UNIXTime(std::int32_t seconds) : unixSeconds(seconds) {
    // Shifting the seconds first lets gmtime_r yield local fields without the process's time zone:
    // 0 with an offset of 10800 reads as 1970-01-01 03:00:00. The cast comes before the addition,
    // so that the sum is made in time_t.
    const std::time_t local = static_cast<std::time_t>(seconds) + UtcOffset();
    std::tm parts{};
    gmtime_r(&local, &parts);
    second = parts.tm_sec;
    minute = parts.tm_min;
    hour = parts.tm_hour;
    day = parts.tm_mday;
    month = parts.tm_mon + 1;
    year = parts.tm_year + 1900;
}

std::int32_t UNIXTime::Now() {
    auto* world = engine::World::CurrentOrNull();
    if (world && world->GetPorts().device)
        return static_cast<std::int32_t>(world->GetPorts().device->UnixTime());
    return static_cast<std::int32_t>(std::time(nullptr));
}

std::string UNIXTime::ToString() const {
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", year, month, day, hour, minute, second);
}

std::int32_t UNIXTime::AddDays(int days) {
    unixSeconds += DaysToSeconds(days);
    return unixSeconds;
}

namespace JSONDict {

namespace {
// Ordered, so that a dictionary read from a text keeps the members in the text's order.
nlohmann::ordered_json Parse(const std::optional<std::string>& text) {
    // Null stands for "no text" here; the JSON text "null" ends up the same way, as an empty
    // dictionary.
    if (!text || text->empty()) return nullptr;
    return nlohmann::ordered_json::parse(*text);
}
template <class V>
V FromJson(const nlohmann::ordered_json& j) {
    // A string dictionary accepts values of other types by keeping their JSON text: {"a": 5}
    // stores "5". The numeric dictionaries throw on a string.
    if constexpr (std::is_same_v<V, std::string>)
        return j.is_string() ? j.get<std::string>() : j.dump();
    else
        return j.get<V>();
}
template <class V>
json ToJson(const V& v) {
    // Handed over directly, a float widens to double and 0.1f would print as 0.10000000149011612;
    // going through its shortest text keeps 0.1.
    if constexpr (std::is_same_v<V, float>)
        return json::parse(ShortFloat(v));
    else
        return v;
}
}  // namespace

template <class V>
Dict<V>::Dict(const std::optional<std::string>& text) {
    auto j = Parse(text);
    if (j.is_null()) return;
    if (!j.is_object()) throw std::invalid_argument("a JSON object was expected");
    for (auto& [key, value] : j.items()) (*this)[key] = FromJson<V>(value);
}

// A missing key is appended with a default value, so even reading through [] adds it; Find looks
// without adding. A later addition can move the entries and invalidate the returned reference.
template <class V>
V& Dict<V>::operator[](const std::string& key) {
    for (auto& [k, v] : entries_)
        if (k == key) return v;
    entries_.emplace_back(key, V{});
    return entries_.back().second;
}

// The pointer is null for a missing key and holds only until entries are added or removed.
template <class V>
const V* Dict<V>::Find(const std::string& key) const {
    for (auto& [k, v] : entries_)
        if (k == key) return &v;
    return nullptr;
}

template <class V>
void Dict<V>::Remove(const std::string& key) {
    std::erase_if(entries_, [&](const auto& e) { return e.first == key; });
}

template <class V>
std::string Dict<V>::ToJSON() const {
    // Members in insertion order: written by hand, since the reader's object sorts its keys.
    std::string out = "{";
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (i) out += ",";
        out += json(entries_[i].first).dump() + ":" + ToJson(entries_[i].second).dump();
    }
    return out + "}";
}

// The member definitions are in this source file, so a value type used elsewhere needs its
// instantiation here.
template class Dict<std::string>;
template class Dict<std::int32_t>;
template class Dict<float>;

}  // namespace JSONDict

namespace JSONList {

// Missing or empty text gives an empty list, but unlike with the dictionaries the text "null"
// throws, since it is not an array.
Int::Int(const std::optional<std::string>& text) {
    if (!text || text->empty()) return;
    json j = json::parse(*text);
    if (!j.is_array()) throw std::invalid_argument("a JSON array was expected");
    for (auto& e : j) push_back(e.get<std::int32_t>());
}

std::string Int::ToJSON() const {
    return json(static_cast<const std::vector<std::int32_t>&>(*this)).dump();
}

Vector::Vector(const std::optional<std::string>& text) {
    if (!text || text->empty()) return;
    json j = json::parse(*text);
    if (!j.is_array()) throw std::invalid_argument("a JSON array was expected");
    for (auto& e : j) {
        engine::Vec3 v{0, 0, 0};
        // Components beyond the third are ignored. Numbers and numeric strings may mix, so ["1.5",
        // 2] gives (1.5, 2, 0).
        for (std::size_t i = 0; i < 3 && i < e.size(); ++i) {
            const json& c = e[i];
            v[static_cast<int>(i)] = c.is_string() ? std::stof(c.get<std::string>()) : c.get<float>();
        }
        push_back(v);
    }
}

std::string Vector::ToJSON() const {
    json out = json::array();
    // The constructor reads these strings back through std::stof: (0.25, 0.5, 1.5) is written as
    // ["0.25","0.5","1.5"].
    for (const auto& v : *this) out.push_back({ShortFloat(v.x), ShortFloat(v.y), ShortFloat(v.z)});
    return out.dump();
}

}  // namespace JSONList

}  // namespace tarvik::Utils
