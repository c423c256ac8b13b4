#pragma once
// A component of "Main" that owns the DataManager of one database for the whole run: it opens the file
// and does the manager's start-up upkeep when the component is created, before any start step reads it.
// While the database is kept in memory because the file takes no writes, it tries to save it every few
// seconds.
// Also the settings of the application's three databases and the reader of the player's declared
// `Variables` rows.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/data_manager.h"
#include "engine/component.h"

namespace tarvik {

// The schema version that the player's record types describe.
inline constexpr int kPlayerDatabaseVersion = 1;
inline constexpr const char* kPlayerDatabaseFile = "metrics.bytes";

class DataManagerComponent : public engine::Component {
  public:
    explicit DataManagerComponent(DataManagerSettings settings, std::function<void(DataManager&)> opened = {})
        : settings(std::move(settings)), onOpened(std::move(opened)) {}

    DataManagerSettings settings;
    // Called once the manager is ready (the composition points the registry at it here).
    std::function<void(DataManager&)> onOpened;

    // Seconds of game time between two tries to save what the file could not take.
    double saveRetrySeconds = 5;

    // Null until the component is created, and when the database could not be opened.
    DataManager* Manager() const { return manager_.get(); }
    // Where an unreadable file was put when a new one was made in its place.
    const std::optional<std::string>& MovedAside() const { return movedAside_; }

  protected:
    // A database that cannot be opened throws here; the failure is logged against this object and every
    // later use of the manager fails as a missing service. A file that is not a database is put aside first
    // when the settings ask for it.
    void Awake() override;
    void Update() override;

  private:
    std::unique_ptr<DataManager> manager_;
    std::optional<std::string> movedAside_;
    double nextSaveTry_ = 0;
};

// The content database: read-only, shipped in the asset folder.
DataManagerSettings ContentDatabaseSettings(const std::string& assetFolder);
// The text database: read-only, shipped in the asset folder.
DataManagerSettings TextDatabaseSettings(const std::string& assetFolder);
// The player's database, "metrics.bytes" in the data folder: writable, cached, with its declared rows.
DataManagerSettings PlayerDatabaseSettings(const std::string& dataFolder,
                                           std::vector<DataVariableInitializer> declaration);

// Reads the declared `Variables` rows: [[variable]] tables with a `name` and a `number` or a `text`.
// A name that is missing, repeated or given neither value throws std::runtime_error naming `source`.
std::vector<DataVariableInitializer> ParseVariableDeclarations(std::string_view toml,
                                                               const std::string& source);
std::vector<DataVariableInitializer> LoadVariableDeclarations(const std::string& path);

}  // namespace tarvik
