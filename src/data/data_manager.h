// Typed access to one SQLite database: keeps the file's schema in step with the record types of its
// namespace, keeps the declared `Variables` rows, caches whole tables in memory when asked, and hands out
// rows as record objects.
//
// With caching on, the manager owns the cached records: reading a table or a row hands out those very
// objects, and a caller that changes one writes it back with UpdateRowData. Without caching every read runs a
// query and hands out new objects. A `Variables` row is always handed out as a copy. Every write goes to the
// file at once; writes that belong together go into one Transaction. Every value reaches SQL as a bound
// parameter and every name as a quoted identifier.
#pragma once

#include "data/data_variable.h"
#include "data/record.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace tarvik {

// The failure of every operation of the data layer.
class DataManagerException : public std::runtime_error {
  public:
    explicit DataManagerException(const std::string& message,
                                  std::optional<std::int64_t> rowId = std::nullopt)
        : std::runtime_error(message), rowID(rowId) {}
    // Set by the "No row with ID" failures.
    std::optional<std::int64_t> rowID;
};

// The file is not a database: random bytes, a cut file, a folder in its place.
class UnreadableDatabase : public DataManagerException {
  public:
    using DataManagerException::DataManagerException;
};

// One column of a table as the file describes it; only the name is relied upon.
struct Column {
    std::string name;
    std::string type;
    bool notnull = false;
    int pk = 0;
    std::optional<std::string> defaultValue;
};

// A table found in the file.
struct Table {
    std::string name;
    std::vector<Column> columns;
};

struct DataManagerSettings {
    std::string path;
    std::string dataTypesNamespace;
    int dataBaseVersion = 1;
    // No schema or `Variables` upkeep, the file opened read-only, and every write refused.
    bool isReadOnly = false;
    bool enableDataCaching = false;
    std::vector<DataVariableInitializer> dataVariablesDeclaration;
    // Called with each statement of the start-up upkeep (`Variables` and schema) before it runs; a throw
    // fails the upkeep as a failing statement would. Tests interrupt a migration at any step with it.
    std::function<void(const std::string& sql)> beforeUpkeepStatement;
    // A file that is not a database is put aside under a dated name and a new one made in its place.
    bool replaceUnreadable = false;
};

class DataManager {
  public:
    // Opens the file and does the start-up upkeep; throws DataManagerException when that fails, leaving the
    // file as it was before the failing step, and UnreadableDatabase when the file is not a database.
    explicit DataManager(DataManagerSettings settings);
    ~DataManager();
    DataManager(const DataManager&) = delete;
    DataManager& operator=(const DataManager&) = delete;

    // Writes that belong together. Rolls back unless committed; nests (as a savepoint). A rollback reloads
    // the caches, so records handed out before it are no longer the cached ones.
    class Transaction {
      public:
        explicit Transaction(DataManager& manager);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        void Commit();
        void Rollback();

      private:
        DataManager* manager_;
        std::string name_;
        int level_;
        bool open_ = true;
    };

    const DataManagerSettings& settings() const { return settings_; }

    // --- Saving when the disk is full ---
    // A write that the file cannot take (a full disk, an I/O error) does not fail: the database goes on in
    // memory, with the open transaction's writes and the failed one applied there, until TrySave copies it
    // back into the file whole.
    bool Unsaved() const { return memory_ != nullptr; }
    // How often the file has stopped taking writes in this run.
    int StorageFailures() const { return storageFailures_; }
    // Copies the database kept in memory into the file; true once nothing is left unsaved. Nothing is tried
    // while a transaction is open.
    bool TrySave();
    // The schema version stored in the file.
    int StoredVersion();
    const std::map<std::string, Table, CaseLess>& tables() const { return tables_; }
    bool HasTable(std::string_view name) const { return tables_.contains(name); }

    // --- Variables ---
    DataVariable GetVariable(std::string_view name);
    // A flag becomes 1 or 0, a number the row's `number`, a text its `text`; the other field is kept.
    template <class V>
    void SetVariable(std::string_view name, const V& value);
    // Writes the row's `number` and `text` under its name.
    void SetVariable(const DataVariable& row);

