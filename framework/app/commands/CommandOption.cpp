/*
 * Builds a readable HTML list of every command and its keys, and saves the user's key mapping.
 * exportShortcutsAndShow gets the command model's categories, picks a file in the content folder
 * named after the export title, and passes them to exportShortcuts. exportShortcuts hands
 * writeDocument to AtomicFile::replace as the writer of the new file. writeDocument makes an HTML
 * writer and its text builder, writes the style sheet, head and body, and gets the body from
 * buildContent: one heading and one two-column table per category. bindingsText fills each key
 * cell. saveUserKeyMapping works apart from the export, through the command table alone.
 */
#include "app/commands/CommandOption.h"

#include "app/components/RuntimeEnvironment.h"
#include "app/controls/CreateInstance.h"
#include "core/files/AtomicFile.h"
#include "core/url/LegalFileName.h"
#include "core/url/Url.h"
#include "tyx/TextLib.h"
#include "tyx/core/objects/IObject.h"
#include "tyx/gui/CommandDescription.h"
#include "tyx/gui/Events.h"
#include "tyx/gui/GuiModule.h"
#include "tyx/gui/ICommandEditor.h"
#include "tyx/gui/ICommandTable.h"
#include "tyx/gui/IGUIHelper.h"
#include "tyx/gui/ISystemShell.h"
#include "tyx/gui/ViewClasses.h"
#include "tyx/strings/IString.h"
#include "tyx/system/IFileSystem.h"
#include "tyx/system/IFileTypeRegistry.h"
#include "tyx/system/IPlugInManager.h"
#include "tyx/system/ISystem.h"
#include "tyx/system/SystemModule.h"
#include "tyx/translation/TranslatedString.h"
#include "tyx/writers/IHtmlWriter.h"
#include "tyx/writers/ITextBuilder.h"

#include <vector>

