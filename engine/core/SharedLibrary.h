#pragma once
// A shared library opened (dlopen) on first use instead of linked, so a run
// that never needs it never pays for loading it and the libraries it pulls in
// (kelvorin --help, a headless run without sound or text). Each user keeps a
// table of the functions it calls, typed from the library's own header:
//
//   struct Api { decltype(&Mix_OpenAudio) openAudio = nullptr; };
//   static SharedLibrary lib({"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"});
//   bool ok = lib.Open() && lib.Bind(api.openAudio, "Mix_OpenAudio");
//
// Open and Bind are not locked: bind the table once, inside a function-local
// static's initializer (which C++ runs once, whatever the threads).
//
// Where nothing can be opened (the browser), the libraries are linked in and
// the program hands their functions over once, before the first Open:
//
//   SharedLibrary::ProvideLinked({{"Mix_OpenAudio", reinterpret_cast<void*>(&Mix_OpenAudio)}});
//
// A library opens there when one of its functions was handed over; a function
// not handed over is missing, as a symbol missing from a library would be.
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace kel {

class SharedLibrary {
public:
    // The names are tried in order (the desktop's soname first, then another platform's).
    explicit SharedLibrary(std::initializer_list<const char*> names);
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // Opens the library once; false when none of the names opens (Error says why).
    bool Open();
    // Looks up one function; false (and Error names it) when it is not there.
    template <class F>
    bool Bind(F*& function, const char* symbol) {
        function = reinterpret_cast<F*>(Find(symbol));
        return function != nullptr;
    }
    const std::string& Error() const { return error_; }

    using LinkedFunction = std::pair<const char*, void*>;
    static void ProvideLinked(std::initializer_list<LinkedFunction> functions);

private:
    void* Find(const char* symbol);

    std::vector<std::string> names_;
#if !defined(__EMSCRIPTEN__)
    void* handle_ = nullptr;  // what dlopen gave (the browser opens nothing)
#endif
    bool tried_ = false;
    std::string error_;
};

}  // namespace kel
