#pragma once

// A fresh folder for one test: made under TMPDIR (else /tmp) with a unique name, removed with everything in it
// at the end of its scope, read-only folders included.

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace Tyx::Testing {

class TempFolder
{
public:
    /// Makes the folder; `tag` goes into its name, so a leftover folder tells which tests made it.
    explicit TempFolder (const char* tag = "tyx-test")
    {
        const char* base = std::getenv ("TMPDIR");
        std::string pattern = std::string (base && *base ? base : "/tmp") + "/" + tag + "-XXXXXX";
        if (mkdtemp (pattern.data ()))
            folder = pattern;
    }
    ~TempFolder () { remove (); }
    TempFolder (const TempFolder&) = delete;
    TempFolder& operator= (const TempFolder&) = delete;

    bool isValid () const { return !folder.empty (); }              ///< false when no folder could be made
    const std::string& path () const { return folder; }             ///< the folder's absolute path, or empty
    std::string path (const std::string& relative) const { return folder + "/" + relative; }   ///< a path inside

    /// Writes the bytes to a file of the folder and answers its path.
    std::string write (const std::string& name, const std::string& bytes) const
    {
        const std::string file = path (name);
        std::ofstream (file, std::ios::binary) << bytes;
        return file;
    }

    /// Removes the folder now (also called at the end of the scope).
    void remove ()
    {
        if (folder.empty ())
            return;
        // Folders a test made read-only must be writable again to be emptied.
        std::error_code error;
        for (auto& entry : std::filesystem::recursive_directory_iterator (folder, error))
            if (entry.is_directory (error) && !entry.is_symlink (error))
                chmod (entry.path ().c_str (), 0700);
        chmod (folder.c_str (), 0700);
        std::filesystem::remove_all (folder, error);
        folder.clear ();
    }

    /// The whole content of a file, or empty when it does not open.
    static std::string readFile (const std::string& file)
    {
        std::ifstream in (file, std::ios::binary);
        std::stringstream content;
        content << in.rdbuf ();
        return content.str ();
    }

private:
    std::string folder;
};

} // namespace Tyx::Testing
