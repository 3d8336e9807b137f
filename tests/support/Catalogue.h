#pragma once

// Translation catalogues for tests: a gettext source text compiled by msgfmt (the gettext package) into the
// layout the locale manager reads, "<resources>/locale/<language>/LC_MESSAGES/<name>.mo".

#include "support/OutsideTool.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace Tyx::Testing {

/// Writes the source beside the catalogue's place and compiles it there; true when msgfmt succeeded, else the
/// tool's output is in `output`.
inline bool compileCatalogue (const std::string& resources, const std::string& language, const std::string& name,
                              const std::string& source, std::string& output)
{
    const std::string folder = resources + "/locale/" + language + "/LC_MESSAGES";
    std::error_code error;
    std::filesystem::create_directories (folder, error);
    const std::string po = folder + "/" + name + ".po";
    std::ofstream (po, std::ios::binary) << source;
    return runCommand ("msgfmt -o '" + folder + "/" + name + ".mo' '" + po + "'", output) == 0;
}

} // namespace Tyx::Testing
