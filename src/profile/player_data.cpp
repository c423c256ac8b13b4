/*
 * Loads the player's profile from the database into fields, changes the two currencies, and opens
 * windows and sends requests for the rest of the class. LoadAtStart runs first and fills the
 * fields through updateValues; later changes go to the database and then to the mirrored field.
 * Databases and HTTP client are looked up through G::O() at each use: a missing database throws, a
 * missing client just drops the request. Optional hooks link to services above, and each call
 * tests its hook first.
 */
#include "profile/player_data.h"

#include <openssl/evp.h>

#include <algorithm>
#include <stdexcept>

#include "core/global.h"
#include "core/global_component.h"
#include "core/windows/window.h"
#include "data/data_manager.h"
#include "data/metrics_types.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/world.h"
#include "profile/profile_rules.h"

namespace tarvik {

DataManager& PlayerData::Metrics() const {
    auto* metrics = G::O().Metrics;
    if (!metrics) throw std::runtime_error("the player's database is not open");
    return *metrics;
}

DataManager& PlayerData::Dictionary() const {
    auto* dictionary = G::O().Dictionary;
    if (!dictionary) throw std::runtime_error("the content database is not open");
    return *dictionary;
}

HTTPClient* PlayerData::Client() const {
    return G::O().HTTPClient;
}

double PlayerData::Now() const {
    auto device = GetWorld().GetPorts().device;
    // Without a device the time is 0, so callers get the start of the Unix epoch rather than an
    // error.
    return device ? device->UnixTime() : 0;
}

std::int64_t PlayerData::Number(const char* key) {
    return Metrics().GetVariable(key).Integer();
}

std::string PlayerData::Text(const std::string& key) const {
    // Without a text hook the key itself is shown.
    return hooks.text ? hooks.text(key) : key;
}

void PlayerData::LoadAtStart() {
    for (const auto& quest : Dictionary().GetTableData<DictTypes::achievements>())
        maxLevel = std::max(maxLevel, static_cast<int>(quest->id));
    // Must come before the steps below: the name default tests username, and the id copy tests id,
    // and both are filled here.
    updateValues();
    if (username.empty()) {
        username = "Player";
        Metrics().SetVariable("username", username);
    }
    DataManager& metrics = Metrics();
    // KeepId opens a transaction of its own inside this one, so transactions have to nest. The
    // loss and its quest records are committed together.
    DataManager::Transaction transaction(metrics);
    // Ids stored before the copy was kept get their copy now.
    if (id >= 2) KeepId(id);
    for (const auto& row : metrics.GetTableData<MetricsTypes::single_stats>()) {
        const int unbooked = profile_rules::UnbookedLosses(row->games, row->wins, row->neutrals, row->loses);
        if (unbooked == 0) continue;
        // Games that were started but got no result are booked as losses. With 2 unbooked games,
        // loses grows by 2, and the winning streak ends however many there were.
        row->loses += unbooked;
        row->winrow = 0;
        metrics.UpdateRowData(row);
        recordAction(QuestType::WinOrDraw, 0, true);
        recordAction(QuestType::WinOrDrawStreak, 0, true);
    }
    transaction.Commit();
}

void PlayerData::KeepId(std::int64_t playerId) {
    DataManager& metrics = Metrics();
    DataManager::Transaction transaction(metrics);
    id = playerId;
    // Writes only when the stored value differs, so calling this again with the same id changes
    // nothing in the database.
    if (metrics.GetVariable("id").Integer() != playerId) metrics.SetVariable("id", playerId);
    // The copy is skipped when its table does not exist; the id is still stored above.
    if (metrics.HasTable(MetricsTypes::var_settings::kTable)) {
        const std::string value = std::to_string(playerId);
        bool kept = false;
        for (const auto& row : metrics.GetTableData<MetricsTypes::var_settings>()) {
            // The loop does not stop at the first match, so duplicate rows for this name are
            // brought to the same value. A row that is already right counts as kept without being
            // written.
            if (row->name != "playerid") continue;
            kept = true;
            if (row->value == value) continue;
            row->value = value;
            metrics.UpdateRowData(row);
        }
        if (!kept) metrics.AddRowData(MetricsTypes::var_settings{.name = "playerid", .value = value});
    }
    transaction.Commit();
}

void PlayerData::updateValues() {
    // Narrows to int, so it serves the small values; id, keys and crystals call Number directly
    // and keep 64 bits.
    auto integer = [this](const char* key) { return static_cast<int>(Number(key)); };
    id = Number("id");
    level = integer("level");
    keys = Number("keys");
    crystals = Number("crystals");
    is_authorized = integer("is_authorized");
    // A null text becomes an empty name, which LoadAtStart then replaces with its default.
    username = Metrics().GetVariable("username").text.value_or("");
    currentAvatar = integer("current_avatar");
    currentGadget = integer("current_gadget");
    currentCover = integer("current_cover");
    currentCompanion = integer("current_companion");
    tournamentWins = integer("online_tournament_wins");
    netplayGames = integer("online_games");
    netplayWins = integer("online_wins");
    cupsCount1 = integer("cups1");
    cupsCount2 = integer("cups2");
    cupsCount3 = integer("cups3");
    netPlayers2 = integer("online2");
    netPlayers4 = integer("online4");
    netPlayersTotal = integer("onlinetotal");
    division = integer("division");
    divisionGames = integer("division_games");
    divisionWins = integer("division_wins");
    divisionThreshold1 = integer("division_threshold1");
    divisionThreshold2 = integer("division_threshold2");
    divisionThreshold3 = integer("division_threshold3");
    Position2048 = integer("position_2048");
    Leader2048 = integer("leader_2048");
    gameTypeDiffLevel = integer("diff_level");
    game2048DiffLevel = integer("diff_2048");
    gameBlocksDiffLevel = integer("diff_blocks");
}

bool PlayerData::changeKeys(std::int64_t delta) {
    DataManager& metrics = Metrics();
    // The balance is taken from the database, not from the field, so a stale field cannot allow or
    // refuse a spend. With 3 stored, a delta of -5 gives -2 and is refused; -3 gives 0 and passes.
    const std::int64_t stored = metrics.GetVariable("keys").Integer();
    if (stored + delta < 0) {
        engine::Warn("changeKeys: {} with {} keys refused", delta, stored);
        // A refusal still brings the field back in line with the stored balance.
        keys = stored;
        return false;
    }
    metrics.SetVariable("keys", stored + delta);
    // Read back after the write, so the field and the label show what was really stored.
    keys = metrics.GetVariable("keys").Integer();
    RefreshKeysLabel();
    return true;
}

// Follows the same rule as changeKeys, but updates no label; a caller that shows the crystals must
// refresh them itself.
bool PlayerData::changeCrystals(std::int64_t delta) {
    DataManager& metrics = Metrics();
    const std::int64_t stored = metrics.GetVariable("crystals").Integer();
    if (stored + delta < 0) {
        engine::Warn("changeCrystals: {} with {} crystals refused", delta, stored);
        crystals = stored;
        return false;
    }
    metrics.SetVariable("crystals", stored + delta);
    crystals = metrics.GetVariable("crystals").Integer();
    return true;
}

void PlayerData::RefreshKeysLabel() {
    auto* object = GetWorld().Find("KeysValueMenu");
    // The label exists just in scenes that have this object; elsewhere there is nothing to
    // refresh. With 3 keys and no hook the text is "3/5".
    if (!object) return;
    if (auto* label = object->GetInChildren<engine::Label>()) {
        const int perChest = hooks.keysPerChest ? hooks.keysPerChest() : 5;
        label->SetText(std::to_string(keys) + "/" + std::to_string(perChest));
    }
}

void PlayerData::RefreshUserBlock() {
    if (hooks.refreshUserBlock) hooks.refreshUserBlock();
}

void PlayerData::PublishLevelUp(int newLevel) {
    engine::Debug("PlayerEvent NewLevel {}", newLevel);
    if (hooks.levelUp) hooks.levelUp(newLevel);
}

std::string PlayerData::Md5Sum(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr) != 1)
        throw std::runtime_error("MD5 is not available");
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        // Turns a byte into two digits, high half first: 0xAF gives 10 and 15, so "af". The 16
        // bytes of MD5 make 32 lower-case characters.
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 15];
    }
    if (out.size() < 32) out.insert(0, 32 - out.size(), '0');
    return out;
}

