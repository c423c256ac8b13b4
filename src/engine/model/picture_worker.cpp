/*
 * Passes one job at a time to a thread that starts with the first job, and passes its picture
 * back. Start fills the job slot under the mutex, Run empties it and draws with the mutex
 * released, and Collect sleeps until the result slot is filled. Both directions share one
 * condition variable, so each waiter checks its own predicate. Calls must alternate: Start, then
 * Collect; either one out of turn throws.
 */
#include "engine/model/picture_worker.h"

#include <stdexcept>

namespace engine::model {

PictureWorker::~PictureWorker() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void PictureWorker::Start(Job job) {
    if (busy_) throw std::logic_error("PictureWorker: a picture is still being drawn");
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    {
        std::lock_guard lock(mutex_);
        job_ = std::move(job);
        done_.reset();
    }
    busy_ = true;
    wake_.notify_all();
}

Picture PictureWorker::Collect() {
    if (!busy_) throw std::logic_error("PictureWorker: no picture was asked for");
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [this] { return done_.has_value(); });
    Picture picture = std::move(*done_);
    done_.reset();
    busy_ = false;
    return picture;
}

void PictureWorker::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || job_.has_value(); });
        // The job is tested before the stop flag, so one already handed over is still drawn before
        // the thread ends.
        if (job_) {
            Job job = std::move(*job_);
            job_.reset();
            lock.unlock();
            // A job that throws still hands back a picture (an empty one), so Collect never waits for ever.
            Picture picture;
            try {
                picture = job();
            } catch (...) {
                picture = {};
            }
            lock.lock();
            done_ = std::move(picture);
            wake_.notify_all();
        } else if (stop_) {
            return;
        }
    }
}

}  // namespace engine::model
