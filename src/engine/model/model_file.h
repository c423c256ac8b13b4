#pragma once
// Reads a model from its JSON description: colours by name, a tree of parts (a part with "mirror" comes
// as a left and right pair), named cameras, and states made of tracks. Mistakes in a file are errors
// that name the file and the place, never a silently odd model.

#include <stdexcept>
#include <string>

#include "engine/model/model.h"

namespace engine::model {

struct ModelFileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// `origin` names the text in errors (a file name).
Model ParseModel(const std::string& json, const std::string& origin);
Model LoadModel(const std::string& path);

}  // namespace engine::model
