#pragma once
// Draws model pictures on a thread of its own, one at a time, so that the frame which asks for a picture
// goes on at once and takes it a frame or more later. Collecting waits for a picture not yet finished, so
// a caller that steps faster than real time still gets every picture it asked for, in order.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/model/raster.h"

namespace engine::model {

class PictureWorker {
  public:
    using Job = std::function<Picture()>;

    PictureWorker() = default;
    PictureWorker(const PictureWorker&) = delete;
    PictureWorker& operator=(const PictureWorker&) = delete;
    // Waits for a picture being drawn, then stops the thread.
    ~PictureWorker();

    // A job was started and its picture not yet collected.
    bool Busy() const { return busy_; }
    // Starts drawing; the worker must not be busy. The job must touch nothing the caller changes meanwhile.
    void Start(Job job);
    // The picture of the job started last, waiting for it when it is still being drawn.
    Picture Collect();

  private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<Job> job_;
    std::optional<Picture> done_;
    bool stop_ = false;
    bool busy_ = false;  // only the caller's thread reads and writes it
    std::thread thread_;
};

}  // namespace engine::model
