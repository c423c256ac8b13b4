#pragma once
// Short interface sounds by name ("round", "button-press"). They go through the sound service once it is in
// the registry, so its effects switch holds; before that, straight to the audio port.

#include <string>

namespace tarvik {

void PlayUiSound(const std::string& name);

}  // namespace tarvik