namespace {

// The scene's first canvas: objects that outlive their scene (the rewarded video's layer) are not the scene.
engine::SceneObject* FirstCanvas(const engine::World& world) {
    for (const auto& root : world.Roots()) {
        if (!root->IsAlive() || !root->ActiveInHierarchy() || root->Survives()) continue;
        // The canvas may sit below the root, so its own object is returned, not the root. The
        // first match in root order wins.
        if (auto* canvas = root->GetInChildren<engine::Canvas>()) return &canvas->Owner();
    }
    return nullptr;
}

}  // namespace

engine::SceneObject* PlayerData::OpenWindow(const std::string& path, bool popupLayerFirst) {
    engine::World& world = GetWorld();
    if (!world.HasTemplate(path)) {
        engine::Warn("window {} is not registered; not opened", path);
        return nullptr;
    }
    engine::SceneObject* parent = popupLayerFirst ? world.Find("PopupLayer") : nullptr;
    // Reached when the pop-up layer was not asked for or is not in the scene.
    if (!parent) parent = FirstCanvas(world);
    if (!parent) {
        engine::Debug("no layer for window {}; not opened", path);
        return nullptr;
    }
    engine::SceneObject& window = world.Instantiate(path, *parent);
    // Without this hook the window is still instantiated and returned, but its opening step is not
    // run.
    if (hooks.openWindow) hooks.openWindow(window);
    return &window;
}

void PlayerData::OpenDivisionPopup(const std::string& path) {
    // A pop-up on its way out no longer counts as open.
    const auto* open = divisionPopup_ ? divisionPopup_->Get<Window>() : nullptr;
    // An object without a Window component counts as open, since there is no closing state to ask
    // for.
    if (divisionPopup_ && !(open && open->IsClosing())) {
        engine::Debug("a division pop-up is open; {} is not opened again", path);
        return;
    }
    // Stays null when OpenWindow found no template or parent, so a later reply can try again.
    divisionPopup_ = OpenWindow(path, true);
}

void PlayerData::Send(const std::string& method, const RequestData& fields, bool toProfileHandler) {
    HTTPClient* client = Client();
    // The request is neither queued nor retried, and no listener is called.
    if (!client) {
        engine::Warn("no HTTP client; {} not sent", method);
        return;
    }
    if (toProfileHandler) {
        // The reply comes back through a Ref held by the callback, not through a raw pointer,
        // because it can arrive after this call has returned.
        engine::Ref<PlayerData> self(this);
        client->SendRequest(
            method, fields, [self](const ResponseData& reply) { self->netListener(reply); }, this);
    } else {
        // The reply is discarded; this branch suits reports whose answer changes nothing in the
        // profile.
        client->SendRequest(method, fields, &PlayerData::dummyListener, this);
    }
}

}  // namespace tarvik
