#pragma once

#include "browser/dragdrop/FileDraghandlerBase.h"
#include "core/containers/ObjectArray.h"
#include "core/converters/IFilePromise.h"
#include "core/converters/IObjectConverter.h"

namespace Tyx::Browsable {

/// Writes dragged objects that are no files as files into the folder node under the pointer (or the nearest
/// ancestor folder that takes files): a dragged file promise, or the promises the registered export filters
/// make of a dragged object. Filters that offer a format choice are alternatives: the sprite lists each with a
/// check mark, and each new press of a modifier key chooses the next one. After the drop a file exporter writes
/// the files under the progress dialog.
class FileExportDraghandler : public FileDraghandlerBase
{
    TYX_DECLARE_CLASS (FileExportDraghandler, FileDraghandlerBase)

public:
    /// One promised file and the filter that made it (none for a dragged promise).
    class Entry : public Object
    {
    public:
        Entry (IFilePromise* promise, IExportFilter* filter);  ///< both retained

        IFilePromise* getPromise () const { return promise; }
        IExportFilter* getFilter () const { return filter; }

    private:
        AutoPtr<IFilePromise> promise;
        AutoPtr<IExportFilter> filter;
    };

    /// The promises of one export filter that offers a format choice.
    class Alternative : public Object
    {
    public:
        explicit Alternative (IExportFilter* filter);  ///< retained; the title is its file type's description

        const String& getTitle () const { return title; }
        IExportFilter* getFilter () const { return filter; }
        int32 getLineIndex () const { return lineIndex; }          ///< the check line; -1 before the sprite
        void setLineIndex (int32 index) { lineIndex = index; }
        ObjectArray& getEntries () { return entries; }              ///< of Entry, owned
        const ObjectArray& getEntries () const { return entries; }

    private:
        String title;
        AutoPtr<IExportFilter> filter;
        int32 lineIndex = -1;
        ObjectArray entries {10};
    };

    FileExportDraghandler (IView* view, INodeHost* browser);     ///< searches the parents for a target

    /// The object as entries: a promise itself, else the promises of the export filters; false for none.
    bool collectEntries (IUnknown* object, IUnknown* context);
    /// The alternative of the filter, made and appended on first use.
    Alternative* getAlternative (IExportFilter* filter);
    /// The alternative at the index becomes the chosen one and the check lines are redrawn; an index outside
    /// the list changes nothing.
    void selectAlternative (int32 index);
    /// "[x] " for the chosen alternative, "[  ] " for the others, then its title.
    static String formatAlternativeLine (const Alternative& alternative, bool chosen);

    // IDragHandler
    bool dragOver (const DragEvent& event) override;   ///< the drop text; a new modifier press picks the next format
    bool afterDrop (const DragEvent& event) override;  ///< writes the plain entries and the chosen alternative's

    // DragHandler
    IUnknown* acceptItem (IUnknown* object, IUnknown* context) override;   ///< the object when it gives entries
    void buildSprite () override;                      ///< the header, the entries, the alternatives

    bool hasDownload () const { return isDownload; }
    int32 getSelectedAlternative () const { return selectedAlternative; }
    const ObjectArray& getEntries () const { return entries; }             ///< of Entry
    const ObjectArray& getAlternatives () const { return alternatives; }   ///< of Alternative

protected:
    bool isDownload = false;        ///< a collected promise is a download
    int32 selectedAlternative = 0;
    int32 lastModifiers = 0;        ///< the modifier bits the previous dragOver saw
    ObjectArray entries {10};       ///< exported in every case
    ObjectArray alternatives {10};

    /// A sprite line for the promise: the name its file gets (empty when it cannot tell), and its type's icon.
    void addEntryLine (const Entry& entry, int32 order);
};

} // namespace Tyx::Browsable
