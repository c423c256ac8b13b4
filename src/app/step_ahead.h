#pragma once
// The world's first frames, stepped on a thread of the game's own while the main thread opens the window
// (the graphics driver takes well over a hundred milliseconds for its renderer): the services are composed,
// the databases opened, and the first scene that a player sees is built and its first frame stepped and
// drawn into a list that is thrown away, so that its pictures and glyphs are in the atlas by the time the
// window shows that frame.

#include <condition_variable>
#include <mutex>

namespace engine {
class World;
}

namespace app {

class FirstSceneFrames;

// Set once, by the thread that opens the window; the stepping thread waits on it between frames.
class WindowReady {
  public:
    void Set();
    bool IsSet();
    // Waits until the flag is set or the time (seconds) is up; true when set.
    bool WaitFor(double seconds);

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool set_ = false;
};

// Steps the world frame by frame, at the device's refresh rate, until the first frame of the first scene a
// player sees has been stepped and drawn, or until the window is ready, whichever comes first. True in the
// first case: that frame is still to be shown, and the window's loop draws it before it steps another.
// Nothing is presented and no window is touched.
bool StepAhead(engine::World& world, const FirstSceneFrames& first, WindowReady& windowReady);

}  // namespace app
