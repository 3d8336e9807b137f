#pragma once

#include "tyx/strings/String.h"

namespace Tyx {

/// What the program's resources are written for on this platform: "linux".
const char* getPlatformName ();
/// The processor architecture: "x86_64" (or "aarch64" on such a machine).
const char* getPlatformArchitecture ();
/// "release", or "debug" in a build with assertions.
const char* getBuildConfiguration ();

/// The base of XML content handlers that honour conditional sections: a processing instruction such as
/// <?platform linux?> ... <?platform?> decides whether the content between applies to this build. Readers
/// call evaluate for every processing instruction and ignore elements and text while isSkipping.
class XmlProcessingInstructionHandler
{
public:
    /// Where the conditions "system", "language" and "defined" read their answers. A source that is not set
    /// (or answers false) gives the empty text.
    struct Sources
    {
        bool (*getSystemText) (String& text) = nullptr;     ///< the system module's system text
        bool (*getLanguage) (String& text) = nullptr;       ///< the current language code
        /// The configuration value "definitions" of the section "XML.Parsers": the defined symbols.
        bool (*getDefinitions) (String& text) = nullptr;
    };

    /// Installs the sources and forgets the system and language texts read so far (they are read once, on
    /// first use, and kept). Call it at start-up, on the GUI thread.
    static void setSources (const Sources& sources);

    /// Updates the skip state for a processing instruction; unknown targets change nothing.
    void evaluate (const String& target, const String& data);

    bool isSkipping () const { return skip; }
    void setSkipping (bool state) { skip = state; }

protected:
    bool skip = false;
};

} // namespace Tyx
