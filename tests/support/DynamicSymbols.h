#pragma once

// What a shared object of the build exports, for the tests that hold each module to its export list.

#include <cstdio>
#include <set>
#include <string>

namespace Tyx::Testing {

/// The names `nm -D --defined-only` lists for a shared object (empty when nm cannot read it).
inline std::set<std::string> definedDynamicSymbols (const std::string& path)
{
    std::string command = "nm -D --defined-only '" + path + "' 2>/dev/null";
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
