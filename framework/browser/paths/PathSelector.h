#pragma once

#include "app/components/Component.h"
#include "core/url/Url.h"

namespace Tyx {

class ListParam;

/// The component "PathSelector" behind a form's folder field: one selected URL, shown as its native path in
/// "pathString", and "selectPath", which asks the user for another folder. Kept in memory only.
class PathSelector : public Component
{
    TYX_DECLARE_CLASS (PathSelector, Component)

public:
    explicit PathSelector (const String& name = String ());

    /// Selects the URL (a copy), shows its path and signals "changed".
    virtual void setPath (const IUrl& url);
    virtual void setEnabled (bool state);
    const Url& getPath () const { return path; }

    /// Asks for a folder, opening at the selected one; true when one was chosen (and selected).
    bool browse ();

    // IParamObserver
    tresult paramChanged (IParameter* parameter) override;

    // Object
    Object* clone () const override;            ///< a new selector of the same URL

protected:
    Url path;
};

/// A selector with the menu "pathHistory" of every folder selected so far (and the volumes, when asked), which
/// ends with "Select...".
class PathSelectorWithHistory : public PathSelector
{
    TYX_DECLARE_CLASS (PathSelectorWithHistory, PathSelector)

public:
    explicit PathSelectorWithHistory (const String& name = String ());

    /// The entry's index; a URL already there keeps its entry. The first entry of an empty history is selected.
    int32 addToHistory (const IUrl& url, const String& title);
    /// Adds every mounted volume whose type's bit (type AND 31) is set in the mask; answers how many.
    int32 addVolumes (int32 typeMask);

    // PathSelector
    void setPath (const IUrl& url) override;
    void setEnabled (bool state) override;

    // Object
    void notify (ISubject* subject, IMessage& message) override;   ///< "extendMenu": a separator and "Select..."
    Object* clone () const override;

    // IParamObserver
    tresult paramChanged (IParameter* parameter) override;

    // ICommandHandler
    bool interpretCommand (const CommandMsg& message) override;

private:
    ListParam* history () const;
};

} // namespace Tyx
