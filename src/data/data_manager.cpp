#include "data/data_manager.h"

#include <spdlog/spdlog.h>
#include <sqlite3.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

namespace tarvik {

namespace {

constexpr const char* kVariables = "Variables";

SQLite::Database OpenDatabase(const DataManagerSettings& settings) {
    if (settings.dataTypesNamespace.empty()) throw DataManagerException("Namespace of data types required");
    try {
        return SQLite::Database(settings.path, settings.isReadOnly
                                                   ? SQLite::OPEN_READONLY
                                                   : SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    } catch (const SQLite::Exception& e) {
        throw DataManagerException(settings.path + ": " + e.what());
    }
}

std::vector<RecordType> TypesOf(const DataManagerSettings& settings) {
    auto types = GetTypesInNamespace(settings.dataTypesNamespace);
    // With no record types the migration would drop every table of the file.
    if (types.empty()) {
        throw DataManagerException("Unknown namespace of data types '" + settings.dataTypesNamespace + "'");
    }
    return types;
}

// Whole numbers go in as integers, so they keep every digit; the rest as doubles.
void BindNumber(SQLite::Statement& statement, int index, double number) {
    if (std::isfinite(number) && number == std::trunc(number) && std::fabs(number) < 9.2e18) {
        statement.bind(index, static_cast<std::int64_t>(number));
    } else {
        statement.bind(index, number);
    }
}

void BindText(SQLite::Statement& statement, int index, const std::optional<std::string>& text) {
    if (text) {
        statement.bind(index, *text);
    } else {
        statement.bind(index);
    }
}

std::shared_ptr<const nlohmann::json> ParseNode(const std::optional<std::string>& text) {
    if (!text) return nullptr;
    auto parsed = nlohmann::json::parse(*text, nullptr, false);
    if (parsed.is_discarded()) return nullptr;
    return std::make_shared<const nlohmann::json>(std::move(parsed));
}

}  // namespace

DataManager::DataManager(DataManagerSettings settings)
    : settings_(std::move(settings)), db_(OpenDatabase(settings_)), types_(TypesOf(settings_)) {
    Guard([&] {
        InitializeDatabaseInfo();
        DetectTables();
        if (!settings_.isReadOnly) {
            UpdateDatabaseVariables();
            UpdateDatabaseStructure();
        }
        if (settings_.enableDataCaching) LoadDatabaseData();
    });
    spdlog::debug("{}: opened{}, {} tables, schema version {}", settings_.path,
                  settings_.isReadOnly ? " read-only" : "", tables_.size(), StoredVersion());
}

DataManager::~DataManager() = default;

// --- Opening ---

void DataManager::InitializeDatabaseInfo() {
    // A read-only file is not changed; without `_db_info` its version reads as 0.
    if (settings_.isReadOnly) return;
    db_.exec("CREATE TABLE IF NOT EXISTS _db_info ( name TEXT, number INTEGER, text TEXT )");
    SQLite::Statement query(db_, "SELECT COUNT(*) FROM _db_info WHERE name = 'db_version'");
    query.executeStep();
    if (query.getColumn(0).getInt() == 0) {
        Transaction transaction(*this);
        db_.exec("INSERT INTO _db_info (name, number, text) VALUES ('db_version', 0, NULL)");
        transaction.Commit();
    }
}

int DataManager::StoredVersion() {
    return Guard([&] {
        if (!db_.tableExists("_db_info")) return 0;
        SQLite::Statement query(db_, "SELECT number FROM _db_info WHERE name = 'db_version' LIMIT 1");
        if (!query.executeStep()) return 0;
        return static_cast<int>(std::trunc(query.getColumn(0).getDouble()));
    });
}

void DataManager::DetectTables() {
    tables_.clear();
    std::vector<std::string> names;
    {
        SQLite::Statement query(db_, "SELECT name FROM sqlite_master WHERE type = 'table'");
        while (query.executeStep()) names.push_back(query.getColumn(0).getString());
    }
    for (const std::string& name : names) {
        if (SameName(name, "_db_info")) continue;
        tables_[name] = Table{name, ReadColumns(name)};
    }
}

std::vector<Column> DataManager::ReadColumns(std::string_view table) {
    std::vector<Column> columns;
    SQLite::Statement query(db_, "PRAGMA table_info ( " + QuoteName(table) + " )");
    while (query.executeStep()) {
        Column column;
        column.name = query.getColumn("name").getString();
        column.type = query.getColumn("type").getString();
        column.notnull = query.getColumn("notnull").getInt() != 0;
        column.pk = query.getColumn("pk").getInt();
        if (!query.getColumn("dflt_value").isNull())
            column.defaultValue = query.getColumn("dflt_value").getString();
        columns.push_back(std::move(column));
    }
    return columns;
}

void DataManager::Upkeep(const std::string& sql) {
    if (settings_.beforeUpkeepStatement) settings_.beforeUpkeepStatement(sql);
    db_.exec(sql);
}

bool DataManager::IsRecordType(std::string_view name) const {
    return std::any_of(types_.begin(), types_.end(),
                       [&](const RecordType& type) { return SameName(type.name, name); });
}

void DataManager::UpdateDatabaseVariables() {
    const auto& declared = settings_.dataVariablesDeclaration;
    if (declared.empty()) return;
    const bool created = !HasTable(kVariables);

    Transaction transaction(*this);
    if (created) {
        Upkeep(
            "CREATE TABLE Variables ( id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, number INTEGER, text "
            "TEXT )");
    }
    std::set<std::string> present;
    std::vector<std::string> presentInOrder;
    {
        SQLite::Statement query(db_, "SELECT name FROM Variables");
        while (query.executeStep()) {
            std::string name = query.getColumn(0).getString();
            if (present.insert(name).second) presentInOrder.push_back(std::move(name));
        }
    }
    std::set<std::string> declaredNames;
    const std::string insertSql = "INSERT INTO Variables (name, number, text) VALUES (?, ?, ?)";
    for (const DataVariableInitializer& variable : declared) {
        if (!declaredNames.insert(variable.name).second || present.contains(variable.name)) continue;
        if (settings_.beforeUpkeepStatement) settings_.beforeUpkeepStatement(insertSql);
        SQLite::Statement insert(db_, insertSql);
        insert.bind(1, variable.name);
        BindNumber(insert, 2, variable.number);
        BindText(insert, 3, variable.text);
        insert.exec();
    }
    const std::string deleteSql = "DELETE FROM Variables WHERE name = ?";
    for (const std::string& name : presentInOrder) {
        if (declaredNames.contains(name)) continue;
        if (settings_.beforeUpkeepStatement) settings_.beforeUpkeepStatement(deleteSql);
        SQLite::Statement erase(db_, deleteSql);
        erase.bind(1, name);
        erase.exec();
    }
    transaction.Commit();
    // A table made now is usable now.
    if (created) DetectTables();
}

void DataManager::UpdateDatabaseStructure() {
    const int stored = StoredVersion();
    if (stored == settings_.dataBaseVersion) return;
    if (stored == 0) {
        spdlog::debug("{}: creating the schema of version {}", settings_.path, settings_.dataBaseVersion);
    } else {
        spdlog::info("{}: migrating the schema from version {} to {}", settings_.path, stored,
                     settings_.dataBaseVersion);
    }

    // One transaction: an interruption anywhere leaves the file as it was, at its old version.
    Transaction transaction(*this);
    std::set<std::string, CaseLess> consumed;
    for (const RecordType& type : types_) MigrateTable(type, consumed);
    for (const auto& [name, table] : tables_) {
        if (IsRecordType(name) || consumed.contains(name) || SameName(name, kVariables) ||
            SameName(name, "sqlite_sequence")) {
            continue;
        }
        spdlog::info("{}: dropping the table {}", settings_.path, name);
        Upkeep("DROP TABLE " + QuoteName(name));
    }
    const std::string versionSql = "UPDATE _db_info SET number = ? WHERE name = 'db_version'";
    if (settings_.beforeUpkeepStatement) settings_.beforeUpkeepStatement(versionSql);
    SQLite::Statement store(db_, versionSql);
    store.bind(1, settings_.dataBaseVersion);
    store.exec();
    transaction.Commit();
    DetectTables();
}

// Rebuilds one record table from its type and copies over every column whose name survives. An older program
// renamed a table to Old_<name> and copied it back in a separate step; a file it left between the two still
// has its rows in Old_<name>, so those are copied first and any rows of <name> itself over them.
void DataManager::MigrateTable(const RecordType& type, std::set<std::string, CaseLess>& consumed) {
    const std::string name(type.name);
    struct Source {
        std::string table;
        std::vector<Column> columns;
    };
    std::vector<Source> sources;
    const std::string leftover = "Old_" + name;
    if (auto found = tables_.find(leftover); found != tables_.end() && !IsRecordType(leftover)) {
        sources.push_back({found->first, found->second.columns});
        consumed.insert(found->first);
    }
    if (auto found = tables_.find(name); found != tables_.end()) {
        const std::string staged = (sources.empty() ? "Old_" : "Old2_") + name;
        Upkeep("ALTER TABLE " + QuoteName(found->first) + " RENAME TO " + QuoteName(staged));
        sources.push_back({staged, found->second.columns});
    }
    CreateTable(name);
    const std::vector<Column> newColumns = ReadColumns(name);
    for (const Source& source : sources) {
        std::string list;
        for (const Column& column : source.columns) {
            const bool kept = std::any_of(newColumns.begin(), newColumns.end(),
                                          [&](const Column& c) { return SameName(c.name, column.name); });
            if (!kept) continue;
            if (!list.empty()) list += ", ";
            list += QuoteName(column.name);
        }
        if (!list.empty()) {
            Upkeep("INSERT OR REPLACE INTO " + QuoteName(name) + " (" + list + ") SELECT " + list + " FROM " +
                   QuoteName(source.table));
        }
        Upkeep("DROP TABLE " + QuoteName(source.table));
    }
}

void DataManager::CreateTable(std::string_view name) {
    auto type =
        std::find_if(types_.begin(), types_.end(), [&](const RecordType& t) { return t.name == name; });
    if (type == types_.end()) throw DataManagerException("Unknown data type '" + std::string(name) + "'");
    Upkeep(type->createSql);
}

void DataManager::LoadDatabaseData() {
    cache_.clear();
    variablesCache_.clear();
    for (const RecordType& type : types_) {
        if (HasTable(type.name)) cache_[std::string(type.name)] = type.load(db_);
    }
    cacheLoaded_ = true;
}

// --- Variables ---

void DataManager::RequireWritable() const {
    if (settings_.isReadOnly) throw DataManagerException("Database is readable only");
}

void DataManager::RequireVariables() const {
    if (!HasTable(kVariables)) throw DataManagerException("Table Variables is not detected");
}

std::optional<DataVariable> DataManager::ReadVariable(std::string_view name) {
    return Guard([&]() -> std::optional<DataVariable> {
        SQLite::Statement& query =
            Prepared("SELECT id, name, number, text FROM Variables WHERE name = ? ORDER BY id LIMIT 1");
        query.bind(1, std::string(name));
        if (!query.executeStep()) {
            query.reset();
            return std::nullopt;
        }
        DataVariable row;
        row.id = query.getColumn(0).getInt();
        row.name = query.getColumn(1).getString();
        row.number = query.getColumn(2).getDouble();
        if (!query.getColumn(3).isNull()) row.text = query.getColumn(3).getString();
        // A kept statement left mid-step would hold the file's read lock.
        query.reset();
        return row;
    });
}

std::optional<DataVariable> DataManager::KnownVariable(std::string_view name) {
    // With caching on, the cache holds every row of the file, so a miss there needs no query.
    if (settings_.enableDataCaching) {
        auto cached = std::find_if(variablesCache_.begin(), variablesCache_.end(),
                                   [&](const DataVariable& v) { return v.name == name; });
        if (cached != variablesCache_.end()) return *cached;
    }
    return ReadVariable(name);
}

std::optional<std::string> DataManager::FindCell(std::string_view table, std::string_view column,
                                                 std::string_view keyColumn, std::string_view key,
                                                 bool& found) {
    return Guard([&]() -> std::optional<std::string> {
        SQLite::Statement& query =
            Prepared("SELECT " + (column.empty() ? std::string("1") : QuoteName(column)) + " FROM " +
                     QuoteName(table) + " WHERE " + QuoteName(keyColumn) + " = ? ORDER BY rowid LIMIT 1");
        query.bind(1, std::string(key));
        found = query.executeStep();
        std::optional<std::string> cell;
        if (found && !column.empty() && !query.getColumn(0).isNull()) cell = query.getColumn(0).getString();
        // A kept statement left mid-step would hold the file's read lock.
        query.reset();
        return cell;
    });
}

SQLite::Statement& DataManager::Prepared(const std::string& sql) {
    auto& slot = statements_[sql];
    if (!slot) {
        slot = std::make_unique<SQLite::Statement>(db_, sql);
    } else {
        slot->reset();
        slot->clearBindings();
    }
    return *slot;
}

DataVariable DataManager::GetVariable(std::string_view name) {
    RequireVariables();
    std::optional<DataVariable> row;
    if (settings_.enableDataCaching) {
        auto cached = std::find_if(variablesCache_.begin(), variablesCache_.end(),
                                   [&](const DataVariable& v) { return v.name == name; });
        if (cached != variablesCache_.end()) row = *cached;
    }
    if (!row) {
        row = ReadVariable(name);
        if (!row) throw DataManagerException("Variable with name '" + std::string(name) + "' is not exists");
        if (settings_.enableDataCaching) variablesCache_.push_back(*row);
    }
    DataVariable copy;
    copy.name = row->name;
    copy.number = row->number;
    copy.text = row->text;
    copy.node = ParseNode(copy.text);
    return copy;
}

void DataManager::SetVariableNumber(std::string_view name, double number) {
    RequireVariables();
    RequireWritable();
    const auto existing = KnownVariable(name);
    DataVariable row = existing.value_or(DataVariable{.name = std::string(name)});
    row.number = number;
    StoreVariable(row, existing.has_value());
}

void DataManager::SetVariableText(std::string_view name, std::string_view text) {
    RequireVariables();
    RequireWritable();
    const auto existing = KnownVariable(name);
    DataVariable row = existing.value_or(DataVariable{.name = std::string(name)});
    row.text = std::string(text);
    StoreVariable(row, existing.has_value());
}

void DataManager::SetVariable(const DataVariable& row) {
    RequireVariables();
    RequireWritable();
    const auto existing = KnownVariable(row.name);
    DataVariable stored{
        .id = existing ? existing->id : 0, .name = row.name, .number = row.number, .text = row.text};
    StoreVariable(stored, existing.has_value());
}

void DataManager::StoreVariable(const DataVariable& row, bool exists) {
    DataVariable stored = row;
    stored.node = nullptr;
    Guard([&] {
        SQLite::Statement& write =
            Prepared(exists ? "UPDATE Variables SET number = ?, text = ? WHERE name = ?"
                            : "INSERT INTO Variables (number, text, name) VALUES (?, ?, ?)");
        BindNumber(write, 1, stored.number);
        BindText(write, 2, stored.text);
        write.bind(3, stored.name);
        write.exec();
        if (!exists) stored.id = static_cast<std::int32_t>(db_.getLastInsertRowid());
    });
    UpdateVariableCache(stored);
}

void DataManager::UpdateVariableCache(const DataVariable& row) {
    if (!settings_.enableDataCaching) return;
    auto cached = std::find_if(variablesCache_.begin(), variablesCache_.end(),
                               [&](const DataVariable& v) { return v.name == row.name; });
    if (cached != variablesCache_.end()) {
        *cached = row;
    } else {
        variablesCache_.push_back(row);
    }
}

// --- Transactions ---

std::string DataManager::BeginSavepoint() {
    std::string name = "tarvik_" + std::to_string(savepointDepth_ + 1);
    Guard([&] { db_.exec("SAVEPOINT " + name); });
    ++savepointDepth_;
    return name;
}

void DataManager::EndSavepoint(const std::string& name, bool commit) {
    if (commit) {
        Guard([&] { db_.exec("RELEASE " + name); });
        --savepointDepth_;
        return;
    }
    // Some failures (a full disk, an I/O error) make SQLite roll back the whole transaction by itself.
    if (!sqlite3_get_autocommit(db_.getHandle())) {
        Guard([&] {
            db_.exec("ROLLBACK TO " + name);
            db_.exec("RELEASE " + name);
        });
    }
    --savepointDepth_;
    if (cacheLoaded_) Guard([&] { LoadDatabaseData(); });
}

DataManager::Transaction::Transaction(DataManager& manager)
    : manager_(&manager), name_(manager.BeginSavepoint()) {}

DataManager::Transaction::~Transaction() {
    if (!open_) return;
    try {
        Rollback();
    } catch (const std::exception& e) {
        spdlog::error("{}: rollback failed: {}", manager_->settings_.path, e.what());
    }
}

void DataManager::Transaction::Commit() {
    if (!open_) throw DataManagerException("Transaction is already closed");
    open_ = false;
    try {
        manager_->EndSavepoint(name_, true);
    } catch (...) {
        try {
            manager_->EndSavepoint(name_, false);
        } catch (const std::exception& e) {
            spdlog::error("{}: rollback failed: {}", manager_->settings_.path, e.what());
        }
        throw;
    }
}

void DataManager::Transaction::Rollback() {
    if (!open_) return;
    open_ = false;
    manager_->EndSavepoint(name_, false);
}

}  // namespace tarvik