    // One cell: `column` of the first row of `table` (in stored order) whose `keyColumn` equals `key`; no
    // text for a NULL cell. `found` is false when no row has the key. An empty `column` only looks for the
    // row. The statement is kept prepared, so a lookup by an indexed key reads one row.
    std::optional<std::string> FindCell(std::string_view table, std::string_view column,
                                        std::string_view keyColumn, std::string_view key, bool& found);

    // --- Records ---
    template <Record T>
    std::vector<std::shared_ptr<T>> GetTableData();
    // Throws "No row with ID n" for a missing row.
    template <Record T>
    std::shared_ptr<T> GetRowData(std::int32_t id);
    // A missing row sets `exists` false and gives an empty pointer.
    template <Record T>
    std::shared_ptr<T> GetRowData(std::int32_t id, bool& exists);
    // Inserts the row, giving it the next id when its id is 0; returns its id.
    template <Record T>
    std::int32_t AddRowData(const std::shared_ptr<T>& row);
    template <Record T>
    std::int32_t AddRowData(const T& row) {
        return AddRowData(std::make_shared<T>(row));
    }
    // Writes the row over the stored row with its id; a row that is not stored fails with "No row with ID n"
    // and changes nothing.
    template <Record T>
    void UpdateRowData(const std::shared_ptr<T>& row);
    template <Record T>
    std::int32_t GetLastID();
    template <Record T>
    std::shared_ptr<T> GetRowFromCache(std::int32_t id, std::size_t* index = nullptr);
    template <Record T>
    void ResetDataTableCache();

    template <Record T>
    void AddTableData(const std::vector<std::shared_ptr<T>>& rows);
    template <Record T>
    void UpdateTableData(const std::vector<std::shared_ptr<T>>& rows);
    template <Record T>
    void DeleteRowData(std::int32_t id);
    template <Record T>
    void DeleteTableData(const std::vector<std::int32_t>& ids);
    template <Record T, class P>
    std::shared_ptr<T> Find(P predicate);
    template <Record T, class P>
    std::vector<std::shared_ptr<T>> FindAll(P predicate);

  private:
    void InitializeDatabaseInfo();
    void DetectTables();
    std::vector<Column> ReadColumns(std::string_view table);
    void UpdateDatabaseVariables();
    void UpdateDatabaseStructure();
    void CreateMissingTables();
    void MigrateTable(const RecordType& type, std::set<std::string, CaseLess>& consumed);
    void LoadDatabaseData();
    void CreateTable(std::string_view name);
    void Upkeep(const std::string& sql);
    bool IsRecordType(std::string_view name) const;

    void RequireWritable() const;
    void RequireVariables() const;
    std::optional<DataVariable> ReadVariable(std::string_view name);
    void SetVariableNumber(std::string_view name, double number);
    void SetVariableText(std::string_view name, std::string_view text);
    void StoreVariable(const DataVariable& row, bool exists);
    void UpdateVariableCache(const DataVariable& row);

    std::string BeginSavepoint();
    void EndSavepoint(const std::string& name, int level, bool commit);
    // Runs one write on the database in use. The writes of an open transaction are kept, so that they can
    // be applied again in memory when the file stops taking them.
    int Write(std::function<int()> op);
    void KeepInMemory(const std::string& why);
    // After a rollback the cached records are read again from what the database now holds.
    void ReloadCaches();
    SQLite::Database& Db() { return memory_ ? *memory_ : *file_; }

    template <Record T>
    TypedTableCache<T>* CacheOf();
    template <Record T>
    void InsertRow(const T& row);
    template <class F>
    auto Guard(F&& body) -> decltype(body());
    // Throws the SQLite failure as this layer's own: UnreadableDatabase when the file is not a database.
    [[noreturn]] void Fail(const SQLite::Exception& e) const;

    DataManagerSettings settings_;
    std::unique_ptr<SQLite::Database> file_;
    std::unique_ptr<SQLite::Database> memory_;
    int storageFailures_ = 0;
    std::vector<std::function<int()>> batch_;
    std::vector<RecordType> types_;
    std::map<std::string, Table, CaseLess> tables_;
    std::map<std::string, std::unique_ptr<TableCache>, CaseLess> cache_;
    bool cacheLoaded_ = false;
    std::vector<DataVariable> variablesCache_;
    // Statements run again and again (the Variables rows), kept prepared.
    std::map<std::string, std::unique_ptr<SQLite::Statement>> statements_;
    SQLite::Statement& Prepared(const std::string& sql);
    std::optional<DataVariable> KnownVariable(std::string_view name);
    int savepointDepth_ = 0;
};

