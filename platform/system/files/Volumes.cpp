/*
 * Reads the kernel's mount table to list mount points and to describe the volume that holds a
 * path. listVolumes walks /proc/self/mountinfo, leaves out pseudo file systems and everything
 * mounted below them, and keeps existing folders in table order with "/" always present and first.
 * readVolumeInfo stats the path, finds its mount by device number and the longest mount point
 * above it, and then derives the type, the label and the sizes. The type comes from the type name,
 * the statfs magic and the sysfs removable flag; the label from udev's by-label links or the mount
 * point's last name; the sizes from statvfs. parseMountLine splits table lines for both.
 */
#include "files/Volumes.h"
#include "files/FileErrors.h"
#include "files/FileSystem.h"
#include "files/NativePath.h"

#include "tyx/strings/String.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <dirent.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <vector>

namespace Tyx::Files {

namespace {

/// One line of /proc/self/mountinfo: the device, where it is mounted, its file-system type and source.
struct Mount
{
    std::string device;         ///< "major:minor"
    std::string mountPoint;
    std::string type;
    std::string source;
};

/// The mount table escapes space, tab, newline and backslash as "\ooo".
std::string unescapeOctal (const std::string& text)
{
    std::string out;
    // "/media/My\040Disk" gives "/media/My Disk". Requiring the first digit to be 0 to 3 keeps the
    // value within one byte.
    for (size_t i = 0; i < text.size (); i++)
    {
        if (text[i] == '\\' && i + 3 < text.size () && text[i + 1] >= '0' && text[i + 1] <= '3')
        {
            out += static_cast<char> (std::strtol (text.substr (i + 1, 3).c_str (), nullptr, 8));
            i += 3;
        }
        else
            out += text[i];
    }
    return out;
}

/// udev's link names escape bytes as "\xhh" (a space is "\x20").
std::string unescapeHex (const std::string& text)
{
    std::string out;
    // "USB\x20STICK" gives "USB STICK". Adding 3 here plus the loop's increment skips the four
    // characters of the escape.
    for (size_t i = 0; i < text.size (); i++)
    {
        if (text.compare (i, 2, "\\x") == 0 && i + 3 < text.size ())
        {
            out += static_cast<char> (std::strtol (text.substr (i + 2, 2).c_str (), nullptr, 16));
            i += 3;
        }
        else
            out += text[i];
    }
    return out;
}

bool parseMountLine (Mount& mount, const std::string& line)
{
    // id parent major:minor root mount-point options [optional fields] - type source super-options
    std::vector<std::string> fields;
    // Fields are split on single spaces. For "25 1 8:1 / /home rw shared:1 - ext4 /dev/sda1 rw",
    // field 2 is "8:1" and field 4 is "/home".
    for (size_t start = 0; start < line.size ();)
    {
        size_t end = line.find (' ', start);
        if (end == std::string::npos)
            end = line.size ();
        fields.push_back (line.substr (start, end - start));
        start = end + 1;
    }
    // A variable number of optional fields starts at index 6 and ends at "-". In the example above
    // the separator is index 7, the type is ext4 and the source is /dev/sda1.
    size_t separator = 6;
    while (separator < fields.size () && fields[separator] != "-")
        separator++;
    // Without a "-" the separator reaches the field count and the line is refused; a type and a
    // source must follow it.
    if (fields.size () < 5 || separator + 2 >= fields.size ())
        return false;
    mount.device = fields[2];
    mount.mountPoint = unescapeOctal (fields[4]);
    mount.type = fields[separator + 1];
    mount.source = unescapeOctal (fields[separator + 2]);
    return true;
}

bool isBelow (const std::string& path, const std::string& folder)
{
    // The root holds every path. Otherwise the prefix must end at a '/' or at the path's end, so
    // "/mnt" does not hold "/mnt2".
    if (folder == "/")
        return true;
    return path.compare (0, folder.size (), folder) == 0 && (path.size () == folder.size () || path[folder.size ()] == '/');
}

/// The mount of the device that holds the path: of several (bind mounts), the one with the longest mount point
/// above the path.
bool findMount (Mount& found, const std::string& device, const std::string& path)
{
    FILE* table = std::fopen ("/proc/self/mountinfo", "re");
    if (!table)
        return false;
    bool any = false;
    char* buffer = nullptr;
    size_t capacity = 0;
    while (getline (&buffer, &capacity, table) > 0)
    {
        std::string line (buffer);
        if (!line.empty () && line.back () == '\n')
            line.pop_back ();
        Mount mount;
        if (!parseMountLine (mount, line) || mount.device != device || !isBelow (path, mount.mountPoint))
            continue;
        // The device must match as well as the path, and the longest mount point wins; on a tie
        // the earlier line in the table stays.
        if (!any || mount.mountPoint.size () > found.mountPoint.size ())
            found = mount;
        any = true;
    }
    std::free (buffer);
    std::fclose (table);
    return any;
}

bool readNumber (const std::string& file, long& value)
{
    FILE* stream = std::fopen (file.c_str (), "re");
    if (!stream)
        return false;
    bool ok = std::fscanf (stream, "%ld", &value) == 1;
    std::fclose (stream);
    return ok;
}

/// A block device whose disk says it is removable (a partition asks its disk).
bool isRemovableDevice (const std::string& device)
{
    long removable = 0;
    const std::string block = "/sys/dev/block/" + device;
    // Either file must hold exactly 1. An unreadable file or any other value means not removable.
    return (readNumber (block + "/removable", removable) || readNumber (block + "/../removable", removable))
           && removable == 1;
}

/// The label udev knows for the mount's source device, or empty.
std::string labelOf (const Mount& mount)
{
    char source[PATH_MAX];
    // Only absolute sources are resolved. Links such as /dev/disk/by-uuid/... become the device
    // node, which is then compared with each label link's resolved target.
    if (mount.source.empty () || mount.source[0] != '/' || !realpath (mount.source.c_str (), source))
        return {};
    DIR* labels = opendir ("/dev/disk/by-label");
    if (!labels)
        return {};
    std::string label;
    while (dirent* entry = readdir (labels))
    {
        char target[PATH_MAX];
        const std::string link = std::string ("/dev/disk/by-label/") + entry->d_name;
        // Entries starting with '.' are skipped, and the first link that resolves to the source
        // gives the label.
        if (entry->d_name[0] != '.' && realpath (link.c_str (), target) && std::strcmp (target, source) == 0)
        {
            label = unescapeHex (entry->d_name);
            break;
        }
    }
    closedir (labels);
    return label;
}

int32 typeOf (const Mount& mount, unsigned long statfsType)
{
    static const char* const remote[] = {"nfs", "nfs4", "cifs", "smb3", "smbfs", "ncpfs", "afs", "9p", "ceph",
                                         "glusterfs", "fuse.sshfs", "fuse.glusterfs", "davfs", "fuse.davfs2"};
    // Type names are checked before the statfs magic, so a FUSE mount is found remote by its name.
    for (const char* type : remote)
        if (mount.type == type)
            return VolumeInfo::kRemote;
    if (isRemoteFileSystem (statfsType))
        return VolumeInfo::kRemote;
    // The checks run in a fixed order: remote is decided before optical, and optical before
    // removable, which is read from sysfs for the mount's device.
    if (mount.type == "iso9660" || mount.type == "udf")
        return VolumeInfo::kOpticalDrive;
    if (isRemovableDevice (mount.device))
        return VolumeInfo::kRemovableDrive;
    return VolumeInfo::kLocal;
}

const char* kindOf (int32 type)
{
    switch (type)
    {
    case VolumeInfo::kRemote: return "Network";
    case VolumeInfo::kOpticalDrive: return "Optical";
    case VolumeInfo::kRemovableDrive: return "Removable";
    default: return "HardDisk";
    }
}

String fromUtf8 (const std::string& text)
{
    String result;
    if (!decodeUtf8 (result, text.data (), text.size ()))
        result.clear ();        // a name with no text form is left out rather than cut
    return result;
}

} // namespace

bool isRemoteFileSystem (unsigned long statfsType)
{
    switch (statfsType)
    {
    case 0x6969UL:          // NFS
    case 0x517bUL:          // SMB
    case 0xff534d42UL:      // CIFS
    case 0xfe534d42UL:      // SMB2
    case 0x73757245UL:      // Coda
    case 0x5346414fUL:      // AFS
    case 0x01021997UL:      // 9P
    case 0x564cUL:          // NCP
        return true;
    default:
        return false;
    }
}

bool isPseudoFileSystem (unsigned long statfsType)
{
    static const unsigned long pseudo[] = {PROC_SUPER_MAGIC, SYSFS_MAGIC, DEVPTS_SUPER_MAGIC, CGROUP_SUPER_MAGIC,
                                           CGROUP2_SUPER_MAGIC, SECURITYFS_MAGIC, DEBUGFS_MAGIC, TRACEFS_MAGIC,
                                           0x62656570UL /* configfs */, 0x65735543UL /* fusectl */,
                                           PSTOREFS_MAGIC, BPF_FS_MAGIC, 0x19800202UL /* mqueue */,
                                           HUGETLBFS_MAGIC, BINFMTFS_MAGIC, NSFS_MAGIC, EFIVARFS_MAGIC,
                                           SELINUX_MAGIC, AUTOFS_SUPER_MAGIC};
    return std::find (std::begin (pseudo), std::end (pseudo), statfsType) != std::end (pseudo);
}

bool isPseudoFileSystemType (const std::string& type)
{
    static const char* const pseudo[] = {"proc", "sysfs", "devtmpfs", "devpts", "cgroup", "cgroup2", "securityfs",
                                         "debugfs", "tracefs", "configfs", "fusectl", "pstore", "bpf", "mqueue",
                                         "hugetlbfs", "binfmt_misc", "autofs", "rpc_pipefs", "nsfs", "efivarfs",
                                         "selinuxfs"};
    for (const char* name : pseudo)
        if (type == name)
            return true;
    return false;
}

bool listVolumes (std::vector<std::string>& mountPoints)
{
    FILE* table = std::fopen ("/proc/self/mountinfo", "re");
    // A missing table fails with the errno of fopen, taken before any other call can change it.
    if (!table)
        return failErrno (errno);
    // leftOut gathers the pseudo mount points, so any later line mounted below one of them, for
    // example under /proc, is left out as well.
    std::vector<std::string> leftOut;
    std::vector<std::string> found;
    char* buffer = nullptr;
    size_t capacity = 0;
    while (getline (&buffer, &capacity, table) > 0)
    {
        std::string line (buffer);
        if (!line.empty () && line.back () == '\n')
            line.pop_back ();
        Mount mount;
        if (!parseMountLine (mount, line) || mount.mountPoint.empty () || mount.mountPoint[0] != '/')
            continue;
        const std::string& point = mount.mountPoint;
        // The root is never filtered out.
        if (point != "/")
        {
            bool below = std::any_of (leftOut.begin (), leftOut.end (), [&] (const std::string& folder) {
                return isBelow (point, folder);
            });
            struct stat item {};
            if (below || isPseudoFileSystemType (mount.type))
            {
                leftOut.push_back (point);
                continue;
            }
            // A point that cannot be stat'ed or is not a folder, such as a bound file, is skipped.
            // It is not added to leftOut, so mounts below it are still considered.
            if (stat (point.c_str (), &item) != 0 || !S_ISDIR (item.st_mode))
                continue;
        }
        // A point mounted more than once is listed once, at its first place.
        if (std::find (found.begin (), found.end (), point) == found.end ())
            found.push_back (point);
    }
    std::free (buffer);
    std::fclose (table);
    // If the table never names "/", it is inserted at the front.
    if (std::find (found.begin (), found.end (), "/") == found.end ())
        found.insert (found.begin (), "/");
    mountPoints = std::move (found);
    return succeed ();
}

bool readVolumeInfo (VolumeInfo& info, const std::string& path)
{
    struct stat item {};
    struct statvfs space {};
    struct statfs kind {};
    // Any of the three calls failing returns with that call's errno.
    if (stat (path.c_str (), &item) != 0 || statvfs (path.c_str (), &space) != 0 || statfs (path.c_str (), &kind) != 0)
        return failErrno (errno);
    char real[PATH_MAX];
    // The path is resolved so that links and ".." cannot break the prefix comparison with mount
    // points.
    if (!realpath (path.c_str (), real))
        return failErrno (errno);

    // The device is written as "major:minor", the form used by mountinfo's third field and by
    // /sys/dev/block; for example, device 8:1 gives "8:1".
    const std::string device = std::to_string (major (item.st_dev)) + ":" + std::to_string (minor (item.st_dev));
    Mount mount;
    if (!findMount (mount, device, real))
        mount.device = device;      // no mount table (a sandbox): still one volume per device
    info = VolumeInfo ();
    info.type = typeOf (mount, static_cast<unsigned long> (kind.f_type));
    info.kind = String (kindOf (info.type));
    info.identity = String (device.c_str ());
    std::string label = labelOf (mount);
    // Without a udev label, the mount point's last name is used, so "/media/a/USB STICK" gives
    // "USB STICK". The root and a mount that was not found get no label.
    if (label.empty () && !mount.mountPoint.empty () && mount.mountPoint != "/")
        label = baseName (mount.mountPoint);
    info.label = fromUtf8 (label);
    // f_bavail counts only the blocks that unprivileged users may take. With 1000 blocks of 4096
    // bytes, the total is 4096000.
    info.totalBytes = static_cast<uint64> (space.f_blocks) * space.f_frsize;
    info.freeBytes = static_cast<uint64> (space.f_bavail) * space.f_frsize;
    return succeed ();
}

} // namespace Tyx::Files
