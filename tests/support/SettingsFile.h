#pragma once

// The process-wide settings renamed for one test: the XML settings keep the file location they worked out first,
// which would still name the folder of an earlier test's temporary tree.

#include "core/settings/Settings.h"
#include "core/settings/XmlSettings.h"
#include "core/url/Url.h"

namespace Tyx::Testing {

/// Names the process-wide settings and points them at that name's file under the current environment.
inline void nameSettings (const String& name, int32 version = 1)
{
    Settings& settings = Settings::instance ();
    settings.setName (name, version);
    if (auto* xml = unknownCast<XmlSettings> (settings.asUnknown ()))
        xml->setFileLocation (xml->makeFileLocation (String ()));
}

} // namespace Tyx::Testing
