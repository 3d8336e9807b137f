#pragma once

// What the fuzz targets of the program and its modules share: the GUI module started as the program starts it,
// and files in a temporary folder of the process that inputs are written to (the readers take files by URL).

#include <dlfcn.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace Tyx::Fuzzing {

/// Calls the GUI module's TyxModuleMain with the reason (1 start, 2 end); its answer, or 0 when it is missing.
inline int callGuiModuleMain (int reason)
{
    // RTLD_NOLOAD: the module is linked in; this only finds its own entry (the system module has one too).
    void* library = dlopen ("libtyxgui.so", RTLD_NOW | RTLD_NOLOAD);
    if (!library)
        return 0;
    auto entry = reinterpret_cast<int (*) (void*, int)> (dlsym (library, "TyxModuleMain"));
    const int result = entry ? entry (library, reason) : 0;
    dlclose (library);
    return result;
}

/// A folder of this process below $TMPDIR (else /tmp), removed when the process ends.
inline const std::string& scratchFolder ()
{
    // Never destroyed: the removal at the process's end still needs the name.
    static const std::string* folder = [] {
        const char* base = std::getenv ("TMPDIR");
        std::string pattern = std::string (base && *base ? base : "/tmp") + "/tyx-fuzz-XXXXXX";
        const char* made = mkdtemp (pattern.data ());
        auto* path = new std::string (made ? made : "");
        if (!path->empty ())
            std::atexit ([] { std::error_code ignored; std::filesystem::remove_all (scratchFolder (), ignored); });
        return path;
    }();
    return *folder;
}

/// Points the home folder and the XDG folders into the scratch folder, so that no reader or writer a target reaches
/// (settings, the system folders, the data store's default place) touches the user's own files.
inline void homeInScratch ()
{
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
    {
        const std::filesystem::path folder = std::filesystem::path (scratchFolder ()) / "home" / name;
        std::error_code ignored;
        std::filesystem::create_directories (folder, ignored);
        setenv (name, folder.c_str (), 1);
    }
    for (const char* name : {"XDG_DOCUMENTS_DIR", "XDG_DESKTOP_DIR"})
        unsetenv (name);
}

/// Writes the bytes to the file below the scratch folder (its folders made); its path, empty on failure.
inline std::string writeScratchFile (const std::string& relative, const uint8_t* data, size_t size)
{
    if (scratchFolder ().empty ())
        return {};
    const std::filesystem::path path = std::filesystem::path (scratchFolder ()) / relative;
    std::error_code error;
    std::filesystem::create_directories (path.parent_path (), error);
    std::ofstream file (path, std::ios::binary | std::ios::trunc);
    file.write (reinterpret_cast<const char*> (data), static_cast<std::streamsize> (size));
    return file ? path.string () : std::string ();
}

} // namespace Tyx::Fuzzing
