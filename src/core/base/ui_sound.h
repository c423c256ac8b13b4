#pragma once
// Short interface sounds by name ("round", "button-press"). They go through the registry's sound service, so
// that its effects switch holds; where the registry has no sound service (tests of single pieces) they are
// silent.

#include <string>

namespace tarvik {

void PlayUiSound(const std::string& name);

}  // namespace tarvik
