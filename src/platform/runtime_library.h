#pragma once
// A shared library opened when it is first needed rather than when the game starts, so that the first
// screen comes sooner. It stays loaded for the rest of the run: the libraries under it may leave exit
// handlers behind.

#include <dlfcn.h>

#include <string>
#include <type_traits>

namespace platform {

class RuntimeLibrary {
  public:
    // Opens the file; `Opened` is false, and `Error` tells the loader's reason, when it cannot.
    explicit RuntimeLibrary(const char* file) : handle_(dlopen(file, RTLD_NOW | RTLD_LOCAL)) {
        if (!handle_) error_ = dlerror();
    }
    bool Opened() const { return handle_ != nullptr; }
    const std::string& Error() const { return error_; }

    // Points `function` at the library's function of that name; `Complete` turns false when one is missing.
    template <class Function>
    void Bind(Function& function, const char* name) {
        function = handle_ ? reinterpret_cast<Function>(dlsym(handle_, name)) : nullptr;
        complete_ = complete_ && function != nullptr;
    }
    bool Complete() const { return handle_ && complete_; }

  private:
    void* handle_;
    std::string error_;
    bool complete_ = true;
};

}  // namespace platform
