#include "browser/dragdrop/FileExportDraghandler.h"

#include "browser/fileops/FileExporter.h"
#include "browser/files/FileIcons.h"
#include "core/containers/UnknownList.h"
#include "core/converters/ObjectConverter.h"
#include "tyx/core/filetypes/FileType.h"
#include "tyx/gui/Events.h"
#include "tyx/gui/IDragSession.h"
#include "tyx/gui/IImage.h"
#include "tyx/translation/TranslatedString.h"

namespace Tyx::Browsable {

MetaClass FileExportDraghandler::metaClass (&FileDraghandlerBase::metaClass, "FileExportDraghandler", nullptr,
                                            nullptr, true);

namespace {

const TranslationScope fileExportScope ("FileExport");
const TranslatedString kExport ("Export");
// "%(1)" is filled with the target folder's name by formatTargetText.
const TranslatedString kExportTo ("Export to \"%(1)\"");
const TranslatedString kDownload ("Download");
const TranslatedString kDownloadTo ("Download to \"%(1)\"");
const TranslationScopeEnd fileExportScopeEnd;

} // namespace

FileExportDraghandler::Entry::Entry (IFilePromise* promise, IExportFilter* filter)
{
    this->promise.share (promise);
    this->filter.share (filter);
}

FileExportDraghandler::Alternative::Alternative (IExportFilter* filter)
{
    this->filter.share (filter);
    // The alternative deletes its entries when it goes.
    entries.setOwnsObjects (true);
    FileType type;
    // The title stays empty when the filter gives no file type.
    if (filter && filter->getFileType (type))
        title = type.getDescription ();
}

FileExportDraghandler::FileExportDraghandler (IView* view, INodeHost* browser) : FileDraghandlerBase (view, browser)
{
    // A drop over a node that refuses it goes to its nearest accepting ancestor.
    flags |= kSearchParents;
    entries.setOwnsObjects (true);
    alternatives.setOwnsObjects (true);
}

IUnknown* FileExportDraghandler::acceptItem (IUnknown* object, IUnknown* context)
{
    if (!object || !collectEntries (object, context))
        return nullptr;
    // The accepted object is handed back with one more reference, which the caller owns.
    object->retain ();
    return object;
}

bool FileExportDraghandler::collectEntries (IUnknown* object, IUnknown* context)
{
    // A dragged promise is used directly; the export filters are not asked about it.
    if (UnknownPtr<IFilePromise> promise (object); promise)
    {
        // Once set, the flag is never cleared: a single download among the promises makes the
        // texts say "Download".
        if (promise->isDownload ())
            isDownload = true;
        entries.add (new Entry (promise, nullptr));
        return true;
    }

    bool any = false;
    // The walk survives removals and each filter is kept for its call: a filter may unregister itself (or
    // another) while it is asked.
    for (LinkedList<IExportFilter*>::Walk walk (ObjectConverter::instance ()->getExportFilters ()); auto* node = walk.next ();)
    {
        AutoPtr<IExportFilter> filter;
        filter.share (node->item);
        auto promises = makeAuto<UnknownList> ();
        // A filter that collects nothing is skipped; its empty list is freed with the AutoPtr.
        if (!filter->collectFilePromises (*promises, object, context))
            continue;
        AutoPtr<IUnknownIterator> iterator = adopt (promises->createIterator ());
        while (iterator && !iterator->done ())
        {
            UnknownPtr<IFilePromise> promise (iterator->nextUnknown ());
            // Items that are not promises are skipped.
            if (!promise)
                continue;
            if (promise->isDownload ())
                isDownload = true;
            auto* entry = new Entry (promise, filter);
            const char* format = filter->getFormat ();
            // A null or empty format makes the entry a plain entry. Otherwise the entry joins its
            // filter's alternative: two filters with formats give two alternatives.
            if (!format || !*format)
                entries.add (entry);
            else
                getAlternative (filter)->getEntries ().add (entry);
            any = true;
        }
    }
    return any;
}

FileExportDraghandler::Alternative* FileExportDraghandler::getAlternative (IExportFilter* filter)
{
    // Matched by filter pointer, so the alternatives keep the order in which their filters first
    // gave a promise.
    for (int32 i = 0; i < alternatives.count (); i++)
        if (auto* alternative = static_cast<Alternative*> (alternatives.at (i)); alternative->getFilter () == filter)
            return alternative;
    auto* alternative = new Alternative (filter);
    alternatives.add (alternative);
    return alternative;
}

void FileExportDraghandler::selectAlternative (int32 index)
{
    if (index < 0 || index >= alternatives.count () || !alternatives.at (index))
        return;
    selectedAlternative = index;
    // Before the sprite exists only the index changes; buildSprite reads it later.
    if (!sprite)
        return;
    for (int32 i = 0; i < alternatives.count (); i++)
    {
        const auto* alternative = static_cast<const Alternative*> (alternatives.at (i));
        // Lines still at -1 are skipped. With a single alternative no check line is ever placed.
        if (alternative->getLineIndex () >= 0)
            DragSpriteBuilder::replaceItemText (sprite, alternative->getLineIndex (), formatAlternativeLine (*alternative, i == index));
    }
}

String FileExportDraghandler::formatAlternativeLine (const Alternative& alternative, bool chosen)
{
    String line (chosen ? "[x] " : "[  ] ");
    line.append (alternative.getTitle ());
    return line;
}

void FileExportDraghandler::addEntryLine (const Entry& entry, int32 order)
{
    // A line even for a promise that cannot name its file: the alternatives' check lines count on one per entry.
    IFilePromise* promise = entry.getPromise ();
    String name;
    FileType type;
    if (promise)
    {
        // The name can stay empty; the line is added anyway.
        FileExporter::makeFileName (name, *promise);
        promise->getFileType (type);
    }
    // Without a promise the icon is made for an empty file type.
    AutoPtr<IImage> icon = adopt (FileIcons::instance ()->createFileIcon (type));
    spriteBuilder.addItem (icon, name, order);
}

void FileExportDraghandler::buildSprite ()
{
    spriteBuilder.addHeader (isDownload ? kDownload : kExport, 0);
    int32 line = 1;
    for (int32 i = 0; i < entries.count (); i++)
        addEntryLine (*static_cast<const Entry*> (entries.at (i)), line++);

    // A single alternative offers no choice. Its entries are listed like plain ones, without a
    // check line, and afterDrop still exports them because selectedAlternative starts at 0.
    if (alternatives.count () == 1)
    {
        const ObjectArray& only = static_cast<const Alternative*> (alternatives.at (0))->getEntries ();
        for (int32 i = 0; i < only.count (); i++)
            addEntryLine (*static_cast<const Entry*> (only.at (i)), line++);
        return;
    }
    for (int32 a = 0; a < alternatives.count (); a++)
    {
        auto* alternative = static_cast<Alternative*> (alternatives.at (a));
        alternative->setLineIndex (line);
        spriteBuilder.addItem (formatAlternativeLine (*alternative, a == selectedAlternative), line++);
        const ObjectArray& own = alternative->getEntries ();
        for (int32 i = 0; i < own.count (); i++)
            addEntryLine (*static_cast<const Entry*> (own.at (i)), line++);
    }
}

bool FileExportDraghandler::dragOver (const DragEvent& event)
{
    DragHandler::dragOver (event);

    String text;
    if (targetNode)
        text = formatTargetText (isDownload ? kDownloadTo : kExportTo);
    else
        text = isDownload ? kDownload : kExport;
    DragSpriteBuilder::replaceItemText (sprite, 0, text);

    // Only a change in the modifier bits counts. Holding a key does not keep cycling, and a
    // release does not advance. With 3 alternatives and index 2 chosen, a new press wraps the
    // choice to 0.
    const int32 modifiers = event.keys & kModifierMask;
    if (modifiers != lastModifiers)
    {
        lastModifiers = modifiers;
        if (modifiers != 0 && alternatives.count () >= 2)
            selectAlternative (selectedAlternative + 1 < alternatives.count () ? selectedAlternative + 1 : 0);
    }

    if (event.session)
        event.session->setResult (targetNode ? 2 : 0);
    return true;
}

bool FileExportDraghandler::afterDrop (const DragEvent& event)
{
    DragHandler::afterDrop (event);
    // Without a target the url is a former target's, or empty: nothing is written there.
    if (!targetNode)
        return true;

    auto exporter = makeAuto<FileExporter> ();
    exporter->setDestination (targetUrl);
    for (int32 i = 0; i < entries.count (); i++)
        exporter->addPromise (static_cast<const Entry*> (entries.at (i))->getPromise ());
    // With no alternatives, only the plain entries are exported.
    if (selectedAlternative >= 0 && selectedAlternative < alternatives.count ())
    {
        const ObjectArray& chosen = static_cast<const Alternative*> (alternatives.at (selectedAlternative))->getEntries ();
        for (int32 i = 0; i < chosen.count (); i++)
            exporter->addPromise (static_cast<const Entry*> (chosen.at (i))->getPromise ());
    }
    // The exporter's batch tells the user what failed or was cancelled; the drop itself is over either way.
    static_cast<void> (exporter->run (String ()));
    return true;
}

} // namespace Tyx::Browsable
