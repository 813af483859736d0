#include "engine/LateLibrary.h"

#include <dlfcn.h>

namespace engine {

LateLibrary::~LateLibrary() {
    // Kept loaded: code of the library may still run from handlers it installed (atexit, threads).
}

bool LateLibrary::Open() {
    if (tried_) return handle_ != nullptr;
    tried_ = true;
    handle_ = dlopen(soname_, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* why = dlerror();
        error_ = std::string("cannot load ") + soname_ + ": " + (why ? why : "unknown error");
    }
    return handle_ != nullptr;
}

void* LateLibrary::Symbol(const char* name) {
    if (!Open()) return nullptr;
    void* p = dlsym(handle_, name);
    if (!p) error_ = std::string(soname_) + " has no " + name;
    return p;
}

}  // namespace engine
