// Feeds file attribute databases to their readers, the first byte choosing which: even, the XML database (an
// archive with root "XmlFileAttributeDatabase"); odd, the SQL one (an SQLite file with the table "files"). The
// database is opened, the preset files the seeds name are looked up and their attribute lists walked, an entry
// is made and marked read, one found entry is dropped, and the database is flushed and closed (written). A
// database opens or is refused; nothing crashes, leaks or costs more than its size. An SQL database is mutated a
// row at a time (see SqliteMutation.h), an XML one as plain bytes.

#include "FuzzSupport.h"
#include "SqliteMutation.h"
#include "core/attributes/Attributes.h"
#include "core/url/Url.h"
#include "presets/attributes/FileAttributes.h"
#include "presets/attributes/SqlFileAttributeDatabase.h"
#include "presets/attributes/XmlFileAttributeDatabase.h"
#include "tyx/base/Variant.h"

namespace {

/// The files the seeds hold entries for (FuzzSeeds.cpp writes them), and one that no seed holds.
constexpr const char* kFiles[] = {"/fuzz/Presets/Pad.preset", "/fuzz/Presets/Veltaron/Reverb/Hall.preset",
                                  "/fuzz/Presets/(Unknown Vendor)/Empty.preset", "/fuzz/Presets/New.preset"};

Tyx::Url fileUrl (const char* path)
{
    Tyx::Url url;
    url.fromPOSIXPath (path, Tyx::IUrl::kFile);
    return url;
}

/// Every value of the list, nested attribute lists to a bounded depth, as text.
void walk (const Tyx::IAttributeList& list, int depth)
{
    for (Tyx::int32 i = 0; i < list.count () && depth < 8; i++)
    {
        Tyx::Variant value;
        Tyx::MutableCString id;
        (void) list.getIDAt (id, i);
        if (!list.getValueAt (value, i))
            continue;
        Tyx::String text;
        value.toString (text);
        if (auto* nested = Tyx::unknownCast<Tyx::Attributes> (value.getObject ()))
            walk (*nested, depth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    Tyx::Fuzzing::homeInScratch ();
    return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator (uint8_t* data, size_t size, size_t maxSize, unsigned int seed)
{
    if (size < 1 || maxSize < 2 || data[0] % 2 == 0)
        return LLVMFuzzerMutate (data, size, maxSize);
    return 1 + Tyx::Fuzzing::mutateSqlite (data + 1, size - 1, maxSize - 1, seed);
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace Tyx;
    if (size < 1)
        return 0;
    const bool sql = data[0] % 2 != 0;
    const char* name = sql ? "attributes.db" : "attributes.dbxml";
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        std::filesystem::remove (Fuzzing::scratchFolder () + "/" + name + suffix);
    const std::string path = Fuzzing::writeScratchFile (name, data + 1, size - 1);
    Url file;
    if (path.empty () || !file.fromPOSIXPath (path.c_str (), IUrl::kFile))
        return 0;

    AutoPtr<FileAttributeDatabase> database;
    if (sql)
        database = makeAuto<SqlFileAttributeDatabase> (file);
    else
        database = makeAuto<XmlFileAttributeDatabase> (file);
    if (!database->open ())
        return 0;
    FileAttributes* found = nullptr;
    for (const char* path : kFiles)
        if (FileAttributes* entry = database->lookup (fileUrl (path)))
        {
            walk (*entry, 0);
            found = entry;
        }
    if (FileAttributes* made = database->create (fileUrl ("/fuzz/Presets/Made.preset")))
    {
        made->setAttribute ("metaInfo", Variant (String ("made"), true), 0);
        database->setModified (made);
    }
    if (found)
        database->remove (found);
    database->flush (true);
    database->close ();
    return 0;
}
