#pragma once

// A data store on a temporary file with the preset classes registered, and the files of a temporary tree.

#include "presets/datastore/DataStore.h"
#include "presets/store/PresetStore.h"
#include "support/FileTestFolder.h"

#include <sys/time.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace Tyx::Testing {

class PresetStoreFixture : public FileTestFolder
{
protected:
    AutoPtr<DataStore> dataStore;

    void SetUp () override
    {
        FileTestFolder::SetUp ();
        SetUpStoreAgain ();
    }

    /// A new data store on the same file (after the test changed it from outside).
    void SetUpStoreAgain ()
    {
        Url location;
        location.fromPOSIXPath ((root + "/work/presets.db").c_str (), IUrl::kFile);
        dataStore = makeAuto<DataStore> (location);
        PresetStore::registerClasses (*dataStore);
    }

    void TearDown () override
    {
        dataStore = nullptr;
        FileTestFolder::TearDown ();
    }

    /// Writes a file below the tree (folders made) and answers its url.
    Url makeFile (const std::string& relative, const std::string& bytes = "preset")
    {
        const std::string path = root + "/work/tree/" + relative;
        std::filesystem::create_directories (std::filesystem::path (path).parent_path ());
        std::ofstream (path, std::ios::binary) << bytes;
        return fileUrl (relative);
    }

    Url fileUrl (const std::string& relative, int32 type = IUrl::kFile) const
    {
        Url url;
        url.fromPOSIXPath ((root + "/work/tree/" + relative).c_str (), type);
        return url;
    }

    /// Sets a file's modification time to a whole number of seconds since 1970.
    void setModified (const std::string& relative, long seconds) const
    {
        const timeval times[2] = {{seconds, 0}, {seconds, 0}};
        utimes ((root + "/work/tree/" + relative).c_str (), times);
    }

    static std::string ascii (const String& text)
    {
        char buffer[512] = {};
        text.toASCII (buffer, sizeof (buffer));
        return buffer;
    }
};

} // namespace Tyx::Testing
