#pragma once

// The temporary-folder fixture: a fresh folder under TMPDIR (see TempFolder) at which HOME, the XDG_* folders,
// TMPDIR and the resource folder point while a test runs, so nothing reaches the real home folder.

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace Tyx::Testing {

class FileTestFolder : public ::testing::Test
{
protected:
    void SetUp () override
    {
        ASSERT_TRUE (folder.isValid ()) << "no temporary folder under TMPDIR";
        root = folder.path ();
        for (const char* name : {"home", "config", "data", "cache", "state", "tmp", "res", "work"})
            std::filesystem::create_directory (root + "/" + name);
        setVariable ("HOME", root + "/home");
        setVariable ("XDG_CONFIG_HOME", root + "/config");
        setVariable ("XDG_DATA_HOME", root + "/data");
        setVariable ("XDG_CACHE_HOME", root + "/cache");
        setVariable ("XDG_STATE_HOME", root + "/state");
        setVariable ("TMPDIR", root + "/tmp");
        setVariable ("VELTARON_RESOURCE_FOLDER", root + "/res");
        setVariable ("XDG_DOCUMENTS_DIR", std::nullopt);
        setVariable ("XDG_DESKTOP_DIR", std::nullopt);
    }

    void TearDown () override
    {
        for (auto& [name, value] : saved)
        {
            if (value)
                setenv (name.c_str (), value->c_str (), 1);
            else
                unsetenv (name.c_str ());
        }
        folder.remove ();
    }

    /// Sets (or with nullopt removes) an environment variable until the test ends.
    void setVariable (const std::string& name, const std::optional<std::string>& value)
    {
        if (!saved.count (name))
        {
            const char* old = std::getenv (name.c_str ());
            saved[name] = old ? std::optional<std::string> (old) : std::nullopt;
        }
        if (value)
            setenv (name.c_str (), value->c_str (), 1);
        else
            unsetenv (name.c_str ());
    }

    /// A path inside the work folder of the tree.
    std::string work (const std::string& relative) const { return root + "/work/" + relative; }

    static void writeFile (const std::string& path, const std::string& content)
    {
        std::ofstream out (path, std::ios::binary);
        out << content;
    }

    static std::string readFile (const std::string& path) { return TempFolder::readFile (path); }

    static bool present (const std::string& path)
    {
        struct stat item {};
        return lstat (path.c_str (), &item) == 0;
    }

    /// Names in a folder, sorted, as one text ("a b c").
    static std::string listing (const std::string& folder)
    {
        std::map<std::string, int> names;
        std::error_code error;
        for (auto& entry : std::filesystem::directory_iterator (folder, error))
            names[entry.path ().filename ().string ()] = 1;
        std::string text;
        for (auto& [name, _] : names)
            text += (text.empty () ? "" : " ") + name;
        return text;
    }

    std::string root;       ///< the folder's path

private:
    TempFolder folder {"tyx-files"};
    std::map<std::string, std::optional<std::string>> saved;
};

} // namespace Tyx::Testing
