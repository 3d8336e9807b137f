#pragma once

// A mutation that knows zip packages: the input is read as a zip, one item is changed (its bytes through
// libFuzzer's own mutation, or its name, its compression, or it is dropped or doubled) and the package is written
// anew, so that the readers of the items behind a well-formed container get the mutations and not only the
// container's parser. Some inputs, and every one that is not a zip, take libFuzzer's plain mutation, which keeps
// the container's own reader under test.

#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

extern "C" size_t LLVMFuzzerMutate (uint8_t* data, size_t size, size_t maxSize);

namespace Tyx::Fuzzing {

struct ZipItem
{
    std::string name;
    std::vector<uint8_t> bytes;
    bool deflated = true;
};

/// The items of a zip in memory, at most maxItems of at most maxBytes each; false when it is no such zip.
inline bool readZip (std::vector<ZipItem>& items, const uint8_t* data, size_t size, size_t maxItems, size_t maxBytes)
{
    zip_error_t error;
    zip_error_init (&error);
    zip_source_t* source = zip_source_buffer_create (data, size, 0, &error);
    if (!source)
        return false;
    zip_t* archive = zip_open_from_source (source, ZIP_RDONLY, &error);
    if (!archive)
    {
        zip_source_free (source);
        return false;
    }
    bool whole = true;
    const zip_int64_t count = zip_get_num_entries (archive, 0);
    for (zip_int64_t i = 0; whole && i < count; i++)
    {
        zip_stat_t stat;
        zip_stat_init (&stat);
        whole = i < zip_int64_t (maxItems) && zip_stat_index (archive, zip_uint64_t (i), 0, &stat) == 0 &&
                (stat.valid & ZIP_STAT_SIZE) && stat.size <= maxBytes && stat.name;
        if (!whole)
            break;
        ZipItem item {stat.name, std::vector<uint8_t> (size_t (stat.size)), stat.comp_method != ZIP_CM_STORE};
        zip_file_t* file = zip_fopen_index (archive, zip_uint64_t (i), 0);
        whole = file && zip_fread (file, item.bytes.data (), stat.size) == zip_int64_t (stat.size);
        if (file)
            zip_fclose (file);
        items.push_back (std::move (item));
    }
    zip_discard (archive);
    return whole && !items.empty ();
}

/// The items written as a zip in memory; empty when libzip refuses them.
inline std::vector<uint8_t> writeZip (const std::vector<ZipItem>& items)
{
    std::vector<uint8_t> written;
    zip_error_t error;
    zip_error_init (&error);
    zip_source_t* target = zip_source_buffer_create (nullptr, 0, 0, &error);
    if (!target)
        return written;
    zip_t* archive = zip_open_from_source (target, ZIP_TRUNCATE, &error);
    if (!archive)
    {
        zip_source_free (target);
        return written;
    }
    zip_source_keep (target);     // closing the archive lets go of the source: the written bytes are read after
    bool added = true;
    for (const ZipItem& item : items)
    {
        if (!added)
            break;
        zip_source_t* bytes = zip_source_buffer (archive, item.bytes.data (), item.bytes.size (), 0);
        const zip_int64_t index = bytes ? zip_file_add (archive, item.name.c_str (), bytes, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0 && bytes)
            zip_source_free (bytes);
        added = index >= 0 && zip_set_file_compression (archive, zip_uint64_t (index), item.deflated ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0) == 0;
    }
    if (!added || zip_close (archive) != 0)
        zip_discard (archive);
    else if (zip_source_open (target) == 0)
    {
        zip_source_seek (target, 0, SEEK_END);
        const zip_int64_t size = zip_source_tell (target);
        zip_source_seek (target, 0, SEEK_SET);
        if (size > 0)
        {
            written.resize (size_t (size));
            if (zip_source_read (target, written.data (), zip_uint64_t (size)) != size)
                written.clear ();
        }
        zip_source_close (target);
    }
    zip_source_free (target);
    return written;
}

/// libFuzzer's custom mutation for an input that is a zip package (see above).
inline size_t mutateZip (uint8_t* data, size_t size, size_t maxSize, unsigned int seed)
{
    std::minstd_rand random (seed);
    std::vector<ZipItem> items;
    if (random () % 8 == 0 || !readZip (items, data, size, 16, maxSize))
        return LLVMFuzzerMutate (data, size, maxSize);

    ZipItem& item = items[random () % items.size ()];
    switch (random () % 16)
    {
        case 0:     // a name of its own: another item's, a path, an odd byte
        {
            item.name.resize (item.name.size () + 16);
            item.name.resize (LLVMFuzzerMutate (reinterpret_cast<uint8_t*> (item.name.data ()), item.name.size () - 16, item.name.size ()));
            item.name = item.name.c_str ();
            if (item.name.empty ())
                item.name = "x";
            break;
        }
        case 1:
            item.deflated = !item.deflated;
            break;
        case 2:
            if (items.size () > 1)
                items.erase (items.begin () + std::ptrdiff_t (&item - items.data ()));
            break;
        case 3:
        {
            ZipItem copy = item;
            copy.name += "~";
            items.push_back (std::move (copy));
            break;
        }
        default:
        {
            const size_t before = item.bytes.size ();
            item.bytes.resize (before + 64 + before / 4);
            item.bytes.resize (LLVMFuzzerMutate (item.bytes.data (), before, item.bytes.size ()));
            break;
        }
    }
    const std::vector<uint8_t> written = writeZip (items);
    if (written.empty () || written.size () > maxSize)
        return LLVMFuzzerMutate (data, size, maxSize);
    std::memcpy (data, written.data (), written.size ());
    return written.size ();
}

} // namespace Tyx::Fuzzing
