#pragma once

#include "tyx/base/Types.h"

#include <functional>
#include <memory>
#include <string>

namespace Veltaron {

/// One file built into the program (the factory presets): its name, a relative path such as
/// "Factory/Kesh/ALL_RESET.xml", and its bytes exactly as they are to be written. The entries form one
/// process-wide list in registration order, made on first use with every built-in file (registerAll) and
/// released by releaseAll; the next use makes it again.
class BinInfo
{
public:
    static constexpr size_t kMaxNameLength = 255;

    virtual ~BinInfo ();                                    ///< frees the copy of the bytes

    const std::string& getName () const { return name; }
    const Tyx::uint8* getBytes () const { return bytes.get (); }
    Tyx::int64 getLength () const { return length; }
    const BinInfo* getNext () const { return next; }

    /// The first entry of the process-wide list, made with the built-in files when there is none; null only
    /// when no file is built in.
    static const BinInfo* instance ();
    /// Copies the name and the bytes into a new entry at the end of the list; false for an empty name, one of
    /// more than kMaxNameLength characters, or a negative length.
    static bool add (const std::string& name, const void* bytes, Tyx::int64 length);
    /// Adds the built-in files in their order.
    static void registerAll ();
    /// Calls the function with every entry in list order; answers the number of entries, 0 without a function.
    static Tyx::int32 forEach (const std::function<void (const BinInfo& entry)>& function);
    /// Deletes every entry and the list itself.
    static void releaseAll ();

private:
    BinInfo (const std::string& name, const void* bytes, Tyx::int64 length);

    std::string name;
    std::unique_ptr<Tyx::uint8[]> bytes;
    Tyx::int64 length = 0;
    BinInfo* next = nullptr;
};

/// A file as the build embeds it (FactoryFiles.cpp, written from the factory folder's list).
struct EmbeddedFile
{
    const char* name;
    const unsigned char* bytes;
    Tyx::int64 length;
};

/// The embedded factory files in their order, and their number.
extern const EmbeddedFile kFactoryFiles[];
extern const Tyx::int32 kFactoryFileCount;

} // namespace Veltaron
