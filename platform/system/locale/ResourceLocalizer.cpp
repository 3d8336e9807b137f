#include "locale/ResourceLocalizer.h"
#include "locale/LocaleManager.h"
#include "tyx/system/IFileSystem.h"
#include "tyx/system/SystemModule.h"

#include "tyx/core/url/IUrl.h"
#include "tyx/strings/String.h"

namespace Tyx {

namespace {

/// A copy of the URL with another path (the kind of a file), or null when no copy could be made.
AutoPtr<IUrl> withPath (const IUrl& url, const String& path)
{
    IUrl* copy = nullptr;
    if (url.cloneUrl (&copy) != kResultOk || !copy)
        return {};
    AutoPtr<IUrl> held = adopt (copy);
    held->setPath (path, IUrl::kFile);
    return held;
}

} // namespace

tresult ResourceLocalizer::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IResourceLocalizer> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

bool ResourceLocalizer::localize (IUrl& url, const String& context)
{
    // The variant's name carries the language as a suffix; the variant in a language folder has the plain name.
    const String language (LocaleManager::get ().getLanguage ());
    const String suffix = String ("-").append (language);
    String stem;
    String fullName;
    url.getName (stem, false);
    url.getName (fullName, true);
    const int32 plain = stem.length () - suffix.length ();
    if (url.getType () != IUrl::kFile || plain <= 0 || stem.lastIndex (suffix) != plain)
        return false;
    const String fileName = stem.subString (0, plain).append (fullName.subString (stem.length ()));

    String folder;
    url.getPathName (folder);
    IFileSystem* fileSystem = GetFileSystem ();
    if (!fileSystem)
        return false;
    const String* bases[] = {&context, &folder};
    for (const String* base : bases)
    {
        if (base == &context && context.isEmpty ())
            continue;
        String path (*base);
        if (!path.isEmpty ())
            path.append (String ("/"));
        path.append (language).append (String ("/")).append (fileName);
        AutoPtr<IUrl> variant = withPath (url, path);
        if (variant && fileSystem->exists (*variant))
        {
            url.assign (*variant);
            return true;
        }
    }
    return false;
}

} // namespace Tyx
