#pragma once

// The input of FolderScanFuzzer: a folder tree and its changes between scans, as a list of steps. Each step is a
// kind byte (taken modulo 6) followed by its operands:
//   0 folder  name          a folder (its parents made)
//   1 file    name, bytes   a file with those bytes (its parents made), replacing what was there
//   2 link    name, target  a symbolic link to another path of the tree (which may be missing, or an ancestor)
//   3 remove  name          the file, link or folder (with its content) removed
//   4 touch   name, byte    the modification time moved that many thousand seconds on
//   5 scan                  the folder scanned now (the input ends with a scan too)
// A name is a length byte and that many bytes, read as a path below the tree: empty segments, "." and ".." are
// dropped and a NUL becomes "_", so nothing leaves the tree. Bytes are a little-endian 16-bit length and that many
// bytes. An operand cut short by the input's end ends the list.

#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace Tyx::Fuzzing::ScanInput {

enum Kind : uint8_t
{
    kFolder,
    kFile,
    kLink,
    kRemove,
    kTouch,
    kScan,
    kKinds
};

constexpr size_t kMaxSegments = 8;
constexpr int kMaxScans = 4;

/// Reads the steps one by one.
class Reader
{
public:
    Reader (const uint8_t* data, size_t size) : data (data), size (size) {}

    bool atEnd () const { return position >= size; }
    std::optional<uint8_t> byte ()
    {
        if (position >= size)
            return std::nullopt;
        return data[position++];
    }
    /// A name as a path relative to the tree (see above); nullopt when the input ends first.
    std::optional<std::string> name ()
    {
        const auto length = byte ();
        if (!length || size - position < *length)
            return std::nullopt;
        const std::string raw (reinterpret_cast<const char*> (data + position), *length);
        position += *length;
        std::string path;
        size_t segments = 0;
        size_t start = 0;
        while (start <= raw.size () && segments < kMaxSegments)
        {
            const size_t end = std::min (raw.find ('/', start), raw.size ());
            std::string segment = raw.substr (start, end - start);
            for (char& c : segment)
                if (c == '\0')
                    c = '_';
            if (!segment.empty () && segment != "." && segment != "..")
            {
                path += (path.empty () ? "" : "/") + segment;
                segments++;
            }
            start = end + 1;
        }
        return path;
    }
    std::optional<std::string> bytes ()
    {
        const auto low = byte ();
        const auto high = byte ();
        if (!low || !high)
            return std::nullopt;
        const size_t length = std::min<size_t> (size_t (*low) | size_t (*high) << 8, size - position);
        std::string read (reinterpret_cast<const char*> (data + position), length);
        position += length;
        return read;
    }

private:
    const uint8_t* data;
    size_t size;
    size_t position = 0;
};

/// Writes steps in the same form (for the seeds).
class Writer
{
public:
    Writer& step (Kind kind)
    {
        out.push_back (kind);
        return *this;
    }
    Writer& name (const std::string& path)
    {
        out.push_back (uint8_t (path.size ()));
        out.insert (out.end (), path.begin (), path.end ());
        return *this;
    }
    Writer& bytes (const std::string& content)
    {
        out.push_back (uint8_t (content.size () & 0xff));
        out.push_back (uint8_t (content.size () >> 8 & 0xff));
        out.insert (out.end (), content.begin (), content.end ());
        return *this;
    }
    Writer& byte (uint8_t value)
    {
        out.push_back (value);
        return *this;
    }
    const std::vector<uint8_t>& result () const { return out; }

private:
    std::vector<uint8_t> out;
};

/// Applies one change to the tree below root; what fails is left as it is (the scan then sees what is there).
inline void apply (Kind kind, const std::string& root, const std::string& name, const std::string& operand)
{
    namespace fs = std::filesystem;
    std::error_code ignored;
    const fs::path path = fs::path (root) / name;
    if (name.empty () && kind != kFolder)
        return;
    switch (kind)
    {
        case kFolder:
            fs::create_directories (path, ignored);
            break;
        case kFile:
            fs::create_directories (path.parent_path (), ignored);
            fs::remove_all (path, ignored);
            std::ofstream (path, std::ios::binary) << operand;
            break;
        case kLink:
            fs::create_directories (path.parent_path (), ignored);
            fs::remove_all (path, ignored);
            fs::create_symlink (fs::path (root) / operand, path, ignored);
            break;
        case kRemove:
            fs::remove_all (path, ignored);
            break;
        case kTouch:
        {
            struct stat item {};
            if (::lstat (path.c_str (), &item) != 0)
                break;
            const long seconds = long (item.st_mtime) + long (uint8_t (operand.empty () ? 0 : operand[0])) * 1000 + 1000;
            const timeval times[2] = {{seconds, 0}, {seconds, 0}};
            ::lutimes (path.c_str (), times);
            break;
        }
        default:
            break;
    }
}

} // namespace Tyx::Fuzzing::ScanInput
