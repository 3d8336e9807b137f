/*
 * Answers the system service's questions on Linux: folder paths built from the environment and the
 * XDG files, a text naming the kernel and machine, a creator text, processor feature bits, and the
 * files of loaded modules found through dladdr. The helpers at the top accept only absolute
 * environment values and join paths without doubled slashes. getFolderPath picks a helper per
 * folder code, and getFolder and getImage turn the resulting path into a URL, reporting failures
 * through fail and succeed. The company and title are shared state under lock: setIdentity writes
 * them, while getFolderPath and getCreatorText copy them out before doing their work.
 */
#include "files/System.h"
#include "files/FileErrors.h"
#include "files/FileSystem.h"
#include "files/NativePath.h"

#include "tyx/core/url/IUrl.h"
#include "tyx/strings/String.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace Tyx::Files {

namespace {

// Unset or relative values give empty. Trailing slashes are dropped but a lone root is kept, so
// "/home/a//" gives "/home/a" and "/" stays "/".
std::string absoluteSetting (const char* name)
{
    const char* value = std::getenv (name);
    if (!value || value[0] != '/')
        return {};
    std::string path (value);
    while (path.size () > 1 && path.back () == '/')
        path.pop_back ();
    return path;
}

std::string join (const std::string& folder, const std::string& name)
{
    // The root is not doubled: join ("/", "x") gives "/x", and join ("/home/a", "x") gives
    // "/home/a/x".
    return (folder == "/" ? std::string () : folder) + "/" + name;
}

/// An XDG base folder: the variable when it holds an absolute path (relative ones are ignored, as the XDG
/// rules say), else the default below the home folder.
std::string baseFolder (const char* variable, const char* belowHome)
{
    std::string folder = absoluteSetting (variable);
    if (!folder.empty ())
        return folder;
    std::string home = absoluteSetting ("HOME");
    return home.empty () ? std::string () : join (home, belowHome);
}

/// A user folder (documents, desktop): the variable itself, then its line in $XDG_CONFIG_HOME/user-dirs.dirs
/// (KEY="$HOME/Name" or KEY="/path"), then the default name below the home folder.
std::string userFolder (const char* key, const char* defaultName)
{
    std::string folder = absoluteSetting (key);
    if (!folder.empty ())
        return folder;
    std::string home = absoluteSetting ("HOME");
    if (home.empty ())
        return {};
    std::string config = baseFolder ("XDG_CONFIG_HOME", ".config");
    // The "e" mode opens the file close-on-exec. A missing or unreadable file falls through to the
    // default below the home folder.
    if (std::FILE* file = std::fopen (join (config, "user-dirs.dirs").c_str (), "re"))
    {
        char line[4096];
        size_t keyLength = std::strlen (key);
        while (std::fgets (line, sizeof (line), file))
        {
            std::string text (line);
            while (!text.empty () && (text.back () == '\n' || text.back () == '\r'))
                text.pop_back ();
            // A line is taken only when it has the key, then '=' and '"', and ends with '"'.
            // Checking for '=' right after the key stops a longer key that shares the prefix from
            // matching.
            if (text.compare (0, keyLength, key) != 0 || text.size () < keyLength + 3 || text[keyLength] != '='
                || text[keyLength + 1] != '"' || text.back () != '"')
                continue;
            // This cuts away the key, the '=' and both quotes: for XDG_DOCUMENTS_DIR="$HOME/Docs"
            // the value is "$HOME/Docs".
            std::string value = text.substr (keyLength + 2, text.size () - keyLength - 3);
            // "$HOME" is replaced only when it stands alone or is followed by '/', so "/home/a"
            // plus "/Docs" gives "/home/a/Docs". A value like "$HOMEX" stays as it is and is then
            // dropped as not absolute.
            if (value.compare (0, 5, "$HOME") == 0 && (value.size () == 5 || value[5] == '/'))
                value = home + value.substr (5);
            // A later matching line overrides an earlier one, and relative values are ignored.
            if (!value.empty () && value[0] == '/')
                folder = value;
        }
        std::fclose (file);
        while (folder.size () > 1 && folder.back () == '/')
            folder.pop_back ();
        if (!folder.empty ())
            return folder;
    }
    return join (home, defaultName);
}

/// The running executable's file, from /proc; empty when it cannot be read.
std::string getProgramPath ()
{
    char buffer[4096];
    // readlink writes no terminating nul. A length that fills the whole buffer may be cut short,
    // so it is refused.
    ssize_t length = readlink ("/proc/self/exe", buffer, sizeof (buffer));
    if (length <= 0 || static_cast<size_t> (length) >= sizeof (buffer))
        return {};
    return std::string (buffer, static_cast<size_t> (length));
}

/// A name for a folder: one segment, never "." or "..".
std::string folderName (const std::string& text)
{
    std::string name;
    // Slashes and control characters become '_', so the company text always names a single folder
    // level.
    for (char c : text)
        name += (c == '/' || static_cast<unsigned char> (c) < 0x20) ? '_' : c;
    if (name.empty () || name == "." || name == "..")
        name = "_";
    return name;
}

} // namespace

