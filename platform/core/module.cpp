/*
 * Finds an optional module on disk, loads it and returns the address of one symbol in it. The
 * folder of the running executable decides where to look, so the working directory plays no part.
 * The first place that loads wins, and each failure ends in a single message.
 */
#include "platform/core/module.h"

#include <dlfcn.h>

#include <filesystem>
#include <mutex>
#include <system_error>

namespace orvane {

void* module_symbol(std::string_view module_file, const char* symbol, std::string* error) {
    // dlerror() is one buffer per thread, but two threads loading at once must not interleave.
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    auto fail = [&](const std::string& message) -> void* {
        if (error) *error = message;
        return nullptr;
    };
    std::error_code ec;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return fail("cannot find the program's own file: " + ec.message());
    const std::filesystem::path folder = program.parent_path();
    // For a program in /usr/bin the second place is /usr/lib/orvane-display/modules.
    const std::filesystem::path places[] = {
        folder / module_file,
        folder.parent_path() / kModuleFolder / module_file,
    };
    void* module = nullptr;
    std::string why;
    for (const auto& place : places) {
        if (!std::filesystem::exists(place, ec)) continue;
        // Local symbols: the module brings its libraries, it does not lend them to others.
        module = ::dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module) break;
        const char* text = ::dlerror();
        // A file that exists but does not load leaves its reason here, so the "not found" text
        // below is used only when neither place gave one.
        why = text ? text : place.string();
    }
    if (!module) {
        if (why.empty()) {
            why = "not found in " + places[0].parent_path().string() + " or " +
                  places[1].parent_path().string();
        }
        return fail("cannot load " + std::string(module_file) + ": " + why);
    }
    ::dlerror();
    void* found = ::dlsym(module, symbol);
    if (!found) {
        return fail("cannot load " + std::string(module_file) + ": it has no " + symbol);
    }
    // The handle is not closed, which keeps this address valid.
    return found;
}

}  // namespace orvane
