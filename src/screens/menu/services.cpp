#include "screens/menu/services.h"

#include <ctime>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "data/data_manager.h"
#include "data/dict_types.h"
#include "data/l10n_types.h"
#include "engine/log.h"
#include "engine/ports.h"
#include "engine/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/world.h"

namespace tarvik::menus {

namespace {

// Holds the services on an object that survives scene loads.
class ServicesHolder : public engine::Component {
  public:
    std::unique_ptr<MenuServices> services;
};

constexpr const char* kHolderName = "MenuServices";

// The declared rows a new player's database gets, read from the built declarations (key = value lines of
// name/number/text); a missing file gives none, and every reader falls back to its default.
std::vector<DataVariableInitializer> ReadDeclarations(const std::string& path) {
    std::vector<DataVariableInitializer> out;
    std::ifstream in(path);
    std::string line;
    auto value = [](const std::string& l) {
        auto eq = l.find('=');
        std::string v = l.substr(eq + 1);
        while (!v.empty() && v.front() == ' ') v.erase(v.begin());
        while (!v.empty() && (v.back() == ' ' || v.back() == '\r')) v.pop_back();
        if (v.size() >= 2 && v.front() == '"') v = v.substr(1, v.size() - 2);
        return v;
    };
    while (std::getline(in, line)) {
        if (line.rfind("[[variable]]", 0) == 0) {
            out.emplace_back();
        } else if (!out.empty() && line.rfind("name", 0) == 0) {
            out.back().name = value(line);
        } else if (!out.empty() && line.rfind("number", 0) == 0) {
            try {
                out.back().number = std::stod(value(line));
            } catch (const std::exception&) {
            }
        } else if (!out.empty() && line.rfind("text", 0) == 0) {
            out.back().text = value(line);
        }
    }
    std::erase_if(out, [](const DataVariableInitializer& v) { return v.name.empty(); });
    return out;
}

template <class T>
void ReadTextTable(DataManager& db, L10nTypes::Language language, std::map<int, std::string>& out) {
    if (!db.HasTable(T::kTable)) return;
    for (auto& row : db.GetTableData<T>()) {
        auto& t = row->Text(language);
        if (t) out[row->id] = *t;
    }
}

}  // namespace

MenuServices::MenuServices(engine::World& world) : world_(world) {
    UseDefaults();
}
MenuServices::~MenuServices() = default;

void MenuServices::UseDefaults() {
    auto& ports = world_.GetPorts();
    std::string assets = ports.device ? ports.device->AssetFolder() : "";
    std::string data = ports.device ? ports.device->DataFolder() : "";
    content = [this, assets]() -> DataManager& {
        if (!content_)
            content_ = std::make_unique<DataManager>(DataManagerSettings{.path = assets + "/content.db",
                                                                         .dataTypesNamespace = "DictTypes",
                                                                         .isReadOnly = true,
                                                                         .enableDataCaching = true});
        return *content_;
    };
    player = [this, assets, data]() -> DataManager& {
        if (!player_) {
            std::filesystem::create_directories(data);
            player_ = std::make_unique<DataManager>(DataManagerSettings{
                .path = data + "/metrics.bytes",
                .dataTypesNamespace = "MetricsTypes",
                .enableDataCaching = true,
                .dataVariablesDeclaration = ReadDeclarations(assets + "/player_variables.toml")});
        }
        return *player_;
    };
    languageName = [this] {
        auto* device = world_.GetPorts().device.get();
        std::string name = device ? device->Language() : "English";
        return name == "Russian" ? name : std::string("English");
    };
    text = [this](const std::string& key) {
        LoadTexts();
        auto& generic = textTables_["Generic"];
        auto& keys = textTables_["#keys"];
        for (auto& [id, k] : keys)
            if (k == key && generic.contains(id)) return generic[id];
        return key;
    };
    rowText = [this](const std::string& table, int id) {
        LoadTexts();
        auto& t = textTables_[table];
        auto found = t.find(id);
        return found == t.end() ? std::string() : found->second;
    };
    updateValues = [this] { LoadProfile(); };
    changeKeys = [this](std::int64_t delta) {
        if (profile.keys + delta < 0) return false;
        profile.keys += delta;
        SetNumber("keys", static_cast<double>(profile.keys));
        return true;
    };
    changeCrystals = [this](std::int64_t delta) {
        if (profile.crystals + delta < 0) return false;
        profile.crystals += delta;
        SetNumber("crystals", static_cast<double>(profile.crystals));
        return true;
    };
    recordAction = [](int, double) {};
    // No server: the request ends as "no connection" on a later frame, as the client reports it.
    post = [this](const std::string&, const Fields&, ReplyListener listener) {
        if (!listener) return;
        world_.MainThread().Post([listener] { listener(ReplyStatus::NoConnection, ""); });
    };
    getPlayerData = [this](bool) { post("user_data", {{"action", "getProfile"}}, nullptr); };
    sendGameStat = [this](int kind) {
        post("user_data", {{"action", "gameStartStats"}, {"kind", std::to_string(kind)}}, nullptr);
    };
    loadScene = [this](const std::string& scene) {
        if (world_.HasScene(scene))
            world_.LoadScene(scene);
        else
            engine::Warn("{}", "scene '" + scene + "' is not there yet");
    };
    openWindow = [](engine::SceneObject& window) { window.SetActive(true); };
    closeWindow = [](engine::SceneObject& window) { window.Destroy(); };
    // No advertising agent: the video cannot be shown, which reads as a closed one.
    showRewardedVideo = [this] {
        world_.MainThread().Post([this] { videoEvents.Invoke(VideoStatus::RewardVideoClosed); });
    };
    setSound = [](bool, bool) {};
    playSound = [this](const std::string& name) {
        if (auto* audio = world_.GetPorts().audio.get()) audio->PlaySound(name, 1, false);
    };
    openLink = [this](const std::string& url) {
        if (auto* links = world_.GetPorts().links.get()) links->Open(url);
    };
    today = [this] {
        auto* device = world_.GetPorts().device.get();
        double now = device ? device->UnixTime() + device->UtcOffsetSeconds() : 0;
        std::time_t t = static_cast<std::time_t>(now);
        std::tm tm{};
        gmtime_r(&t, &tm);
        char buf[16];
        std::snprintf(buf, sizeof buf, "%04d%02d%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
        return std::string(buf);
    };
    appVersion = [this] {
        auto* device = world_.GetPorts().device.get();
        return device ? device->Version() : std::string("1.0");
    };
    platform = [this] {
        auto* device = world_.GetPorts().device.get();
        return device ? device->Platform() : std::string("Linux");
    };
}

void MenuServices::LoadTexts() {
    if (!textTables_.empty()) return;
    std::string assets = world_.GetPorts().device ? world_.GetPorts().device->AssetFolder() : "";
    textTables_["Generic"];
    try {
        if (!texts_)
            texts_ = std::make_unique<DataManager>(DataManagerSettings{
                .path = assets + "/texts.db", .dataTypesNamespace = "L10nTypes", .isReadOnly = true});
        auto language =
            languageName() == "Russian" ? L10nTypes::Language::Russian : L10nTypes::Language::English;
        for (auto& row : texts_->GetTableData<L10nTypes::Generic>()) {
            textTables_["#keys"][row->id] = row->key;
            auto& t = row->Text(language);
            if (!t) continue;
            textTables_["Generic"][row->id] = *t;
        }
        ReadTextTable<L10nTypes::Gadgets>(*texts_, language, textTables_["Gadgets"]);
        ReadTextTable<L10nTypes::Phrases>(*texts_, language, textTables_["Phrases"]);
        ReadTextTable<L10nTypes::Single_games>(*texts_, language, textTables_["Single_games"]);
        ReadTextTable<L10nTypes::other_games>(*texts_, language, textTables_["other_games"]);
        ReadTextTable<L10nTypes::solitaires>(*texts_, language, textTables_["solitaires"]);
        ReadTextTable<L10nTypes::achievements>(*texts_, language, textTables_["achievements"]);
    } catch (const std::exception& e) {
        engine::Warn("{}", std::string("texts: ") + e.what());
    }
}

double MenuServices::Number(const std::string& key, double fallback) {
    try {
        return player().GetVariable(key).number;
    } catch (const DataManagerException&) {
        return fallback;
    }
}

std::string MenuServices::TextVar(const std::string& key, const std::string& fallback) {
    try {
        return player().GetVariable(key).text.value_or(fallback);
    } catch (const DataManagerException&) {
        return fallback;
    }
}

void MenuServices::SetNumber(const std::string& key, double value) {
    player().SetVariable(key, value);
}
void MenuServices::SetTextVar(const std::string& key, const std::string& value) {
    player().SetVariable(key, value);
}

void MenuServices::LoadProfile() {
    auto& p = profile;
    p.id = static_cast<std::int64_t>(Number("id"));
    p.level = std::max(1, Integer("level", 1));
    p.keys = static_cast<std::int64_t>(Number("keys"));
    p.crystals = static_cast<std::int64_t>(Number("crystals"));
    p.is_authorized = Integer("is_authorized");
    p.username = TextVar("username");
    if (p.username.empty()) p.username = "Player";
    p.currentAvatar = Integer("current_avatar");
    p.currentCover = Integer("current_cover");
    p.currentGadget = Integer("current_gadget");
    p.currentCompanion = Integer("current_companion");
    p.cupsCount1 = Integer("cups1");
    p.cupsCount2 = Integer("cups2");
    p.cupsCount3 = Integer("cups3");
    p.netPlayersTotal = Integer("onlinetotal");
    p.division = std::max(1, Integer("division", 1));
    p.divisionWins = Integer("division_wins");
    p.divisionThreshold2 = Integer("division_threshold2");
    p.divisionThreshold3 = Integer("division_threshold3");
    p.gameTypeDiffLevel = Integer("diff_level", 1);
    p.game2048DiffLevel = Integer("diff_2048", 1);
    p.gameBlocksDiffLevel = Integer("diff_blocks", 1);
}

std::string MenuServices::Link(const std::string& name) const {
    auto found = links.find(name);
    return found == links.end() ? std::string() : found->second;
}

engine::SceneObject* MenuServices::OpenWindow(const std::string& path, engine::SceneObject& parent) {
    if (!world_.HasTemplate(path)) {
        engine::Warn("{}", "window '" + path + "' is not there yet");
        return nullptr;
    }
    auto& window = world_.Instantiate(path, parent);
    openWindow(window);
    return &window;
}

engine::SceneObject* MenuServices::OpenPopup(const std::string& path) {
    engine::SceneObject* parent = world_.Find("PopupLayer");
    if (!parent) {
        for (auto& root : world_.Roots()) {
            if (!root->IsAlive()) continue;
            if (root->Get<engine::Canvas>()) {
                parent = root.get();
                break;
            }
            if (auto* canvas = root->GetInChildren<engine::Canvas>()) {
                parent = &canvas->Owner();
                break;
            }
        }
    }
    if (!parent) return nullptr;
    return OpenWindow(path, *parent);
}

MenuServices& Services(engine::World& world) {
    for (auto& root : world.Roots())
        if (root->Name() == kHolderName && root->IsAlive())
            if (auto* holder = root->Get<ServicesHolder>()) return *holder->services;
    auto& root = world.CreateRoot(kHolderName);
    root.DontDestroyOnLoad();
    auto& holder = root.Add<ServicesHolder>();
    holder.services = std::make_unique<MenuServices>(world);
    holder.services->updateValues();
    return *holder.services;
}

MenuServices& Services() {
    return Services(engine::World::Current());
}

void CloseLater(engine::Component& owner, engine::SceneObject& window, float seconds) {
    engine::Ref<engine::SceneObject> target(window);
    owner.Invoke("close-window", seconds, [target] {
        if (target) Services(target->GetWorld()).closeWindow(*target.Get());
    });
}

}  // namespace tarvik::menus
