// The window front end lives in a module of its own, with SDL2 and everything SDL2 needs, and is
// loaded only when a window is wanted: a run without a window never maps those libraries. The
// module is found from the binary's own file: installed, in the program's private library folder
// (VELTOR_WINDOW_MODULE_DIR, relative to the binary's folder); in the build tree, beside it.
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

constexpr const char* kModuleName = "veltor-window.so";

// The module's file, or empty when the binary's own file cannot be found.
std::string ModulePath() {
  char executable[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", executable, sizeof executable - 1);
  if (length <= 0) return {};
  const std::string path(executable, static_cast<std::size_t>(length));
  const std::string folder = path.substr(0, path.find_last_of('/') + 1);
  const std::string installed = folder + VELTOR_WINDOW_MODULE_DIR + "/" + kModuleName;
  const std::string built = folder + kModuleName;
  if (access(installed.c_str(), F_OK) != 0 && access(built.c_str(), F_OK) == 0) return built;
  return installed;
}

const WindowModule& LoadedModule() {
  static const WindowModule module = [] {
    WindowModule loaded;
    const std::string path = ModulePath();
    if (path.empty()) {
      loaded.error = "the window module cannot be found: the program's own file is unknown";
      return loaded;
    }
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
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
