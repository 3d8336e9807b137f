#include "controlpanel/app/library/CMFileRenamer.h"

#include "controlpanel/app/library/ILibraryBrowser.h"
#include "controlpanel/app/mixer/MixerDocuments.h"
#include "controlpanel/app/shared/ConsoleLines.h"

#include "app/gui/Alert.h"

#include "core/files/AtomicFile.h"
#include "core/streams/MemoryStream.h"
#include "core/xml/XmlNode.h"
#include "tyx/streams/IStream.h"
#include "tyx/system/IFileSystem.h"
#include "tyx/system/SystemModule.h"
#include "tyx/xml/XmlContentParser.h"

#include <cctype>
#include <optional>
#include <string>
#include <string_view>

namespace Veltaron {

namespace {

/// Where the root element's start tag begins in the bytes, and its name; the whole document must still be
/// well-formed, so a broken file is left as it is.
class RootTagFinder : public Tyx::XmlContentParser
{
public:
    Tyx::int64 offset = -1;
    Tyx::String name;

    Tyx::tresult startElement (const Tyx::String& element, const Tyx::IStringDictionary&) override
    {
        if (offset < 0 && parser)
        {
            offset = parser->currentByteIndex ();
            name = element;
        }
        return 0;
    }
};

std::optional<std::string> readBytes (Tyx::IFileSystem& fileSystem, const Tyx::IUrl& file)
{
    Tyx::AutoPtr<Tyx::IStream> stream = Tyx::adopt (fileSystem.openStream (file, Tyx::IFileSystem::kOpenRead));
    if (!stream)
        return std::nullopt;
    std::string bytes;
    char block[16384];
    for (Tyx::int32 got; (got = stream->read (block, Tyx::int32 (sizeof (block)))) > 0;)
        bytes.append (block, size_t (got));
    return bytes;
}

bool isSpace (char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

/// The XML declaration's encoding, lower case; empty when it names none.
std::string declaredEncoding (std::string_view prolog)
{
    if (prolog.substr (0, 5) != "<?xml")
        return {};
    const size_t end = prolog.find ("?>");
    const size_t key = prolog.substr (0, end).find ("encoding");
    if (key == std::string_view::npos)
        return {};
    size_t i = prolog.find_first_of ("\"'", key);
    if (i == std::string_view::npos || i >= end)
        return {};
    const size_t close = prolog.find (prolog[i], i + 1);
    std::string encoding;
    for (size_t k = i + 1; k < close && k < end; k++)
        encoding += char (std::tolower (static_cast<unsigned char> (prolog[k])));
    return encoding;
}

/// The title as an attribute value between the given quotes: markup escaped, and characters beyond ASCII as
/// references when the file is in another encoding than UTF-8, so that the bytes mean the same in it.
std::string attributeValue (const Tyx::String& title, char quote, bool utf8)
{
    std::string value;
    const Tyx::int32 length = title.length ();
    for (Tyx::int32 i = 0; i < length; i++)
    {
        Tyx::uint32 c = title[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < length && title[i + 1] >= 0xDC00 && title[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (Tyx::uint32 (title[++i]) - 0xDC00);
        // What XML does not allow, neither raw nor as a reference, goes as the tree writer writes it: the
        // noncharacters and a lone surrogate as U+FFFD, the other C0 controls not at all. The document stays
        // readable; the file keeps the name as typed.
        if (c == 0xFFFE || c == 0xFFFF || (c >= 0xD800 && c < 0xE000))
            c = 0xFFFD;
        else if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
            continue;
        switch (c)
        {
        case '&': value += "&amp;"; continue;
        case '<': value += "&lt;"; continue;
        case '>': value += "&gt;"; continue;
        case '\t': value += "&#9;"; continue;
        case '\n': value += "&#10;"; continue;
        case '\r': value += "&#13;"; continue;
        default: break;
        }
        if (c == Tyx::uint32 (quote))
            value += quote == '"' ? "&quot;" : "&apos;";
        else if (c < 0x80)
            value += char (c);
        else if (!utf8)
            value += "&#" + std::to_string (c) + ";";
        else if (c < 0x800)
            value += {char (0xC0 | (c >> 6)), char (0x80 | (c & 0x3F))};
        else if (c < 0x10000)
            value += {char (0xE0 | (c >> 12)), char (0x80 | ((c >> 6) & 0x3F)), char (0x80 | (c & 0x3F))};
        else
            value += {char (0xF0 | (c >> 18)), char (0x80 | ((c >> 12) & 0x3F)), char (0x80 | ((c >> 6) & 0x3F)),
                      char (0x80 | (c & 0x3F))};
    }
    return value;
}

/// The bytes with the start tag at offset carrying the title as its "name": the value replaced where the tag
/// has one, the attribute added after the element name where it has none. Nothing else moves.
std::optional<std::string> retitled (const std::string& bytes, size_t offset, const Tyx::String& title)
{
    constexpr std::string_view kOpen = "<document";
    if (bytes.compare (offset, kOpen.size (), kOpen) != 0)
        return std::nullopt;
    const bool utf8 = [&] {
        const std::string encoding = declaredEncoding (std::string_view (bytes).substr (bytes.starts_with ("\xEF\xBB\xBF") ? 3 : 0, offset));
        return encoding.empty () || encoding == "utf-8" || encoding == "utf8";
    }();
    size_t i = offset + kOpen.size ();
    while (i < bytes.size ())
    {
        while (i < bytes.size () && isSpace (bytes[i]))
            i++;
        if (i >= bytes.size () || bytes[i] == '>' || bytes[i] == '/')
            break;
        const size_t nameStart = i;
        while (i < bytes.size () && !isSpace (bytes[i]) && bytes[i] != '=')
            i++;
        const std::string_view attribute (bytes.data () + nameStart, i - nameStart);
        while (i < bytes.size () && (isSpace (bytes[i]) || bytes[i] == '='))
            i++;
        if (i >= bytes.size () || (bytes[i] != '"' && bytes[i] != '\''))
            return std::nullopt;
        const char quote = bytes[i];
        const size_t valueStart = i + 1;
        const size_t valueEnd = bytes.find (quote, valueStart);
        if (valueEnd == std::string::npos)
            return std::nullopt;
        if (attribute == "name")
            return bytes.substr (0, valueStart) + attributeValue (title, quote, utf8) + bytes.substr (valueEnd);
        i = valueEnd + 1;
    }
    const size_t at = offset + kOpen.size ();
    return bytes.substr (0, at) + " name=\"" + attributeValue (title, '"', utf8) + "\"" + bytes.substr (at);
}

} // namespace

CMFileRenamer::CMFileRenamer (const Tyx::IUrl& url, ILibraryBrowser* browser)
: FileRenamer (url, true),
  browser (browser)
{
    if (browser)
        browser->retain ();
}

CMFileRenamer::~CMFileRenamer ()
{
    if (browser)
        browser->release ();
}

bool CMFileRenamer::performRename (const Tyx::String& name)
{
    // The url the rename gives: the old extension comes back only when the file had one and the name lacks it.
    Tyx::Url renamed;
    buildUrl (renamed, name);
    if (!FileRenamer::performRename (name))
        return false;
    updateDocumentName (renamed);
    return true;
}

void CMFileRenamer::updateDocumentName (const Tyx::IUrl& file)
{
    Tyx::IFileSystem* fileSystem = ::GetFileSystem ();
    Tyx::FileInfo info;
    if (!fileSystem || !fileSystem->getFileInfo (info, file) || (info.flags & Tyx::FileInfo::kFolder))
        return;
    // A link's file may lie anywhere, shared with other programs: the entry was renamed, its target stays.
    if (info.flags & Tyx::FileInfo::kSymbolicLink)
        return;
    const std::optional<std::string> bytes = readBytes (*fileSystem, file);
    if (!bytes)
        return;
    Tyx::AutoPtr<Tyx::MemoryStream> source =
        Tyx::makeAuto<Tyx::MemoryStream> (const_cast<char*> (bytes->data ()), Tyx::uint32 (bytes->size ()));
    Tyx::AutoPtr<RootTagFinder> finder = Tyx::makeAuto<RootTagFinder> ();
    if (!source || !finder || !finder->parse (*source) || finder->name != Tyx::String (MixerDocuments::kDocument))
        return;

    Tyx::String title;
    file.getName (title, false);
    // Only the title changes: the user's comments, texts and layout stay byte for byte. A document in an
    // encoding whose bytes cannot be edited as ASCII (UTF-16) is written again as a whole instead.
    std::optional<std::string> changed;
    if (finder->offset >= 0)
        changed = retitled (*bytes, size_t (finder->offset), title);
    bool written = false;
    std::string reason;
    if (changed)
    {
        written = *changed == *bytes || Tyx::AtomicFile::replace (file, changed->data (), Tyx::int64 (changed->size ()));
        if (!written)
            reason = lastFileErrorText ();
    }
    else
    {
        Tyx::AutoPtr<Tyx::XmlNode> root;
        if (MixerDocuments::readDocument (file, root) != MixerDocuments::kRead)
            return;
        root->setAttribute (Tyx::String ("name"), title);
        written = MixerDocuments::writeDocument (file, *root, &reason);
    }
    if (!written)
    {
        // The file has its new name and the document its old title: the user is told, so the two names that
        // now differ are no surprise.
        std::string text = kTitleNotWritten;
        if (!reason.empty ())
            text += " (" + reason + ")";
        Tyx::String shown;
        shown.appendCString (Tyx::Encoding::kUTF8, text.c_str ());
        Tyx::Alert::showError (shown);
        return;
    }
    if (browser)
        browser->refreshList ();
}

} // namespace Veltaron
