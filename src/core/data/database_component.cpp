/*
 * Opens one database for the run, keeps trying to save what its file refused, and builds the
 * settings and declared variables such databases start from. Settings go into the component, Awake
 * turns them into a DataManager, and Update asks that manager to save while it holds unsaved data.
 * The declaration functions work apart from the component: they turn TOML text into rows, which
 * PlayerDatabaseSettings takes into its settings.
 */
#include "core/data/database_component.h"

#include <spdlog/spdlog.h>
#include <toml++/toml.h>

#include "engine/ports.h"
#include "engine/world.h"

#include <cstdint>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace tarvik {

void DataManagerComponent::Awake() {
    try {
        manager_ = std::make_unique<DataManager>(settings);
    } catch (const UnreadableDatabase& e) {
        // A failure other than UnreadableDatabase passes straight through; this one is rethrown
        // too unless the settings allow replacement, as PlayerDatabaseSettings does.
        if (!settings.replaceUnreadable) throw;
        const auto device = GetWorld().GetPorts().device;
        movedAside_ = MoveAside(settings.path, device ? static_cast<std::int64_t>(device->UnixTime()) : 0);
        spdlog::error("{}; it is kept as {} and a new one is made", e.what(), *movedAside_);
        // The second attempt has no handler of its own, so a throw here leaves movedAside_ set and
        // manager_ still null.
        manager_ = std::make_unique<DataManager>(settings);
    }
    if (onOpened) onOpened(*manager_);
}

void DataManagerComponent::Update() {
    if (!manager_ || !manager_->Unsaved() || GetWorld().Time() < nextSaveTry_) return;
    // The next time is set before the attempt, so a failed save is not repeated at every step:
    // with the default 5 seconds, a try at 12.0 puts the next at 17.0 or later.
    nextSaveTry_ = GetWorld().Time() + saveRetrySeconds;
    manager_->TrySave();
}

DataManagerSettings ContentDatabaseSettings(const std::string& assetFolder) {
    DataManagerSettings s;
    s.path = assetFolder + "/content.db";
    s.dataTypesNamespace = "DictTypes";
    s.isReadOnly = true;
    return s;
}

DataManagerSettings TextDatabaseSettings(const std::string& assetFolder) {
    DataManagerSettings s;
    s.path = assetFolder + "/texts.db";
    s.dataTypesNamespace = "L10nTypes";
    s.isReadOnly = true;
    return s;
}

DataManagerSettings PlayerDatabaseSettings(const std::string& dataFolder,
                                           std::vector<DataVariableInitializer> declaration) {
    DataManagerSettings s;
    s.path = dataFolder + "/" + kPlayerDatabaseFile;
    s.dataTypesNamespace = "MetricsTypes";
    s.dataBaseVersion = kPlayerDatabaseVersion;
    s.enableDataCaching = true;
    s.replaceUnreadable = true;
    s.dataVariablesDeclaration = std::move(declaration);
    return s;
}

std::vector<DataVariableInitializer> ParseVariableDeclarations(std::string_view text,
                                                               const std::string& source) {
    toml::table document;
    try {
        document = toml::parse(text, source);
    } catch (const toml::parse_error& e) {
        throw std::runtime_error(source + ":" + std::to_string(e.source().begin.line) + ": " +
                                 std::string(e.description()));
    }
    std::vector<DataVariableInitializer> declaration;
    std::set<std::string> names;
    // Every top-level key is checked first, so a misspelt one is an error rather than ignored, and
    // each row below is known to be a table when as_table is dereferenced.
    for (auto& [key, node] : document) {
        if (key.str() != "variable" || !node.is_array_of_tables())
            throw std::runtime_error(source + ": unexpected '" + std::string(key.str()) + "'");
    }
    auto* rows = document["variable"].as_array();
    // A document with no variable tables, even an empty one, declares nothing and is not an error.
    if (!rows) return declaration;
    for (auto& item : *rows) {
        auto& row = *item.as_table();
        DataVariableInitializer variable;
        auto name = row["name"].value<std::string>();
        if (!name || name->empty()) throw std::runtime_error(source + ": a variable without a name");
        variable.name = *name;
        auto fail = [&](const std::string& why) {
            throw std::runtime_error(source + ": variable '" + variable.name + "' " + why);
        };
        if (!names.insert(variable.name).second) fail("is declared twice");
        for (auto& [field, value] : row) {
            if (field.str() != "name" && field.str() != "number" && field.str() != "text")
                fail("has an unknown field '" + std::string(field.str()) + "'");
        }
        bool hasNumber = row.contains("number"), hasText = row.contains("text");
        if (!hasNumber && !hasText) fail("has neither a number nor a text");
        if (hasNumber) {
            // An integer such as 3 converts to 3.0 here, while a quoted "3" gives no value and
            // fails.
            auto number = row["number"].value<double>();
            if (!number) fail("has a number that is not a number");
            variable.number = *number;
        }
        if (hasText) {
            auto textValue = row["text"].value<std::string>();
            if (!textValue) fail("has a text that is not a text");
            variable.text = *textValue;
        }
        declaration.push_back(std::move(variable));
    }
    return declaration;
}

std::vector<DataVariableInitializer> LoadVariableDeclarations(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": the declared player variables cannot be read");
    std::ostringstream text;
    // An empty file leaves the stream's text empty, which parses to no declarations.
    text << in.rdbuf();
    return ParseVariableDeclarations(text.str(), path);
}

}  // namespace tarvik
