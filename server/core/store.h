#pragma once
// The server's SQLite database: opens or creates the file and its tables. Every query elsewhere binds
// its values; no text from a request is ever put into SQL.

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace server {

class Store {
  public:
    // ":memory:" gives a database that lives as long as the store. Creates the tables that are missing,
    // moves an older layout over, and throws std::runtime_error for a file of another shape.
    explicit Store(const std::string& path);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // The first connection, for whoever inspects the database outside a request.
    SQLite::Database& Db() { return *primary_; }

    // A connection held by one thread until the lease ends. A file gives each concurrent request a
    // connection of its own, so that reads run side by side; a database in memory has only one, which
    // the lease holds exclusively.
    class Lease {
      public:
        Lease(Lease&& other) noexcept
            : store_(other.store_), db_(std::exchange(other.db_, nullptr)), turn_(std::move(other.turn_)) {}
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Lease& operator=(Lease&&) = delete;
        ~Lease();
        SQLite::Database& Db() { return *db_; }

      private:
        friend class Store;
        Lease(Store& store, SQLite::Database* db, std::unique_lock<std::mutex> turn)
            : store_(store), db_(db), turn_(std::move(turn)) {}
        Store& store_;
        SQLite::Database* db_;
        std::unique_lock<std::mutex> turn_;
    };
    Lease Borrow();

    // A database in memory, whose one connection every lease shares.
    bool InMemory() const;

  private:
    std::unique_ptr<SQLite::Database> Open() const;
    void Return(SQLite::Database* db);
    void Checkpoint();

    std::string path_;
    std::unique_ptr<SQLite::Database> primary_;
    std::mutex memoryTurn_;
    std::mutex poolMutex_;
    std::vector<std::unique_ptr<SQLite::Database>> pool_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread checkpoints_;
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
