#pragma once

#include <string>
#include <string_view>

namespace orvane {

// Where the program's optional modules are installed, below the prefix the program is in.
inline constexpr std::string_view kModuleFolder = "lib/orvane-display/modules";

// A part of the program kept in a shared module of its own, so that what it links costs nothing
// until it is switched on. Looked for beside the program (a build tree), then in kModuleFolder
// below the program's prefix (/usr/bin/.. on the panel). The module stays loaded for the rest
// of the run. Null with one line in `error` when it cannot be loaded or lacks `symbol`.
void* module_symbol(std::string_view module_file, const char* symbol, std::string* error);

}  // namespace orvane
