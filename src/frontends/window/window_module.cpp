// The window front end lives in a module of its own (veltor-window.so beside the binary), with
// SDL2 and everything SDL2 needs, and is loaded only when a window is wanted: a run without a
// window never maps those libraries.
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "frontends/front_end_choice.h"

namespace {

using DisplayAvailable = bool (*)();
using MakeFrontEnd = FrontEnd* (*)(const Adapter*, const FrontEndSettings*, std::string*);

struct WindowModule {
  DisplayAvailable displayAvailable = nullptr;
  MakeFrontEnd makeFrontEnd = nullptr;
  std::string error;
};

std::string ModulePath() {
  char executable[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", executable, sizeof executable - 1);
  if (length <= 0) return "veltor-window.so";
  const std::string path(executable, static_cast<std::size_t>(length));
  return path.substr(0, path.find_last_of('/') + 1) + "veltor-window.so";
}

const WindowModule& LoadedModule() {
  static const WindowModule module = [] {
    WindowModule loaded;
    void* handle = dlopen(ModulePath().c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      const char* reason = dlerror();
      loaded.error = reason != nullptr ? reason : "the window module cannot be loaded";
      return loaded;
    }
    loaded.displayAvailable =
        reinterpret_cast<DisplayAvailable>(dlsym(handle, "VeltorWindowDisplayAvailable"));
    loaded.makeFrontEnd = reinterpret_cast<MakeFrontEnd>(dlsym(handle, "VeltorMakeWindowFrontEnd"));
    if (loaded.displayAvailable == nullptr || loaded.makeFrontEnd == nullptr) {
      loaded.error = "the window module lacks its entry points";
    }
    return loaded;
  }();
  return module;
}

}  // namespace

bool WindowDisplayAvailable() {
  const WindowModule& module = LoadedModule();
  return module.error.empty() && module.displayAvailable();
}

std::unique_ptr<FrontEnd> MakeWindowFrontEnd(const Adapter& adapter,
                                             const FrontEndSettings& settings, std::string& error) {
  const WindowModule& module = LoadedModule();
  if (!module.error.empty()) {
    error = "cannot open a window: " + module.error;
    return nullptr;
  }
  return std::unique_ptr<FrontEnd>(module.makeFrontEnd(&adapter, &settings, &error));
}
