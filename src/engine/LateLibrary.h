#pragma once
// A shared library opened when first needed rather than when the program starts. The sound mixer
// and the web client each bring dozens of libraries of their own (decoders, TLS, Kerberos …), whose
// loading and set-up were a third of the time to the first frame; most runs need them later or never.
#include <string>

namespace engine {

class LateLibrary {
public:
    // `soname`: the library's ABI name, as the dynamic loader finds it ("libcurl.so.4").
    explicit LateLibrary(const char* soname) : soname_(soname) {}
    ~LateLibrary();
    LateLibrary(const LateLibrary&) = delete;
    LateLibrary& operator=(const LateLibrary&) = delete;

    // Opens the library once; false (and why in error()) when it cannot be loaded.
    bool Open();
    // Points `fn` at the library's function `name`; false when the library or the name is missing.
    template <class F>
    bool Bind(F*& fn, const char* name) {
        fn = reinterpret_cast<F*>(Symbol(name));
        return fn != nullptr;
    }
    const std::string& error() const { return error_; }
    // A table of the library's functions (a struct with `bool Bind(LateLibrary&)`), bound at the
    // first call; null when the library or one of them is missing (error() says why).
    template <class Table>
    const Table* Functions() {
        static Table table;
        static const bool bound = table.Bind(*this);
        return bound ? &table : nullptr;
    }

private:
    void* Symbol(const char* name);

    const char* soname_;
    void* handle_ = nullptr;
    bool tried_ = false;
    std::string error_;
};

}  // namespace engine