namespace Tyx {

namespace {

const TranslationScope commandOptionScope ("UserOption");
const TranslatedString kKeyboardShortcuts ("Keyboard Shortcuts");
const TranslationScopeEnd commandOptionScopeEnd;

// The adjacent literals join into one string; writeDocument writes it into the document and
// getStyleSheet hands out the same storage.
constexpr char kStyleSheet[] =
    "body { color: #313131; font: 8pt \"Lucida Grande\", Lucida, Verdana, sans-serif; }"
    "td { font: 8pt \"Lucida Grande\", Lucida, Verdana, sans-serif; width: 200px; vertical-align: top; "
    "border-bottom: 1px solid #e9ebeb; }"
    "h2 { font: bold 10pt \"Lucida Grande\", Lucida, Verdana, sans-serif; margin-bottom: 4; }";

// encode tells the builder whether to escape the text; bindingsText's result is already escaped
// and is passed with false, so it is not escaped twice.
TextChunk textChunk (const String& text, bool encode)
{
    TextChunk chunk;
    chunk.kind = TextChunk::kText;
    chunk.text = text;
    chunk.encode = encode;
    return chunk;
}

// The level travels in flags: the title is level 1 and each category level 2; a heading's text is
// always escaped.
TextChunk headingChunk (const String& text, uint32 level)
{
    TextChunk chunk;
    chunk.kind = TextChunk::kHeading;
    chunk.text = text;
    chunk.encode = true;
    chunk.flags = level;
    return chunk;
}

/// The elements of an iterator that answer the interface, each held.
template <class I>
std::vector<UnknownPtr<I>> collect (IUnknownIterator* iterator, int32* total = nullptr)
{
    // count includes elements that lack the interface, so total can exceed the number of items: 3
    // elements, one without I, give 2 items and total 3. A null iterator gives nothing and total
    // 0; the first null element ends the walk.
    std::vector<UnknownPtr<I>> items;
    int32 count = 0;
    while (iterator && !iterator->done ())
    {
        IUnknown* element = iterator->nextUnknown ();
        if (!element)
            break;
        count++;
        UnknownPtr<I> item (element);
        if (item)
            items.push_back (item);
    }
    if (total)
        *total = count;
    return items;
}

/// The key bindings of a command as text: each key's text escaped, line breaks between them.
String bindingsText (ICommandItem& command, IMarkupWriter& writer, ITextBuilder& builder)
{
    AutoPtr<IUnknownIterator> bindings = adopt (command.newBindingIterator ());
    IGUIHelper* helper = GetGUIHelper ();
    String text;
    bool first = true;
    for (auto& binding : collect<IKeyBinding> (bindings.get ()))
    {
        KeyEvent key;
        binding->getKey (key);
        String keyText;
        // Without the GUI helper keyText stays empty, and the key still takes its place and its
        // line break.
        if (helper)
            helper->keyToText (keyText, key, 1);
        // A builder-rendered line break goes before every key but the first: keys A, B and C give
        // A, break, B, break, C.
        if (!first)
        {
            TextChunk lineBreak;
            lineBreak.kind = TextChunk::kLineBreak;
            String rendered;
            builder.renderChunk (rendered, lineBreak);
            text.append (rendered);
        }
        first = false;
        // Each key text is escaped here, before the rendered break markup is joined to it; that is
        // why the cell chunk is marked as not needing encoding.
        String escaped;
        writer.encode (escaped, keyText);
        text.append (escaped);
    }
    return text;
}

/// The body's content: the title, then per category its heading and a table of its commands and their keys.
bool buildContent (String& content, IUnknownIterator* categories, IHtmlWriter& writer, ITextBuilder& builder,
                   const String& title)
{
    TextBuilderString text (&builder);
    text.append (headingChunk (title, 1));
    for (auto& category : collect<ICommandCategory> (categories))
    {
        String categoryTitle;
        category->getTitle (categoryTitle);
        text.append (headingChunk (categoryTitle, 2));

        AutoPtr<IUnknownIterator> commandIterator = adopt (category->newCommandIterator ());
        int32 rows = 0;
        // rows counts every element the iterator gave; the table gets that many rows, and the
        // commands fill them from row 0 in iterator order.
        auto commands = collect<ICommandItem> (commandIterator.get (), &rows);
        AutoPtr<ITextTable> table = adopt (builder.createTable ());
        // A missing table or a refused size ends the whole content with false, so writeDocument
        // stops before writing the body's content and the export fails.
        if (!table || table->setSize (rows, 2) != kResultOk)
            return false;
        int32 row = 0;
        for (auto& command : commands)
        {
            CommandDescription description;
            command->getDescription (description);
            ITextTable::IRow* tableRow = table->getRow (row++);
            tableRow->getCell (0)->setContent (textChunk (description.nameTitle, true));
            tableRow->getCell (1)->setContent (textChunk (bindingsText (*command, writer, builder), false));
        }
        TextChunk tableChunk;
        tableChunk.kind = TextChunk::kTable;
        tableChunk.table = table.get ();
        text.append (tableChunk);
    }
    // content is assigned only when every category's table was built.
    content = text.getText ();
    return true;
}

/// Writes the document into the stream; false at the first failure.
bool writeDocument (IStream& stream, IUnknownIterator* categories)
{
    AutoPtr<IHtmlWriter> writer = adopt (static_cast<IHtmlWriter*> (CreateTextWriter (IHtmlWriter::iid)));
    if (!writer)
        return false;
    AutoPtr<ITextBuilder> builder = adopt (writer->createBuilder ());
    if (!builder)
        return false;
    // Indentation is off before the document begins, so the written markup carries no added
    // whitespace.
    writer->setIndent (false);
    if (writer->beginDocument (&stream, Encoding::kUTF8) != kResultOk)
        return false;
    // The same title goes into the head and into the level-1 heading of the body.
    const String title = CommandOption::getExportTitle ();
    String content;
    // The && chain stops at the first call that fails, so nothing after it is written; the content
    // goes in raw because buildContent already rendered it to markup.
    bool written =
        writer->setStyleSheet (String (kStyleSheet)) == kResultOk
        && writer->startElement (String ("html"), nullptr, false) == kResultOk && writer->writeHead (title) == kResultOk
        && writer->startElement (String ("body"), nullptr, false) == kResultOk
        && buildContent (content, categories, *writer, *builder, title) && writer->writeRaw (content, true) == kResultOk
        && writer->endElement (String ("body")) == kResultOk && writer->endElement (String ("html")) == kResultOk;
    // The document is closed in every case, so the writer lets go of the stream.
    const bool ended = writer->endDocument () == kResultOk;
    // Both the body and the closing of the document must succeed.
    return written && ended;
}

} // namespace

const char* CommandOption::getStyleSheet ()
{
    return kStyleSheet;
}

// With an application title "Foo" the English result is "Foo Keyboard Shortcuts"; with an empty
// title the root's name is used.
String CommandOption::getExportTitle ()
{
    String title (RuntimeEnvironment::root ().getTitle ());
    title.append (String (" "));
    title.append (kKeyboardShortcuts.getText ());
    return title;
}

bool CommandOption::saveUserKeyMapping ()
{
    ICommandTable* table = GetCommandTable ();
    ISystem* system = GetSystem ();
    if (!table || !system)
        return false;
    Url url;
    // No folder for application support: nothing is saved and the answer is false.
    if (!system->getFolder (url, ISystem::kAppSupportFolder))
        return false;
    // The folder is made when missing, and making it is not checked here; saveKeyMapping's own
    // answer decides the result.
    if (IFileSystem* files = GetFileSystem (); files && !files->exists (url))
        files->makeFolder (url);
    // The file is "user" in that folder, with the extension of the command table's key-mapping
    // file type added below.
    url.descend (String ("user"), IUrl::kFile);
    url.setExtension (table->getKeyMappingFileType ().getExtension (), false);
    return table->saveKeyMapping (url) == kResultOk;
}

bool CommandOption::exportShortcuts (const IUrl& url, IUnknownIterator* categories)
{
    // writeDocument's answer is what the lambda gives back to AtomicFile::replace; the iterator is
    // captured as a pointer, so it must stay alive through the call.
    return AtomicFile::replace (url, [categories] (IStream& stream) { return writeDocument (stream, categories); });
}

bool CommandOption::exportShortcutsAndShow ()
{
    ISystem* system = GetSystem ();
    IFileTypeRegistry* types = GetFileTypeRegistry ();
    if (!system || !types)
        return false;
    AutoPtr<ICommandEditorModel> model = createInstance<ICommandEditorModel> (kCommandEditorModelClass);
    if (!model)
        return false;
    Url url;
    if (!system->getFolder (url, ISystem::kContentFolder))
        return false;
    if (IFileSystem* files = GetFileSystem (); files && !files->exists (url))
        files->makeFolder (url);
    // LegalFileName makes a file name of the export title.
    url.descend (LegalFileName (getExportTitle ()), IUrl::kFile);
    // When the registry knows no HTML type, the file keeps no extension and no file type.
    if (const FileType* html = types->getStandardType (IFileTypeRegistry::kHtmlFile))
    {
        url.setExtension (html->getExtension (), false);
        url.setFileType (*html, false);
    }

    // The iterator is held until return, so it outlives the export that walks it.
    AutoPtr<IUnknownIterator> categories = adopt (model->newCategoryIterator ());
    if (!exportShortcuts (url, categories.get ()))
        return false;
    // Without a system shell nothing is shown, yet the answer stays true because the export
    // succeeded.
    if (ISystemShell* shell = GetSystemShell ())
        shell->openUrl (url, 0);
    return true;
}

} // namespace Tyx
