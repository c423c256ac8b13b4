#pragma once
// The server's SQLite database: opens or creates the file and its tables. Every query elsewhere binds
// its values; no text from a request is ever put into SQL.

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <cstdint>
#include <string>

namespace server {

class Store {
  public:
    // ":memory:" gives a database that lives as long as the store.
    explicit Store(const std::string& path);

    SQLite::Database& Db() { return db_; }

  private:
    SQLite::Database db_;
};

// Binds the arguments to the statement's parameters 1, 2, ... in order.
template <class... Args>
void BindAll(SQLite::Statement& query, const Args&... args) {
    int index = 1;
    (query.bind(index++, args), ...);
}

// Runs a statement that returns no rows.
template <class... Args>
void Exec(SQLite::Database& db, const char* sql, const Args&... args) {
    SQLite::Statement query(db, sql);
    BindAll(query, args...);
    query.exec();
}

// The first column of the first row as an integer, or `fallback` when there is no row or it is null.
template <class... Args>
std::int64_t QueryInt(SQLite::Database& db, const char* sql, const Args&... args) {
    SQLite::Statement query(db, sql);
    BindAll(query, args...);
    if (!query.executeStep() || query.getColumn(0).isNull()) return 0;
    return query.getColumn(0).getInt64();
}

}  // namespace server
