/*
 * Answers this build's platform, architecture and configuration, and decides for each processing
 * instruction whether an XML reader skips the content that follows. evaluate maps a target to a
 * skip state: platform, architecture and configuration are compared with this build ignoring case,
 * "system" and "language" test containment against texts read once through the installed sources
 * and cached in one shared Environment, and "defined" reads its source anew on every call. An
 * empty value ends a section by clearing skip, and a "nested:" prefix keeps skipping when the
 * enclosing section already skipped.
 */
#include "core/diagnostics/XmlProcessingInstructionHandler.h"

#include "tyx/strings/CString.h"

#include <cstring>

namespace Tyx {

const char* getPlatformName ()
{
    return "linux";
}

const char* getPlatformArchitecture ()
{
#if defined(__aarch64__)
    return "aarch64";
#else
    return "x86_64";
#endif
}

const char* getBuildConfiguration ()
{
#if defined(NDEBUG)
    return "release";
#else
    return "debug";
#endif
}

namespace {

struct Environment
{
    XmlProcessingInstructionHandler::Sources sources;
    bool systemRead = false;
    String systemText;
    bool languageRead = false;
    String language;
};

Environment& environment ()
{
    static Environment instance;
    return instance;
}

const String& cachedText (bool& read, String& text, bool (*source) (String&))
{
    if (!read)
    {
        // Marked read before the source runs, so a failing source is not asked again until
        // setSources.
        read = true;
        text = String ();
        if (!source || !source (text))
            text = String ();
    }
    return text;
}

bool differsIgnoringCase (const MutableCString& value, const char* expected)
{
    return value.compare (CString (expected), false) != 0;
}

// The condition's text names something this build is not: data that does not hold the build's text. Every
// text holds the empty one, so an unknown build text lets every condition pass.
bool lacks (const MutableCString& value, const String& buildText)
{
    return !buildText.isEmpty () && !String (value.str ()).contains (buildText);
}

} // namespace

void XmlProcessingInstructionHandler::setSources (const Sources& sources)
{
    Environment& env = environment ();
    env.sources = sources;
    // Clearing the flags makes the next system or language condition ask the new sources.
    env.systemRead = false;
    env.languageRead = false;
}

void XmlProcessingInstructionHandler::evaluate (const String& target, const String& data)
{
    MutableCString name (target);
    const MutableCString value (data);

    static constexpr char kNestedPrefix[] = "nested:";
    static constexpr int32 kNestedLength = sizeof (kNestedPrefix) - 1;
    // "nested:platform" becomes "platform"; the prefix only changes the last step.
    const bool nested = std::strncmp (name.str (), kNestedPrefix, kNestedLength) == 0;
    if (nested)
        name = MutableCString (name.str () + kNestedLength);

    // Taken before the target changes skip, for the nested rule at the end.
    const bool wasSkipping = skip;
    const bool hasValue = !value.isEmpty ();
    Environment& env = environment ();

    // Example: a value of "Linux" passes because case is ignored, while "windows" sets skip;
    // platform64 skips only for the value "0".
    if (name == "platform")
        skip = hasValue && differsIgnoringCase (value, getPlatformName ());
    else if (name == "platform_arch")
        skip = hasValue && differsIgnoringCase (value, getPlatformArchitecture ());
    else if (name == "platform64")
        skip = hasValue && value == "0";
    else if (name == "config")
        skip = hasValue && differsIgnoringCase (value, getBuildConfiguration ());
    else if (name == "system")
        skip = hasValue && lacks (value, cachedText (env.systemRead, env.systemText, env.sources.getSystemText));
    else if (name == "language")
        skip = hasValue && lacks (value, cachedText (env.languageRead, env.language, env.sources.getLanguage));
    else if (name == "defined")
    {
        if (!hasValue)
            skip = false;
        else
        {
            // Read anew each time: the configuration may change while documents are read.
            String definitions;
            if (!env.sources.getDefinitions || !env.sources.getDefinitions (definitions))
                definitions = String ();
            // A substring test: a value of DEBUG also matches a definitions text holding
            // DEBUG_TOOLS.
            skip = !definitions.contains (String (value.str ()));
        }
    }
    else
        return;

    // Example: <?nested:config release?> inside a skipped platform section keeps skipping in any
    // configuration.
    if (nested && wasSkipping)
        skip = true;
}

} // namespace Tyx
