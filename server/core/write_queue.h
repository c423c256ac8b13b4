#pragma once
// Makes the API's writes one after another on a connection of their own, several in one transaction:
// each request's writes sit in a savepoint of their own, so a request refused halfway undoes only its
// part, and the requests that came together share one commit. Waiting requests hold no lock; a
// database in memory, which has only the one connection, writes at once on the caller's lease.

#include <SQLiteCpp/Database.h>

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "server/core/store.h"

namespace server {

class WriteQueue {
  public:
    // What to do in memory once the write has committed, in the order of the commits.
    using AfterCommit = std::vector<std::function<void()>>;
    // Runs a request's writes on the connection given; throws to have them undone.
    using Job = std::function<AfterCommit(SQLite::Database&)>;

    explicit WriteQueue(Store& store);
    ~WriteQueue();
    WriteQueue(const WriteQueue&) = delete;
    WriteQueue& operator=(const WriteQueue&) = delete;

    // Returns once the job's writes have committed; rethrows what the job threw, its writes undone.
    // `callerDb` is the connection of the caller's lease, used only for a database in memory.
    void Run(SQLite::Database& callerDb, Job job);

  private:
    struct Queued {
        Job job;
        std::promise<void> done;
    };
    void Serve();
    void Commit(std::vector<Queued>& batch);

    std::optional<Store::Lease> lease_;  // the writer's own connection, for a file
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Queued> queue_;
    bool stopping_ = false;
    std::thread writer_;
};

}  // namespace server
