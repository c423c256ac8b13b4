/*
 * Picks the table host for a world and supplies a built-in one that works without a text database.
 * A host installed by SetTableHost wins, then the profile host if one could be made, then the
 * local host with its fixed texts, phrases and bot groups. All three hang on one holder component
 * on a root object of the world, so each lookup in that world shares the same state. The first
 * lookup of any kind creates that root.
 */
#include "games/tarvik/table_host.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>

#include "engine/component.h"
#include "engine/ports.h"
#include "engine/world.h"

namespace tarvik {

namespace {

constexpr const char* kHolderName = "Table Host";

// The phrases and texts of a table that has no text database (tests, tools).
constexpr std::array<const char*, 22> kPhrases = {
    "Hello, everyone!",
    "Well played.",
    "Hmm…",
    "Ouch.",
    "Your move.",
    "Good luck!",
    "Not again!",
    "I'll take them.",
    "Fine, fine.",
    "Nice one.",
    "That's all I have.",
    "Out of cards!",
    "Phew.",
    "Empty-handed.",
    "Next time.",
    "Take these!",
    "Enjoy your cards.",
    "Trump!",
    "Beat that!",
    "Oh well.",
    "Too easy.",
    "Six of them, done.",
};

const std::map<std::string, std::string>& Texts() {
    static const std::map<std::string, std::string> texts = {
        {"take", "I'll take them"},
        {"done", "Done"},
        {"take_button", "Take"},
        {"beat_or_pass", "Beat or pass on?"},
        {"beat", "Beat"},
        {"pass_on", "Pass on"},
        {"lay_several", "Lay several cards?"},
        {"lay_several_hint", "Tap the cards to lay together"},
        {"lay_them", "Lay them"},
        {"say_something", "Say something"},
        {"phrases", "Phrases"},
        {"smiles", "Smiles"},
    };
    return texts;
}

// Owns the local and profile hosts; `installed` is borrowed and stays the property of whoever set
// it.
class HostHolder : public engine::Component {
  public:
    std::unique_ptr<LocalTableHost> local;
    TableHost* installed = nullptr;
    std::unique_ptr<TableHost> profile;
    // Set once the profile host has been asked for, so a null result is remembered and not
    // requested again.
    bool looked = false;
};

HostHolder& Holder(engine::World& world) {
    for (auto& root : world.Roots())
        if (root->Name() == kHolderName && root->IsAlive())
            if (auto* holder = root->Get<HostHolder>()) return *holder;
    auto& root = world.CreateRoot(kHolderName);
    // Keeps the holder, and with it the hosts and the installed pointer, through scene loads.
    root.DontDestroyOnLoad();
    auto& holder = root.Add<HostHolder>();
    holder.local = std::make_unique<LocalTableHost>(world);
    return holder;
}

}  // namespace

bool LocalTableHost::Setting(const std::string& key, bool fallback) {
    if (key == "bot_replicas") return botReplicas;
    if (key == "highlight_cards") return highlightCards;
    return fallback;
}

std::vector<BotGroup> LocalTableHost::BotGroups() {
    if (!botGroups.empty()) return botGroups;
    return {
        {1, {"Vera", "Oskar", "Mila"}, {"2", "3", "4"}},
        {2, {"Tomas", "Greta", "Ivo"}, {"6", "5", "7"}},
        {3, {"Lena", "Boris", "Alma"}, {"9", "8", "12"}},
    };
}

std::vector<std::string> LocalTableHost::CompanionPictures() {
    return {"Cat", "Owl", "Fox", "Hedgehog", "Bear", "Raccoon", "Dog"};
}

// An unknown key comes back as its own text, so a missing entry shows up on screen instead of a
// blank.
std::string LocalTableHost::Text(const std::string& key) {
    auto it = Texts().find(key);
    return it == Texts().end() ? key : it->second;
}

std::string LocalTableHost::Phrase(int id) {
    // Ids count from 1: id 1 reads entry 0 and id 22 the last one, while 0 or 23 gives an empty
    // string.
    if (id < 1 || id > static_cast<int>(kPhrases.size())) return {};
    return kPhrases.at(static_cast<size_t>(id - 1));
}

std::vector<int> LocalTableHost::AllPhrases() {
    std::vector<int> ids;
    for (int id = 1; id <= static_cast<int>(kPhrases.size()); ++id) ids.push_back(id);
    return ids;
}

std::vector<int> LocalTableHost::AllSmiles() {
    std::vector<int> ids;
    for (int id = 1; id <= 12; ++id) ids.push_back(id);
    return ids;
}

std::string LocalTableHost::SmilePicture(int id) {
    const std::vector<int> ids = AllSmiles();
    // An id outside the list falls back to the first smile, so 12 gives "12" but 13 gives "1".
    return std::to_string(std::find(ids.begin(), ids.end(), id) != ids.end() ? id : ids.front());
}

void LocalTableHost::PlaySound(const std::string& name, bool loop) {
    // Recorded before the audio checks, so the request is listed even when nothing can be played.
    sounds.push_back(name);
    auto* audio = world_.GetPorts().audio.get();
    if (!audio || !audio->HasSound(name)) return;
    const int channel = audio->PlaySound(name, 1, loop);
    if (loop) loops_.emplace_back(name, channel);
}

// Stops every loop started under this name; one-shot sounds are not tracked and play out. Entries
// are dropped even without an audio port.
void LocalTableHost::StopSound(const std::string& name) {
    auto* audio = world_.GetPorts().audio.get();
    for (auto it = loops_.begin(); it != loops_.end();) {
        if (it->first == name) {
            if (audio) audio->StopChannel(it->second);
            it = loops_.erase(it);
        } else {
            ++it;
        }
    }
}

TableHost& TableHostOf(engine::World& world) {
    auto& holder = Holder(world);
    if (holder.installed) return *holder.installed;
    if (!holder.looked) {
        // Set before the call, so a nested lookup during it would get the local host instead of
        // recursing.
        holder.looked = true;
        holder.profile = MakeProfileTableHost(world);
    }
    return holder.profile ? *holder.profile : *holder.local;
}

LocalTableHost& LocalTableHostOf(engine::World& world) {
    return *Holder(world).local;
}

// The host must outlive its installation; null brings back the profile or local host.
void SetTableHost(engine::World& world, TableHost* host) {
    Holder(world).installed = host;
}

}  // namespace tarvik