//------------------------------------------------------------------------------------------------------------------
// System
//------------------------------------------------------------------------------------------------------------------

tresult System::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<ISystem> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

void System::setIdentity (const String& newCompany, const String& newTitle)
{
    std::string companyText;
    std::string titleText;
    // If either text fails to encode, nothing changes. An empty text keeps the value set before.
    if (!encodeUtf8 (companyText, newCompany) || !encodeUtf8 (titleText, newTitle))
        return;
    std::lock_guard<std::mutex> guard (lock);
    if (!companyText.empty ())
        company = companyText;
    if (!titleText.empty ())
        title = titleText;
}

std::string System::getFolderPath (int32 code)
{
    // The name is copied under the lock, so reading the environment and files below runs unlocked.
    std::string companyName;
    {
        std::lock_guard<std::mutex> guard (lock);
        companyName = folderName (company);
    }
    switch (code)
    {
    // With HOME=/home/a, no XDG_CONFIG_HOME and company "X", this gives "/home/a/.config/X/"
    // followed by kProgramFolder.
    case kAppSupportFolder:
    case kSettingsFolder:
    {
        std::string config = baseFolder ("XDG_CONFIG_HOME", ".config");
        return config.empty () ? config : join (join (config, companyName), kProgramFolder);
    }
    case kContentFolder:
    case kDocumentsFolder:
        return userFolder ("XDG_DOCUMENTS_DIR", "Documents");
    case kDesktopFolder:
        return userFolder ("XDG_DESKTOP_DIR", "Desktop");
    case kDeploymentFolder:
    {
        std::string data = baseFolder ("XDG_DATA_HOME", ".local/share");
        return data.empty () ? data : join (data, companyName);
    }
    case kTempFolder:
    {
        // TMPDIR counts only when it is absolute; otherwise "/tmp" is used.
        std::string temp = absoluteSetting ("TMPDIR");
        return temp.empty () ? std::string ("/tmp") : temp;
    }
    default:
        return {};
    }
}

bool System::getFolder (IUrl& url, int32 code)
{
    try
    {
        std::string path = getFolderPath (code);
        if (path.empty ())
            return fail (IFileSystem::kNotFound);
        return fromNativePath (url, path, IUrl::kFolder) ? succeed () : fail (IFileSystem::kInvalidUrl);
    }
    catch (const std::bad_alloc&)
    {
        return fail (IFileSystem::kIOError);
    }
}

bool System::resolveLocalUrl (IUrl& native, const IUrl& url)
{
    const String& protocol = url.getProtocol ();
    if (protocol != "local" && protocol != "file")
        return false;
    // A "local" URL names the same place as the "file" URL of its path: the file rules decide what that is.
    IUrl* copied = nullptr;
    // The caller's URL is cloned so that switching the protocol leaves it untouched; adopt then
    // owns the copy.
    if (url.cloneUrl (&copied) != kResultOk || !copied)
        return false;
    AutoPtr<IUrl> asFile = adopt (copied);
    asFile->setProtocol (String ("file"));
    std::string path;
    if (!toNativePath (path, *asFile, Access::kRead))
        return false;
    // The path read under file rules goes back into native with the type of the URL that was asked
    // about.
    return fromNativePath (native, path, url.getType ());
}

