/*
 * Builds the library's folder and file URLs below a system folder and copies the built-in factory
 * presets into them without writing over anything already there. makeLibraryPath gives the
 * relative path, and getLibraryFolder roots it in a system folder through makeFolderUrl.
 * makeTargetUrl places each BinInfo entry inside that folder. install writes a single entry.
 * installAll collects every missing entry, writes them all in one AtomicFile::createAll call and
 * reports the failures once.
 */
#include "controlpanel/app/library/FactoryPresets.h"

#include "controlpanel/app/library/BinInfo.h"
#include "controlpanel/app/shared/ConsoleLines.h"

#include "core/files/AtomicFile.h"
#include "core/url/LegalFileName.h"
#include "core/url/Url.h"
#include "tyx/strings/CString.h"
#include "tyx/system/IFileSystem.h"
#include "tyx/system/ISystem.h"
#include "tyx/system/SystemModule.h"

#include <deque>
#include <string>
#include <vector>

namespace Veltaron {

Tyx::String FactoryPresets::makeLibraryPath (const Tyx::String& modelText)
{
    Tyx::String path (kLibraryRoot);
    // The text comes from the device: as one legal name it can neither climb out nor reach into a sub-folder.
    if (!modelText.isEmpty ())
        path.append (Tyx::LegalFileName (modelText));
    return path;
}

namespace {

/// Appends each segment of a "/"-separated path (empty ones skipped); the last one gets the type.
void descendSegments (Tyx::IUrl& url, const Tyx::String& path, Tyx::int32 lastType)
{
    const Tyx::int32 length = path.length ();
    Tyx::int32 start = 0;
    while (start < length)
    {
        Tyx::int32 end = start;
        // end stops at the next '/' or at the end of the text.
        while (end < length && path[end] != '/')
            end++;
        Tyx::int32 next = end;
        // next skips a whole run of slashes, so "a//b/" yields only the segments "a" and "b".
        while (next < length && path[next] == '/')
            next++;
        if (end > start)
            url.descend (path.subString (start, end - start), next >= length ? lastType : Tyx::IUrl::kFolder);
        start = next;
    }
}

} // namespace

void FactoryPresets::makeFolderUrl (Tyx::IUrl& folder, const Tyx::IUrl& base, const Tyx::String& path)
{
    folder.assign (base);
    descendSegments (folder, path, Tyx::IUrl::kFolder);
}

bool FactoryPresets::getLibraryFolder (Tyx::IUrl& folder, Tyx::int32 systemFolder, const Tyx::String& libraryPath)
{
    Tyx::ISystem* system = ::GetSystem ();
    Tyx::Url base;
    if (!system || !system->getFolder (base, systemFolder))
        return false;
    makeFolderUrl (folder, base, libraryPath);
    return true;
}

void FactoryPresets::makeTargetUrl (Tyx::IUrl& target, const Tyx::IUrl& libraryFolder, const BinInfo& entry)
{
    Tyx::String name;
    name.appendCString (Tyx::Encoding::kUTF8, entry.getName ().c_str ());
    // "Factory/Kesh/VOX_Male1.xml" becomes "/Kesh/VOX_Male1.xml". The leading empty segment is
    // skipped by descendSegments.
    name.replace (Tyx::String ("Factory/"), Tyx::String ("/"));
    target.assign (libraryFolder);
    descendSegments (target, name, Tyx::IUrl::kFile);
}

FactoryPresets::Result FactoryPresets::install (const Tyx::IUrl& libraryFolder, const BinInfo& entry)
{
    Tyx::IFileSystem* fileSystem = ::GetFileSystem ();
    if (!fileSystem)
        return kFailed;
    Tyx::Url target;
    makeTargetUrl (target, libraryFolder, entry);
    if (fileSystem->exists (target))
        return kPresent;
    Tyx::Url folder (target);
    // The target's parent folder must exist before the file can be created in it.
    folder.ascend ();
    if (!fileSystem->makeFolder (folder))
        return kFailed;
    if (Tyx::AtomicFile::create (target, entry.getBytes (), entry.getLength ()))
        return kWritten;
    // kAlreadyExists here means another writer created the file between the exists check and the
    // write, so it counts as present.
    return fileSystem->getLastError () == Tyx::IFileSystem::kAlreadyExists ? kPresent : kFailed;
}

Tyx::int32 FactoryPresets::installAll (const Tyx::IUrl& libraryFolder)
{
    Tyx::IFileSystem* fileSystem = ::GetFileSystem ();
    if (!fileSystem)
        return 0;
    // Written together: two syncs per file kept the GUI thread waiting on the disk for the whole library.
    std::deque<Tyx::Url> targets;  // the new files point at their targets: a deque never moves them
    std::vector<Tyx::AtomicFile::NewFile> missing;
    Tyx::int32 failed = 0;
    std::string reason;
    // The first failure's reason: the one the file system just gave, or the code a batch result carries.
    const auto failedOne = [&] (Tyx::int32 code = Tyx::IFileSystem::kNoError) {
        // Every call counts one failure, but only the first call goes on to set reason.
        if (failed++ > 0)
            return;
        if (code == Tyx::IFileSystem::kNoError)
            return void (reason = lastFileErrorText ());
        Tyx::String text;
        fileSystem->getErrorText (text, code);
        reason = Tyx::MutableCString (text, Tyx::Encoding::kUTF8).str ();
    };
    BinInfo::forEach ([&] (const BinInfo& entry) {
        Tyx::Url& target = targets.emplace_back ();
        makeTargetUrl (target, libraryFolder, entry);
        // Files already in place get a target but no slot in missing, so they are neither written
        // nor counted.
        if (fileSystem->exists (target))
            return;
        Tyx::Url folder (target);
        folder.ascend ();
        if (!fileSystem->makeFolder (folder))
            return failedOne ();
        missing.push_back ({&target, entry.getBytes (), entry.getLength ()});
    });
    Tyx::int32 written = 0;
    const std::vector<Tyx::int32> results = Tyx::AtomicFile::createAll (missing);
    // Success adds to written. kAlreadyExists is left uncounted, and any other code counts as a
    // failure carrying its own text.
    for (Tyx::int32 result : results)
        if (result == Tyx::IFileSystem::kNoError)
            written++;
        else if (result != Tyx::IFileSystem::kAlreadyExists)
            failedOne (result);
    if (failed > 0)
        printNotWritten (std::to_string (failed) + (failed == 1 ? " factory preset" : " factory presets"), libraryFolder,
                         reason);
    return written;
}

} // namespace Veltaron
