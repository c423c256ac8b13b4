/*
 * Keeps typed record tables and named variables in one SQLite file. Opening checks the file,
 * brings its variables and tables in line with the declared ones and, if asked, loads the record
 * tables into a cache. Changes to the open database go through Write, which keeps each change as a
 * repeatable operation while a transaction is open. When the disk fails, KeepInMemory copies the
 * file into memory and repeats those operations there; work goes on in that copy until TrySave
 * writes it back. Savepoint depth, the kept operations, the prepared statements and the caches
 * must change together, which EndSavepoint and KeepInMemory see to.
 */
#include "data/data_manager.h"

#include <spdlog/spdlog.h>
#include <sqlite3.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <set>
#include <utility>

namespace tarvik {

namespace {

constexpr const char* kVariables = "Variables";

// SQLite puts the primary error code in the low byte and details above it, so the mask makes the
// extended codes match too: 778, a failed write, gives 778 & 0xff = 10, which is SQLITE_IOERR.
bool IsUnreadable(const SQLite::Exception& e) {
    const int code = e.getErrorCode() & 0xff;
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
}

// The failures after which the file takes no more writes for now, while what is in it stays whole.
bool IsStorageFailure(const SQLite::Exception& e) {
    const int code = e.getErrorCode() & 0xff;
    return code == SQLITE_FULL || code == SQLITE_IOERR;
}

// Throws UnreadableDatabase when the content itself is bad and DataManagerException for other
// failures, so a caller can tell a file worth putting aside from one that merely could not be
// opened.
std::unique_ptr<SQLite::Database> OpenDatabase(const DataManagerSettings& settings) {
    if (settings.dataTypesNamespace.empty()) throw DataManagerException("Namespace of data types required");
    std::error_code ignored;
    if (std::filesystem::is_directory(settings.path, ignored))
        throw UnreadableDatabase(settings.path + ": a folder stands where the database should be");
    std::unique_ptr<SQLite::Database> db;
    try {
        db = std::make_unique<SQLite::Database>(
            settings.path,
            settings.isReadOnly ? SQLite::OPEN_READONLY : SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    } catch (const SQLite::Exception& e) {
        throw DataManagerException(settings.path + ": " + e.what());
    }
    // A read-only file skips the page check, so damage in it shows up only when a later query
    // meets it.
    if (settings.isReadOnly) return db;
    // A cut file reads well up to the first missing page; the check reads every page once.
    try {
        // SQLite does not read the file when it opens it, so a file that is no database at all
        // passes the constructor above and fails here. Only the first row is read: it is "ok" or
        // the first problem found.
        SQLite::Statement check(*db, "PRAGMA quick_check");
        const std::string verdict = check.executeStep() ? check.getColumn(0).getString() : std::string();
        if (verdict != "ok")
            throw UnreadableDatabase(settings.path + ": the database is damaged: " + verdict);
    } catch (const SQLite::Exception& e) {
        if (IsUnreadable(e)) throw UnreadableDatabase(settings.path + ": " + e.what());
        throw DataManagerException(settings.path + ": " + e.what());
    }
    return db;
}

// Copies one whole database over another in one transaction of the target.
void CopyDatabase(SQLite::Database& from, SQLite::Database& to) {
    sqlite3_backup* backup = sqlite3_backup_init(to.getHandle(), "main", from.getHandle(), "main");
    if (!backup) throw SQLite::Exception(to.getHandle());
    const int stepped = sqlite3_backup_step(backup, -1);
    // The backup must be finished even after a failed step, because finishing frees it and ends
    // its transaction. The step's own error is reported first, since it names the cause.
    const int finished = sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE) throw SQLite::Exception(sqlite3_errstr(stepped), stepped);
    if (finished != SQLITE_OK) throw SQLite::Exception(sqlite3_errstr(finished), finished);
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
    // The bound 9.2e18 stays below 2^63, about 9.223e18, so the cast cannot overflow. 3.0 is bound
    // as the integer 3, while 2.5, 1e19, infinity and NaN go in as doubles.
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

// Returns null both for a missing text and for one that is not valid JSON; parsing is told not to
// throw. The text "null" is valid and gives a pointer to a JSON null instead.
std::shared_ptr<const nlohmann::json> ParseNode(const std::optional<std::string>& text) {
    if (!text) return nullptr;
    auto parsed = nlohmann::json::parse(*text, nullptr, false);
    if (parsed.is_discarded()) return nullptr;
    return std::make_shared<const nlohmann::json>(std::move(parsed));
}

}  // namespace

DataManager::DataManager(DataManagerSettings settings)
    : settings_(std::move(settings)), file_(OpenDatabase(settings_)), types_(TypesOf(settings_)) {
    // The order matters. DetectTables fills tables_, by which the later steps decide what to
    // create, migrate or drop, and the cache is loaded last so that it reads the final tables. A
    // read-only file keeps its tables and its version as they are.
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

// Nothing is saved here: changes still held in memory must be written with a successful TrySave
// before this runs.
DataManager::~DataManager() {
    // Kept statements go before the connections they were made on.
    statements_.clear();
}

// Never returns. Write relies on that: after an error that it cannot work around, control must not
// reach KeepInMemory.
void DataManager::Fail(const SQLite::Exception& e) const {
    if (IsUnreadable(e)) throw UnreadableDatabase(settings_.path + ": " + e.what());
    throw DataManagerException(settings_.path + ": " + e.what());
}

// --- Opening ---

void DataManager::InitializeDatabaseInfo() {
    // A read-only file is not changed; without `_db_info` its version reads as 0.
    if (settings_.isReadOnly) return;
    Write([this] {
        return Db().exec("CREATE TABLE IF NOT EXISTS _db_info ( name TEXT, number INTEGER, text TEXT )");
    });
    bool present = false;
    {
        SQLite::Statement query(Db(), "SELECT COUNT(*) FROM _db_info WHERE name = 'db_version'");
        query.executeStep();
        present = query.getColumn(0).getInt() != 0;
    }
    // A file without a version row gets version 0, which UpdateDatabaseStructure takes as a schema
    // still to be created.
    if (!present) {
        Transaction transaction(*this);
        Write([this] {
            return Db().exec("INSERT INTO _db_info (name, number, text) VALUES ('db_version', 0, NULL)");
        });
        transaction.Commit();
    }
}

// Gives 0 when the table or the row is missing, so a new file and one that never had a version
// look the same.
int DataManager::StoredVersion() {
    return Guard([&] {
        if (!Db().tableExists("_db_info")) return 0;
        SQLite::Statement query(Db(), "SELECT number FROM _db_info WHERE name = 'db_version' LIMIT 1");
        if (!query.executeStep()) return 0;
        return static_cast<int>(std::trunc(query.getColumn(0).getDouble()));
    });
}

void DataManager::DetectTables() {
    tables_.clear();
    // The names are collected first and the query is closed before ReadColumns starts its own
    // queries.
    std::vector<std::string> names;
    {
        SQLite::Statement query(Db(), "SELECT name FROM sqlite_master WHERE type = 'table'");
        while (query.executeStep()) names.push_back(query.getColumn(0).getString());
    }
    for (const std::string& name : names) {
        // Leaving _db_info out of tables_ also keeps it out of the loop in UpdateDatabaseStructure
        // that drops unknown tables.
        if (SameName(name, "_db_info")) continue;
        tables_[name] = Table{name, ReadColumns(name)};
    }
}

std::vector<Column> DataManager::ReadColumns(std::string_view table) {
    std::vector<Column> columns;
    SQLite::Statement query(Db(), "PRAGMA table_info ( " + QuoteName(table) + " )");
    while (query.executeStep()) {
        Column column;
        column.name = query.getColumn("name").getString();
        column.type = query.getColumn("type").getString();
        column.notnull = query.getColumn("notnull").getInt() != 0;
        // Not a flag but a position: 0 for a column outside the primary key, 1 for the first key
        // column, 2 for the second.
        column.pk = query.getColumn("pk").getInt();
        if (!query.getColumn("dflt_value").isNull())
            column.defaultValue = query.getColumn("dflt_value").getString();
        columns.push_back(std::move(column));
    }
    return columns;
}

// Runs one schema statement. The hook is called outside the operation, so a repeat after a storage
// failure does not call it again. The operation holds its own copy of the text because it may run
// after this method has returned.
void DataManager::Upkeep(const std::string& sql) {
    if (settings_.beforeUpkeepStatement) settings_.beforeUpkeepStatement(sql);
    Write([this, sql] { return Db().exec(sql); });
}

bool DataManager::IsRecordType(std::string_view name) const {
    return std::any_of(types_.begin(), types_.end(),
                       [&](const RecordType& type) { return SameName(type.name, name); });
}

// Makes the set of names in Variables equal to the declared one while leaving the values of
// existing rows alone. With a, b, a declared and b, c in the table, a is added once, b keeps its
// value and c is deleted. An empty declaration changes nothing, so it does not empty the table.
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
        SQLite::Statement query(Db(), "SELECT name FROM Variables");
        while (query.executeStep()) {
            std::string name = query.getColumn(0).getString();
            if (present.insert(name).second) presentInOrder.push_back(std::move(name));
        }
    }
    std::set<std::string> declaredNames;
    const std::string insertSql = "INSERT INTO Variables (name, number, text) VALUES (?, ?, ?)";
    for (const DataVariableInitializer& variable : declared) {
        // The name has to be recorded before the table is asked about it. With the two tests
        // swapped, a variable that is already stored would be missing from declaredNames and the
        // loop below would delete it. Of two declarations with one name the first counts.
        if (!declaredNames.insert(variable.name).second || present.contains(variable.name)) continue;
        if (settings_.beforeUpkeepStatement) settings_.beforeUpkeepStatement(insertSql);
        Write([this, insertSql, variable] {
            SQLite::Statement insert(Db(), insertSql);
            insert.bind(1, variable.name);
            BindNumber(insert, 2, variable.number);
            BindText(insert, 3, variable.text);
            return insert.exec();
        });
    }
    const std::string deleteSql = "DELETE FROM Variables WHERE name = ?";
    for (const std::string& name : presentInOrder) {
        if (declaredNames.contains(name)) continue;
        if (settings_.beforeUpkeepStatement) settings_.beforeUpkeepStatement(deleteSql);
        Write([this, deleteSql, name] {
            SQLite::Statement erase(Db(), deleteSql);
            erase.bind(1, name);
            return erase.exec();
        });
    }
    transaction.Commit();
    // A table made now is usable now.
    if (created) DetectTables();
}

void DataManager::UpdateDatabaseStructure() {
    const int stored = StoredVersion();
    // Any difference starts a migration, a higher stored version as well as a lower one.
    if (stored == settings_.dataBaseVersion) {
        CreateMissingTables();
        return;
    }
    if (stored == 0) {
        spdlog::debug("{}: creating the schema of version {}", settings_.path, settings_.dataBaseVersion);
    } else {
        spdlog::info("{}: migrating the schema from version {} to {}", settings_.path, stored,
                     settings_.dataBaseVersion);
    }

    // One transaction: an interruption anywhere leaves the file as it was, at its old version.
    Transaction transaction(*this);
    // MigrateTable puts here the leftover tables that it has copied and dropped. tables_ is not
    // refreshed until the end and still lists them, so without this set the loop below would drop
    // them a second time.
    std::set<std::string, CaseLess> consumed;
    for (const RecordType& type : types_) MigrateTable(type, consumed);
    // sqlite_sequence is SQLite's own table for AUTOINCREMENT, which Variables uses, and SQLite
    // refuses to drop it.
    for (const auto& [name, table] : tables_) {
        if (IsRecordType(name) || consumed.contains(name) || SameName(name, kVariables) ||
            SameName(name, "sqlite_sequence")) {
            continue;
        }
        spdlog::info("{}: dropping the table {}", settings_.path, name);
        Upkeep("DROP TABLE " + QuoteName(name));
    }
    // The version is written inside the same transaction as the tables, so the file cannot carry
    // the new number with the old tables.
    const std::string versionSql = "UPDATE _db_info SET number = ? WHERE name = 'db_version'";
    if (settings_.beforeUpkeepStatement) settings_.beforeUpkeepStatement(versionSql);
    Write([this, versionSql] {
        SQLite::Statement store(Db(), versionSql);
        store.bind(1, settings_.dataBaseVersion);
        return store.exec();
    });
    transaction.Commit();
    DetectTables();
}

// A record table lost from a file at the current version is made again, empty, so that reading it works.
void DataManager::CreateMissingTables() {
    // Gathered before any change, so that a complete file is opened without a write transaction.
    std::vector<const RecordType*> missing;
    for (const RecordType& type : types_)
        if (!HasTable(type.name)) missing.push_back(&type);
    if (missing.empty()) return;
    Transaction transaction(*this);
    for (const RecordType* type : missing) {
        spdlog::warn("{}: the table {} was missing and is made again", settings_.path, type->name);
        Upkeep(type->createSql);
    }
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
    // A record type may itself be named Old_ and something; its table is live data and must not be
    // taken for a leftover.
    if (auto found = tables_.find(leftover); found != tables_.end() && !IsRecordType(leftover)) {
        sources.push_back({found->first, found->second.columns});
        consumed.insert(found->first);
    }
    if (auto found = tables_.find(name); found != tables_.end()) {
        // The plain staging name is taken when a leftover exists. For a type Item with a table
        // Old_Item in the file, Item becomes Old2_Item, and both are then copied into the new
        // Item.
        const std::string staged = (sources.empty() ? "Old_" : "Old2_") + name;
        Upkeep("ALTER TABLE " + QuoteName(found->first) + " RENAME TO " + QuoteName(staged));
        sources.push_back({staged, found->second.columns});
    }
    CreateTable(name);
    const std::vector<Column> newColumns = ReadColumns(name);
    for (const Source& source : sources) {
        std::string list;
        for (const Column& column : source.columns) {
            // Columns are matched by name alone, not by type. From id, name, gold to id, name,
            // level the list is id, name: gold is lost and level gets its default.
            const bool kept = std::any_of(newColumns.begin(), newColumns.end(),
                                          [&](const Column& c) { return SameName(c.name, column.name); });
            if (!kept) continue;
            if (!list.empty()) list += ", ";
            list += QuoteName(column.name);
        }
        if (!list.empty()) {
            // The sources are copied in the order they were added, and a row with the same key
            // replaces the earlier one, so the table's own rows win over the leftover's.
            Upkeep("INSERT OR REPLACE INTO " + QuoteName(name) + " (" + list + ") SELECT " + list + " FROM " +
                   QuoteName(source.table));
        }
        Upkeep("DROP TABLE " + QuoteName(source.table));
    }
}

// Expects the name exactly as the type spells it, as MigrateTable passes it, and throws for any
// other.
void DataManager::CreateTable(std::string_view name) {
    auto type =
        std::find_if(types_.begin(), types_.end(), [&](const RecordType& t) { return t.name == name; });
    if (type == types_.end()) throw DataManagerException("Unknown data type '" + std::string(name) + "'");
    Upkeep(type->createSql);
}

// Reads the record tables anew but only empties the variables cache, which fills again as
// variables are read or set. After a rollback this is what removes values that were undone.
void DataManager::LoadDatabaseData() {
    cache_.clear();
    variablesCache_.clear();
    for (const RecordType& type : types_) {
        if (HasTable(type.name)) cache_[std::string(type.name)] = type.load(Db());
    }
    // Until this is set ReloadCaches does nothing, so a rollback during opening does not load the
    // tables.
    cacheLoaded_ = true;
}

// --- Variables ---

void DataManager::RequireWritable() const {
    if (settings_.isReadOnly) throw DataManagerException("Database is readable only");
}

void DataManager::RequireVariables() const {
    if (!HasTable(kVariables)) throw DataManagerException("Table Variables is not detected");
}

// When several rows share a name, the one with the lowest id is returned. A missing name gives an
// empty result, not an exception; GetVariable turns that into one.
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

// A variable missing from the cache is still looked up in the table, since the cache may not hold
// it yet. The setters use the answer to choose between UPDATE and INSERT.
std::optional<DataVariable> DataManager::KnownVariable(std::string_view name) {
    // With caching on, the cache holds every row of the file, so a miss there needs no query.
    if (settings_.enableDataCaching) {
        auto cached = std::find_if(variablesCache_.begin(), variablesCache_.end(),
                                   [&](const DataVariable& v) { return v.name == name; });
        if (cached != variablesCache_.end()) return *cached;
    }
    return ReadVariable(name);
}

// An empty column only asks whether the row exists. The two results are read together: found false
// means no such row, while found true with an empty return means that the cell is NULL or that no
// column was asked for.
std::optional<std::string> DataManager::FindCell(std::string_view table, std::string_view column,
                                                 std::string_view keyColumn, std::string_view key,
                                                 bool& found) {
    return Guard([&]() -> std::optional<std::string> {
        SQLite::Statement& query =
            Prepared("SELECT " + (column.empty() ? std::string("1") : QuoteName(column)) + " FROM " +
                     QuoteName(table) + " WHERE " + QuoteName(keyColumn) + " = ? ORDER BY rowid LIMIT 1");
        // The key is bound as text; SQLite converts it when the key column is numeric, so "42"
        // finds the number 42.
        query.bind(1, std::string(key));
        found = query.executeStep();
        std::optional<std::string> cell;
        if (found && !column.empty() && !query.getColumn(0).isNull()) cell = query.getColumn(0).getString();
        // A kept statement left mid-step would hold the file's read lock.
        query.reset();
        return cell;
    });
}

// Keeps one statement for each SQL text and hands it out reset and without old bindings. The
// reference is good only until statements_ is cleared, which KeepInMemory and TrySave do, so it
// must not be kept across a Write. If preparing throws, the slot stays empty and the next call
// tries again.
SQLite::Statement& DataManager::Prepared(const std::string& sql) {
    auto& slot = statements_[sql];
    if (!slot) {
        slot = std::make_unique<SQLite::Statement>(Db(), sql);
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
        // Cached without the parsed JSON, which is made from the text on each call.
        if (settings_.enableDataCaching) variablesCache_.push_back(*row);
    }
    // The caller gets a copy that leaves out the row's id, so changing it affects neither the
    // cache nor the file; changes go back through a setter.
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
    // An existing row is taken whole, so its text survives a change of the number. A new name
    // starts from an otherwise default row.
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
    // The id comes from the stored row, never from the caller's; 0 stands until StoreVariable
    // learns the new one.
    DataVariable stored{
        .id = existing ? existing->id : 0, .name = row.name, .number = row.number, .text = row.text};
    StoreVariable(stored, existing.has_value());
}

void DataManager::StoreVariable(const DataVariable& row, bool exists) {
    DataVariable stored = row;
    stored.node = nullptr;
    // The operation owns its row and asks for its statement when it runs, because a repeat after a
    // storage failure happens on another connection, with the old statements gone.
    Write([this, stored, exists] {
        // Both statements take number, text and name in the same order, so the binding below
        // serves either one.
        SQLite::Statement& write =
            Prepared(exists ? "UPDATE Variables SET number = ?, text = ? WHERE name = ?"
                            : "INSERT INTO Variables (number, text, name) VALUES (?, ?, ?)");
        BindNumber(write, 1, stored.number);
        BindText(write, 2, stored.text);
        write.bind(3, stored.name);
        return write.exec();
    });
    // Read after Write, so that the id comes from the connection on which the insert finally
    // succeeded.
    if (!exists) stored.id = static_cast<std::int32_t>(Db().getLastInsertRowid());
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

// Renames the file and returns its new path, with the time in UTC. For "a.db" and time 0 that is
// "a.db.unreadable-19700101-000000", then the same with "-2", "-3" and so on while the name is
// taken.
std::string MoveAside(const std::string& path, std::int64_t unixTime) {
    namespace fs = std::filesystem;
    const std::time_t when = static_cast<std::time_t>(unixTime);
    std::tm utc{};
    gmtime_r(&when, &utc);
    std::array<char, 32> date{};
    std::strftime(date.data(), date.size(), "%Y%m%d-%H%M%S", &utc);
    const std::string stem = path + ".unreadable-" + date.data();
    std::string target = stem;
    std::error_code error;
    for (int n = 2; fs::exists(target, error) || fs::exists(target + "-journal", error); ++n)
        target = stem + "-" + std::to_string(n);
    fs::rename(path, target, error);
    if (error) throw DataManagerException(path + ": cannot be put aside: " + error.message());
    // The companions must move along: SQLite would otherwise take a journal left under the old
    // name for that of a new database made there.
    for (const char* companion : {"-journal", "-wal", "-shm"}) {
        if (fs::exists(path + companion, error)) fs::rename(path + companion, target + companion, error);
    }
    return target;
}

// --- Transactions and saving ---

int DataManager::Write(std::function<int()> op) {
    int changed = 0;
    try {
        changed = op();
    } catch (const SQLite::Exception& e) {
        // Moving to memory happens once and only for a full disk or an I/O error. Other errors,
        // and any error in the memory copy, go to the caller.
        if (memory_ || !IsStorageFailure(e)) Fail(e);
        KeepInMemory(e.what());
        changed = op();
    }
    // Recorded only after success. KeepInMemory therefore repeats just the earlier operations, and
    // the one that failed is run again by Write itself, not twice.
    if (savepointDepth_ > 0) batch_.push_back(std::move(op));
    return changed;
}

// SQLite may have undone the whole open transaction or only the failed statement; the file is rolled back to
// before the transaction for certain, copied into memory, and the transaction's writes made again there.
void DataManager::KeepInMemory(const std::string& why) {
    spdlog::error("{}: {}; the changes are kept in memory until they can be saved", settings_.path, why);
    // These statements belong to the file's connection, and an unfinished one could get in the way
    // of the rollback.
    statements_.clear();
    // Autocommit is off exactly while a transaction is open; if it is on, SQLite has already
    // rolled back and there is nothing to undo.
    if (!sqlite3_get_autocommit(file_->getHandle())) {
        try {
            file_->exec("ROLLBACK");
        } catch (const SQLite::Exception& e) {
            spdlog::error("{}: rollback failed: {}", settings_.path, e.what());
        }
    }
    auto memory =
        std::make_unique<SQLite::Database>(":memory:", SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    try {
        CopyDatabase(*file_, *memory);
    } catch (const SQLite::Exception& e) {
        Fail(e);
    }
    memory_ = std::move(memory);
    ++storageFailures_;
    // Taken out first because Write appends to batch_ again during the repeat. The list begins
    // with the SAVEPOINT, so the transaction reopens in memory. If a RELEASE fails on a full disk
    // after one INSERT, the SAVEPOINT and the INSERT are repeated here and then Write repeats the
    // RELEASE.
    auto replay = std::move(batch_);
    batch_.clear();
    for (auto& op : replay) Write(std::move(op));
}

// Returns true when the file holds everything, also when there was nothing to save. A failed copy
// keeps the memory database in use, so the call can be made again later.
bool DataManager::TrySave() {
    if (!memory_) return true;
    // Inside a transaction the memory copy holds changes that may still be rolled back, so they
    // must not reach the file.
    if (savepointDepth_ > 0) return false;
    try {
        CopyDatabase(*memory_, *file_);
    } catch (const SQLite::Exception& e) {
        spdlog::debug("{}: still cannot be saved: {}", settings_.path, e.what());
        return false;
    }
    // Statements made on the memory database must go before its connection closes.
    statements_.clear();
    memory_.reset();
    spdlog::warn("{}: saved again", settings_.path);
    return true;
}

std::string DataManager::BeginSavepoint() {
    std::string name = "tarvik_" + std::to_string(savepointDepth_ + 1);
    // Raised before the Write so that the SAVEPOINT itself is recorded in batch_; without it a
    // repeat would have no transaction to write in. The first savepoint is tarvik_1, one nested in
    // it tarvik_2.
    ++savepointDepth_;
    try {
        Write([this, name] { return Db().exec("SAVEPOINT " + name); });
    } catch (...) {
        --savepointDepth_;
        throw;
    }
    return name;
}

// `level` is the depth that the savepoint was opened at. A savepoint that SQLite no longer holds (a failure
// rolled the whole transaction back) is not released again: a commit of it fails, a rollback is done.
void DataManager::EndSavepoint(const std::string& name, int level, bool commit) {
    if (savepointDepth_ < level) {
        if (commit) throw DataManagerException(settings_.path + ": the transaction was already rolled back");
        return;
    }
    try {
        if (commit) {
            Write([this, name] { return Db().exec("RELEASE " + name); });
        } else if (!sqlite3_get_autocommit(Db().getHandle())) {
            // ROLLBACK TO undoes the changes but leaves the savepoint open, so the RELEASE is
            // needed to close it. Both are recorded like other operations, so a later repeat of an
            // outer transaction undoes the same inner part again.
            Write([this, name] { return Db().exec("ROLLBACK TO " + name); });
            Write([this, name] { return Db().exec("RELEASE " + name); });
        }
        // Ending an outer savepoint ends those inside it: closing level 1 at depth 2 sets the
        // depth to 0, and a later commit of the inner one throws at the check above.
        savepointDepth_ = level - 1;
    } catch (...) {
        // The depth follows what SQLite holds: nothing at all once it has undone the transaction by itself.
        if (sqlite3_get_autocommit(Db().getHandle())) {
            savepointDepth_ = 0;
            batch_.clear();
            ReloadCaches();
        }
        throw;
    }
    // SQLite holds nothing once the outermost transaction ends, whatever it was asked.
    if (sqlite3_get_autocommit(Db().getHandle())) savepointDepth_ = 0;
    // Once the outermost transaction has ended there is nothing left to repeat. After an inner one
    // the operations stay, because the outer transaction may still have to be made again in
    // memory.
    if (savepointDepth_ == 0) batch_.clear();
    if (!commit) ReloadCaches();
}

// A SQLite error while reading again is only logged, so that the error that led to the rollback is
// the one the caller sees.
void DataManager::ReloadCaches() {
    if (!cacheLoaded_) return;
    try {
        LoadDatabaseData();
    } catch (const SQLite::Exception& e) {
        spdlog::error("{}: the tables cannot be read again: {}", settings_.path, e.what());
    }
}

// level_ must be read after BeginSavepoint has raised the depth, so that the outermost transaction
// has level 1. The manager must outlive the transaction.
DataManager::Transaction::Transaction(DataManager& manager)
    : manager_(&manager), name_(manager.BeginSavepoint()), level_(manager.savepointDepth_) {}

// Leaving the scope without a Commit rolls back, which is how an exception during a migration
// undoes it. Errors are caught because a destructor must not throw.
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
    // Cleared before the attempt, so the destructor does not roll back again; a failed commit is
    // rolled back right here and its error passed on.
    open_ = false;
    try {
        manager_->EndSavepoint(name_, level_, true);
    } catch (...) {
        try {
            manager_->EndSavepoint(name_, level_, false);
        } catch (const std::exception& e) {
            spdlog::error("{}: rollback failed: {}", manager_->settings_.path, e.what());
        }
        throw;
    }
}

// Does nothing on a closed transaction, whereas a second Commit throws.
void DataManager::Transaction::Rollback() {
    if (!open_) return;
    open_ = false;
    manager_->EndSavepoint(name_, level_, false);
}

}  // namespace tarvik