uint32 System::getProcessorFeatures ()
{
    // Tests stand for another processor through the environment (a number, decimal or 0x hexadecimal).
    if (const char* forced = std::getenv ("TYX_PROCESSOR_FEATURES"); forced && *forced)
    {
        char* end = nullptr;
        // Base 0 also takes a leading 0 as octal. The whole text must be a number; otherwise real
        // detection runs. The value is cut to 32 bits.
        const unsigned long value = std::strtoul (forced, &end, 0);
        if (end && *end == '\0')
            return uint32 (value);
    }
    uint32 features = 0;
#if defined(__x86_64__) || defined(__i386__)
    // This prepares the data that __builtin_cpu_supports reads. On architectures other than x86
    // the features stay 0.
    __builtin_cpu_init ();
    if (__builtin_cpu_supports ("mmx"))
        features |= kProcessorMMX;
    if (__builtin_cpu_supports ("sse"))
        features |= kProcessorSSE;
    if (__builtin_cpu_supports ("sse2"))
        features |= kProcessorSSE2;
    if (__builtin_cpu_supports ("sse3"))
        features |= kProcessorSSE3;
    if (__builtin_cpu_supports ("sse4.1"))
        features |= kProcessorSSE41;
    if (__builtin_cpu_supports ("avx"))
        features |= kProcessorAVX;
#endif
    return features;
}

void System::getSystemText (String& text)
{
    utsname names {};
    text.clear ();
    if (uname (&names) != 0)
    {
        text = "Linux";
        return;
    }
    // The size covers the three fields, the two spaces between them and the terminating nul.
    char line[sizeof (names.sysname) + sizeof (names.release) + sizeof (names.machine) + 3];
    std::snprintf (line, sizeof (line), "%s %s %s", names.sysname, names.release, names.machine);
    if (!decodeUtf8 (text, line, std::strlen (line)))
        text = "Linux";
}

void System::getCreatorText (String& text)
{
    std::string creator;
    {
        std::lock_guard<std::mutex> guard (lock);
        creator = company + " " + title;
    }
    text.clear ();
    decodeUtf8 (text, creator.data (), creator.size ());
}

//------------------------------------------------------------------------------------------------------------------
// ExecutableLoader
//------------------------------------------------------------------------------------------------------------------

tresult ExecutableLoader::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IExecutableLoader> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

std::string ExecutableLoader::getModulePath (void* module)
{
    // The program path is read first because it is also the answer for a null module and for the
    // program's own map.
    std::string program = getProgramPath ();
    if (!module)
        return program;
    Dl_info info {};
    link_map* map = nullptr;
    // With RTLD_DL_LINKMAP, dladdr1 also gives the link map of the object holding the address. A
    // result of 0 means no loaded object holds it, which answers empty.
    if (dladdr1 (module, &info, reinterpret_cast<void**> (&map), RTLD_DL_LINKMAP) == 0)
        return {};
    // The program's own map has no name; dladdr would answer the name it was started by.
    if (!map || !map->l_name || !map->l_name[0])
        return program;
    return map->l_name;
}

std::string ExecutableLoader::getModuleIdentifier (void* module)
{
    // "/usr/lib/libfoo.so.1" and "libfoo.so" both give "foo". "lib.so" stays whole because so > 3
    // keeps the name non-empty. "libfoo.sox" stays whole because ".so" must end the name or be
    // followed by '.'.
    std::string name = baseName (getModulePath (module));
    if (name.empty ())
        return {};
    if (name.compare (0, 3, "lib") == 0)
    {
        if (size_t so = name.find (".so"); so != std::string::npos && so > 3
            && (so + 3 == name.size () || name[so + 3] == '.'))
            name = name.substr (3, so - 3);
    }
    return std::string (TYX_BUNDLE_PREFIX) + "." + name;
}

bool ExecutableLoader::getImage (IUrl& url, void* module)
{
    try
    {
        std::string path = getModulePath (module);
        if (path.empty ())
            return fail (IFileSystem::kNotFound);
        std::string program = getProgramPath ();
        // The program's bundle is its resource folder; a library is its own file.
        if (!module || path == program)
        {
            std::string resources = getResourceFolder ();
            if (resources.empty ())
                return fail (IFileSystem::kNotFound);
            return fromNativePath (url, resources, IUrl::kFolder) ? succeed () : fail (IFileSystem::kInvalidUrl);
        }
        return fromNativePath (url, path, IUrl::kFile) ? succeed () : fail (IFileSystem::kInvalidUrl);
    }
    catch (const std::bad_alloc&)
    {
        return fail (IFileSystem::kIOError);
    }
}

} // namespace Tyx::Files
