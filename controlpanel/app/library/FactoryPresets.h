#pragma once

#include "tyx/base/Types.h"
#include "tyx/strings/String.h"

namespace Tyx {
class IUrl;
} // namespace Tyx

namespace Veltaron {

class BinInfo;

/// Where a device model's library lies below a system folder, and how the factory presets built into the
/// program (BinInfo) get into it: each written whole or not at all, and never over a file that is there.
class FactoryPresets
{
public:
    /// The part of every library path that comes before the model's folder.
    static constexpr const char* kLibraryRoot = "/Veltaron/OrvantixYVM/Library/";

    /// kLibraryRoot followed by the model text that the device reports, made one legal folder name, so that a
    /// text such as "../x" or "a/b" cannot lead out of the library; an empty text leaves the library directly
    /// under kLibraryRoot.
    static Tyx::String makeLibraryPath (const Tyx::String& modelText);
    /// The folder URL of a path (segments separated by "/", empty ones skipped) below a base folder.
    static void makeFolderUrl (Tyx::IUrl& folder, const Tyx::IUrl& base, const Tyx::String& path);
    /// The library path in a system folder (Tyx::ISystem::kContentFolder, kDocumentsFolder); false when the system
    /// names no such folder.
    static bool getLibraryFolder (Tyx::IUrl& folder, Tyx::int32 systemFolder, const Tyx::String& libraryPath);
    /// Where an entry lands in a library folder: its name with every "Factory/" replaced by "/"
    /// ("Factory/Kesh/VOX_Male1.xml" in the library's "Kesh" folder).
    static void makeTargetUrl (Tyx::IUrl& target, const Tyx::IUrl& libraryFolder, const BinInfo& entry);

    enum Result
    {
        kWritten,       ///< the file was missing and is there now, whole
        kPresent,       ///< something was there already, or came there while writing: left as it is
        kFailed         ///< nothing could be written; nothing is left behind
    };

    /// Writes the entry's bytes unchanged to its target in the library folder when nothing is there (making the
    /// folders on the way).
    static Result install (const Tyx::IUrl& libraryFolder, const BinInfo& entry);
    /// install for every built-in file in list order; answers the number of files written.
    static Tyx::int32 installAll (const Tyx::IUrl& libraryFolder);
};

} // namespace Veltaron
