#pragma once

// The source tree and the build folder, found when a test runs, from where its executable lies: the nearest
// folder above it with a CMakeCache.txt is the build folder, and the cache names the source tree. Compiled into
// no command line, so the test objects are the same in every checkout and a compiler cache shares them.

#include <filesystem>
#include <fstream>
#include <string>

namespace Tyx::Testing {

namespace TreeFoldersDetail {

struct Folders
{
    std::string source;
    std::string build;
};

inline Folders find ()
{
    Folders folders;
    std::error_code error;
    std::filesystem::path folder = std::filesystem::canonical ("/proc/self/exe", error).parent_path ();
    for (; !error && !folder.empty () && folder != folder.root_path (); folder = folder.parent_path ())
    {
        std::ifstream cache (folder / "CMakeCache.txt");
        if (!cache)
            continue;
        folders.build = folder.string ();
        const std::string key = "CMAKE_HOME_DIRECTORY:INTERNAL=";
        for (std::string line; std::getline (cache, line);)
        {
            if (line.rfind (key, 0) == 0)
                folders.source = line.substr (key.size ());
        }
        break;
    }
    return folders;
}

inline const Folders& get ()
{
    static const Folders folders = find ();
    return folders;
}

} // namespace TreeFoldersDetail

/// The source tree (the folder of the top CMakeLists.txt); empty when the build folder cannot be found.
inline const std::string& sourceFolder ()
{
    return TreeFoldersDetail::get ().source;
}

/// The build folder (bin/, lib/, share/ below it); empty when it cannot be found.
inline const std::string& buildFolder ()
{
    return TreeFoldersDetail::get ().build;
}

} // namespace Tyx::Testing
