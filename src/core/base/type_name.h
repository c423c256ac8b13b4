#pragma once
// The short name of a C++ type ("PlayerEvent" for tarvik::PlayerEvent), for messages that name a class.

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

namespace tarvik {

inline std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Template arguments stay as they are; only the leading namespaces go.
    auto angle = name.find('<');
    auto colons = name.rfind("::", angle == std::string::npos ? std::string::npos : angle);
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

template <class T>
std::string TypeName() {
    return ShortTypeName(typeid(T));
}

}  // namespace tarvik