// Renames a file that is not a database to "<path>.unreadable-<UTC date and time>" (with a number added when
// that name is taken), together with its journal, so that it is kept and a new one can be made. Returns the
// new name; throws DataManagerException when the rename fails.
std::string MoveAside(const std::string& path, std::int64_t unixTime);

// --- Templates ---

template <class F>
auto DataManager::Guard(F&& body) -> decltype(body()) {
    try {
        return body();
    } catch (const SQLite::Exception& e) {
        Fail(e);
    }
}

template <class V>
void DataManager::SetVariable(std::string_view name, const V& value) {
    if constexpr (std::is_same_v<V, bool>) {
        SetVariableNumber(name, value ? 1.0 : 0.0);
    } else if constexpr (std::is_arithmetic_v<V>) {
        SetVariableNumber(name, static_cast<double>(value));
    } else if constexpr (std::is_convertible_v<const V&, std::string_view>) {
        SetVariableText(name, std::string_view(value));
    } else {
        static_assert(!sizeof(V), "a variable holds a flag, a number or a text");
    }
}

template <Record T>
TypedTableCache<T>* DataManager::CacheOf() {
    auto found = cache_.find(T::kTable);
    return found == cache_.end() ? nullptr : dynamic_cast<TypedTableCache<T>*>(found->second.get());
}

template <Record T>
std::vector<std::shared_ptr<T>> DataManager::GetTableData() {
    if (auto* cache = CacheOf<T>()) return cache->rows;
    return Guard([&] {
        SQLite::Statement query(Db(), "SELECT * FROM " + QuoteName(T::kTable));
        return ReadRows<T>(query);
    });
}

template <Record T>
std::shared_ptr<T> DataManager::GetRowData(std::int32_t id) {
    bool exists = false;
    auto row = GetRowData<T>(id, exists);
    if (!exists) throw DataManagerException("No row with ID " + std::to_string(id), id);
    return row;
}

template <Record T>
std::shared_ptr<T> DataManager::GetRowData(std::int32_t id, bool& exists) {
    std::shared_ptr<T> row;
    if (CacheOf<T>()) {
        row = GetRowFromCache<T>(id);
    } else {
        row = Guard([&]() -> std::shared_ptr<T> {
            SQLite::Statement query(Db(), "SELECT * FROM " + QuoteName(T::kTable) + " WHERE id = ? LIMIT 1");
            query.bind(1, id);
            auto rows = ReadRows<T>(query);
            return rows.empty() ? nullptr : rows.front();
        });
    }
    exists = row != nullptr;
    return row;
}

template <Record T>
std::int32_t DataManager::GetLastID() {
    return Guard([&] {
        SQLite::Statement query(Db(), "SELECT id FROM " + QuoteName(T::kTable) + " ORDER BY id DESC LIMIT 1");
        return query.executeStep() ? query.getColumn(0).getInt() : 0;
    });
}

template <Record T>
void DataManager::InsertRow(const T& row) {
    const auto fields = T::Columns();
    std::string names;
    std::string marks;
    for (const Field<T>& field : fields) {
        if (!names.empty()) {
            names += ", ";
            marks += ", ";
        }
        names += QuoteName(field.name);
        marks += '?';
    }
    Write([this, sql = "INSERT INTO " + QuoteName(T::kTable) + " (" + names + ") VALUES (" + marks + ")",
           row]() {
        SQLite::Statement insert(Db(), sql);
        int index = 1;
        for (const Field<T>& field : T::Columns()) field.bind(row, insert, index++);
        return insert.exec();
    });
}

template <Record T>
std::int32_t DataManager::AddRowData(const std::shared_ptr<T>& row) {
    RequireWritable();
    const std::int32_t last = GetLastID<T>();
    if (row->id == 0) row->id = last + 1;
    InsertRow(*row);
    if (auto* cache = CacheOf<T>()) cache->rows.push_back(row);
    return row->id;
}

