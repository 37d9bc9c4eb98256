#pragma once
// Lowers the calling thread's scheduling priority (a higher nice value), for work that runs
// ahead of need and should yield to the frame and the audio device's own thread.
namespace lv::platform {

// False when the system refuses; the thread then runs at its old priority.
bool lower_this_thread_priority(int nice_steps);

}  // namespace lv::platform
