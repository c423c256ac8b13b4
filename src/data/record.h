// Describes a record type: one struct per table, its columns in declaration order, and the generic SQL that
// creates the table and reads and writes its rows.
//
// A record type T is a plain struct with an `int32_t id` (the table's integer primary key, assigned by the
// DataManager, never numbered by SQLite), a `static constexpr std::string_view kTable` (the table's name,
// letter case kept) and a `static constexpr auto Columns()` that lists its fields with
// `Col<&T::member>("name")`. Member types map to columns: int32_t to INTEGER, int64_t to BIGINT, std::string
// and std::optional<std::string> to TEXT (a NULL cell reads as an empty string or as no text).
#pragma once

#include <SQLiteCpp/Column.h>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace tarvik {

enum class SqlType { Integer, Long, Text };

std::string_view SqlTypeName(SqlType type);

// An SQL identifier in double quotes, so that no table or column name found in a file can change a statement.
std::string QuoteName(std::string_view name);

// SQLite compares identifiers without regard to ASCII letter case; so do we.
bool SameName(std::string_view a, std::string_view b);

struct CaseLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};

// One column of a record type: its name, its SQL type, and how a row's value is read from a result cell and
// bound to a statement parameter.
template <class T>
struct Field {
    std::string_view name;
    SqlType type;
    void (*read)(T& row, const SQLite::Column& cell);
    void (*bind)(const T& row, SQLite::Statement& statement, int index);
};

namespace detail {

template <class M>
struct MemberOf;
template <class C, class V>
struct MemberOf<V C::*> {
    using Class = C;
    using Value = V;
};

template <class V>
constexpr SqlType SqlTypeOf() {
    if constexpr (std::is_same_v<V, std::int32_t>) {
        return SqlType::Integer;
    } else if constexpr (std::is_same_v<V, std::int64_t>) {
        return SqlType::Long;
    } else {
        static_assert(std::is_same_v<V, std::string> || std::is_same_v<V, std::optional<std::string>>,
                      "a record member is int32_t, int64_t, std::string or std::optional<std::string>");
        return SqlType::Text;
    }
}

template <class V>
void ReadValue(V& out, const SQLite::Column& cell) {
    if constexpr (std::is_same_v<V, std::int32_t>) {
        out = cell.getInt();
    } else if constexpr (std::is_same_v<V, std::int64_t>) {
        out = cell.getInt64();
    } else if constexpr (std::is_same_v<V, std::string>) {
        out = cell.isNull() ? std::string() : cell.getString();
    } else {
        out = cell.isNull() ? std::nullopt : std::optional<std::string>(cell.getString());
    }
}

template <class V>
void BindValue(const V& value, SQLite::Statement& statement, int index) {
    if constexpr (std::is_same_v<V, std::optional<std::string>>) {
        if (value) {
            statement.bind(index, *value);
        } else {
            statement.bind(index);
        }
    } else {
        statement.bind(index, value);
    }
}

}  // namespace detail

// A field for a data member. T defaults to the member's own class; a record that inherits its members passes
// itself: Col<&LocalizedType::id, Generic>("id").
template <auto Member, class T = typename detail::MemberOf<decltype(Member)>::Class>
constexpr Field<T> Col(std::string_view name) {
    using V = typename detail::MemberOf<decltype(Member)>::Value;
    return Field<T>{name, detail::SqlTypeOf<V>(),
                    [](T& row, const SQLite::Column& cell) { detail::ReadValue(row.*Member, cell); },
                    [](const T& row, SQLite::Statement& statement, int index) {
                        detail::BindValue(row.*Member, statement, index);
                    }};
}

template <class T>
concept Record = requires(T& row) {
    { T::kTable } -> std::convertible_to<std::string_view>;
    T::Columns();
    requires std::same_as<decltype(row.id), std::int32_t>;
};

template <Record T>
std::string CreateTableSql() {
    std::string sql = "CREATE TABLE " + QuoteName(T::kTable) + " (";
    bool first = true;
    for (const Field<T>& field : T::Columns()) {
        if (!first) sql += ", ";
        first = false;
        sql += QuoteName(field.name);
        sql += ' ';
        sql += SqlTypeName(field.type);
        if (SameName(field.name, "id")) sql += " PRIMARY KEY";
    }
    return sql + ")";
}

// Reads every row of a prepared query. Result columns are matched to fields by name, so a table whose columns
// are in another order, or has more or fewer of them, still reads; a missing column keeps the member's
// default.
template <Record T>
std::vector<std::shared_ptr<T>> ReadRows(SQLite::Statement& query) {
    const auto fields = T::Columns();
    std::vector<const Field<T>*> fieldOfColumn(static_cast<std::size_t>(query.getColumnCount()), nullptr);
    for (std::size_t i = 0; i < fieldOfColumn.size(); ++i) {
        const std::string_view name = query.getColumnName(static_cast<int>(i));
        for (const Field<T>& field : fields) {
            if (SameName(field.name, name)) fieldOfColumn[i] = &field;
        }
    }
    std::vector<std::shared_ptr<T>> rows;
    while (query.executeStep()) {
        auto row = std::make_shared<T>();
        for (std::size_t i = 0; i < fieldOfColumn.size(); ++i) {
            if (fieldOfColumn[i]) fieldOfColumn[i]->read(*row, query.getColumn(static_cast<int>(i)));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// A table's cached rows, held under the table's name while the record type stays hidden.
struct TableCache {
    virtual ~TableCache() = default;
};

template <Record T>
struct TypedTableCache final : TableCache {
    std::vector<std::shared_ptr<T>> rows;
};

struct FieldInfo {
    std::string_view name;
    SqlType type;
};

// What the DataManager needs of a record type without knowing it: its name and columns, the statement that
// creates its table, and how to load the whole table into a cache.
struct RecordType {
    std::string_view name;
    std::vector<FieldInfo> fields;
    std::string createSql;
    std::unique_ptr<TableCache> (*load)(SQLite::Database& db);
};

template <Record T>
RecordType MakeRecordType() {
    RecordType type{
        T::kTable, {}, CreateTableSql<T>(), [](SQLite::Database& db) -> std::unique_ptr<TableCache> {
            auto cache = std::make_unique<TypedTableCache<T>>();
            SQLite::Statement query(db, "SELECT * FROM " + QuoteName(T::kTable));
            cache->rows = ReadRows<T>(query);
            return cache;
        }};
    for (const Field<T>& field : T::Columns()) type.fields.push_back({field.name, field.type});
    return type;
}

// The record types of a namespace ("DictTypes", "MetricsTypes", "L10nTypes") in declaration order; empty for
// any other name.
std::vector<RecordType> GetTypesInNamespace(std::string_view nameSpace);

}  // namespace tarvik