template <Record T>
void DataManager::UpdateRowData(const std::shared_ptr<T>& row) {
    RequireWritable();
    if (row->id == 0) throw DataManagerException("Row data must have ID for updating");
    const auto fields = T::Columns();
    std::string assignments;
    for (const Field<T>& field : fields) {
        if (SameName(field.name, "id")) continue;
        if (!assignments.empty()) assignments += ", ";
        assignments += QuoteName(field.name) + " = ?";
    }
    // A table of ids alone has nothing to set; the no-op assignment still tells whether the row is there.
    if (assignments.empty()) assignments = "id = id";
    const int changed =
        Write([this, sql = "UPDATE " + QuoteName(T::kTable) + " SET " + assignments + " WHERE id = ?",
               copy = *row]() {
            SQLite::Statement update(Db(), sql);
            int index = 1;
            for (const Field<T>& field : T::Columns()) {
                if (!SameName(field.name, "id")) field.bind(copy, update, index++);
            }
            update.bind(index, copy.id);
            return update.exec();
        });
    if (changed == 0) throw DataManagerException("No row with ID " + std::to_string(row->id), row->id);
    if (auto* cache = CacheOf<T>()) {
        std::size_t index = 0;
        if (GetRowFromCache<T>(row->id, &index)) {
            cache->rows[index] = row;
        } else {
            cache->rows.insert(cache->rows.begin(), row);
        }
    }
}

template <Record T>
std::shared_ptr<T> DataManager::GetRowFromCache(std::int32_t id, std::size_t* index) {
    if (index) *index = 0;
    auto* cache = CacheOf<T>();
    if (!cache) return nullptr;
    for (std::size_t i = 0; i < cache->rows.size(); ++i) {
        if (cache->rows[i]->id == id) {
            if (index) *index = i;
            return cache->rows[i];
        }
    }
    return nullptr;
}

template <Record T>
void DataManager::ResetDataTableCache() {
    auto* cache = CacheOf<T>();
    if (!cache) return;
    auto rows = Guard([&] {
        SQLite::Statement query(Db(), "SELECT * FROM " + QuoteName(T::kTable));
        return ReadRows<T>(query);
    });
    cache->rows = std::move(rows);
}

template <Record T>
void DataManager::AddTableData(const std::vector<std::shared_ptr<T>>& rows) {
    RequireWritable();
    Transaction transaction(*this);
    std::int32_t next = GetLastID<T>();
    for (const auto& row : rows) {
        if (row->id == 0) row->id = ++next;
        InsertRow(*row);
    }
    transaction.Commit();
    if (auto* cache = CacheOf<T>()) cache->rows.insert(cache->rows.end(), rows.begin(), rows.end());
}

template <Record T>
void DataManager::UpdateTableData(const std::vector<std::shared_ptr<T>>& rows) {
    Transaction transaction(*this);
    for (const auto& row : rows) UpdateRowData(row);
    transaction.Commit();
}

template <Record T>
void DataManager::DeleteRowData(std::int32_t id) {
    RequireWritable();
    if (id == 0) throw DataManagerException("Row data must have ID for deleting");
    Write([this, id] {
        SQLite::Statement erase(Db(), "DELETE FROM " + QuoteName(T::kTable) + " WHERE id = ?");
        erase.bind(1, id);
        return erase.exec();
    });
    if (auto* cache = CacheOf<T>())
        std::erase_if(cache->rows, [id](const auto& row) { return row->id == id; });
}

template <Record T>
void DataManager::DeleteTableData(const std::vector<std::int32_t>& ids) {
    Transaction transaction(*this);
    for (std::int32_t id : ids) DeleteRowData<T>(id);
    transaction.Commit();
}

template <Record T, class P>
std::shared_ptr<T> DataManager::Find(P predicate) {
    for (auto& row : GetTableData<T>()) {
        if (predicate(static_cast<const T&>(*row))) return row;
    }
    return nullptr;
}

template <Record T, class P>
std::vector<std::shared_ptr<T>> DataManager::FindAll(P predicate) {
    std::vector<std::shared_ptr<T>> found;
    for (auto& row : GetTableData<T>()) {
        if (predicate(static_cast<const T&>(*row))) found.push_back(row);
    }
    return found;
}

}  // namespace tarvik
