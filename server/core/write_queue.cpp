/*
 * Run queues a job and blocks on its future, Serve takes waiting jobs off in arrival order, and
 * Commit runs them in one transaction before settling each future. The mutex guards only the queue
 * and the stop flag, so callers can queue more while a batch is being written. For a database in
 * memory there is no thread, and Run does the whole transaction on the caller's own thread.
 */
#include "server/core/write_queue.h"

#include <SQLiteCpp/Transaction.h>

namespace server {

namespace {

// Requests that share a commit at most; more wait for the next.
constexpr std::size_t kBatch = 64;

}  // namespace

WriteQueue::WriteQueue(Store& store) {
    if (store.InMemory()) return;
    lease_.emplace(store.Borrow());
    writer_ = std::thread([this] { Serve(); });
}

WriteQueue::~WriteQueue() {
    if (!writer_.joinable()) return;
    {
        // Set under the mutex so that the writer cannot miss it between testing its condition and
        // going to sleep. Serve still writes what is queued before it returns.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    writer_.join();
}

void WriteQueue::Run(SQLite::Database& callerDb, Job job) {
    if (!lease_) {
        SQLite::Transaction transaction(callerDb, SQLite::TransactionBehavior::IMMEDIATE);
        const AfterCommit after = job(callerDb);
        transaction.commit();
        for (const auto& apply : after) apply();
        return;
    }
    std::future<void> done;
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({std::move(job), {}});
        // Taken before the lock is released, because from then on the writer may move the entry
        // out of the queue.
        done = queue_.back().done.get_future();
    }
    wake_.notify_one();
    done.get();
}

void WriteQueue::Serve() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping, and nothing left to write
        std::vector<Queued> batch;
        while (!queue_.empty() && batch.size() < kBatch) {
            batch.push_back(std::move(queue_.front()));
            queue_.pop_front();
        }
        lock.unlock();
        Commit(batch);
        lock.lock();
    }
}

void WriteQueue::Commit(std::vector<Queued>& batch) {
    SQLite::Database& db = lease_->Db();
    std::vector<std::exception_ptr> failed(batch.size());
    std::vector<AfterCommit> after(batch.size());
    try {
        SQLite::Transaction transaction(db, SQLite::TransactionBehavior::IMMEDIATE);
        for (std::size_t i = 0; i < batch.size(); ++i) {
            db.exec("SAVEPOINT request");
            try {
                after[i] = batch[i].job(db);
                db.exec("RELEASE request");
            } catch (...) {
                failed[i] = std::current_exception();
                // ROLLBACK TO undoes the writes but leaves the savepoint open, so the RELEASE
                // after it is needed to close it.
                db.exec("ROLLBACK TO request");
                db.exec("RELEASE request");
            }
        }
        transaction.commit();
    } catch (...) {
        // The transaction itself failed: nothing of the batch was kept.
        for (auto& failure : failed)
            if (!failure) failure = std::current_exception();
    }
    // Settled only now because a job that ran well can still fail with the commit. If the second
    // of three jobs throws, the first and third are kept; if the commit fails, the second keeps
    // its own error and the others get the commit's.
    for (std::size_t i = 0; i < batch.size(); ++i) {
        if (failed[i]) {
            batch[i].done.set_exception(failed[i]);
            continue;
        }
        for (const auto& apply : after[i]) apply();
        batch[i].done.set_value();
    }
}

}  // namespace server
