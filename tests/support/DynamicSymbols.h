#pragma once

// The names a shared library of the build tree exports, as `nm -D --defined-only` lists them.

#include <cstdio>
#include <set>
#include <string>

namespace Tyx::Testing {

/// The defined dynamic symbols of lib/<library> in the build tree; empty when nm found nothing.
inline std::set<std::string> definedDynamicSymbols (const std::string& library)
{
    const std::string command = "nm -D --defined-only " TYX_BINARY_DIR "/lib/" + library;
    std::set<std::string> names;
    if (FILE* pipe = popen (command.c_str (), "r"))
    {
        char line[512];
        while (fgets (line, sizeof (line), pipe))
        {
            char type = 0;
            char name[400] = {};
            unsigned long long address = 0;
            if (sscanf (line, "%llx %c %399s", &address, &type, name) == 3)
                names.insert (name);
        }
        pclose (pipe);
    }
    return names;
}

} // namespace Tyx::Testing
