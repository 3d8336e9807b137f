#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

class IUnknownIterator;
class String;
struct CommandDescription;
struct KeyEvent;

/// The editor of key bindings (made by class, kCommandEditorClass): the user changes the bindings of the
/// command table's commands.
class ICommandEditor : public IUnknown
{
public:
    /// Runs the editor modally; 0 when the user confirmed the changes (the program then saves the key mapping).
    virtual int32 run () = 0;

    static constexpr UIDBytes iid = uidFromText ("{DAE093AE-BA4E-435B-A1B6-A38E926442F8}");
};

/// The headless command editor's record, shared by every instance: a run takes the next queued answer, else it
/// answers 1 (cancelled).
class ICommandEditorRecorder : public IUnknown
{
public:
    virtual void queueAnswer (int32 result) = 0;
    virtual int32 countRuns () = 0;         ///< since the last clear
    virtual void clearRuns () = 0;          ///< forgets the count and the queue

    static constexpr UIDBytes iid = uidFromText ("{4a7e2c19-6d0b-4f83-b5e1-9c3d80a6f274}");
};

/// The commands of the command table as the command editor shows them (made by class,
/// kCommandEditorModelClass): categories in the order their first command was registered.
class ICommandEditorModel : public IUnknown
{
public:
    /// A new iterator (count 1) over the categories; each element answers ICommandCategory.
    virtual IUnknownIterator* newCategoryIterator () = 0;

    static constexpr UIDBytes iid = uidFromText ("{e5a0b3c7-2f64-4d19-8b7e-31c9d6f2a058}");
};

/// A category of commands.
class ICommandCategory : public IUnknown
{
public:
    virtual void getTitle (String& title) = 0;                 ///< translated
    /// A new iterator (count 1) over its commands in registration order; each answers ICommandItem.
    virtual IUnknownIterator* newCommandIterator () = 0;

    static constexpr UIDBytes iid = uidFromText ("{91d4f6e2-0b38-4a7c-a5d3-6e8f2c1b7049}");
};

/// One command with its key bindings.
class ICommandItem : public IUnknown
{
public:
    virtual void getDescription (CommandDescription& description) = 0;
    /// A new iterator (count 1) over its key bindings in order; each answers IKeyBinding.
    virtual IUnknownIterator* newBindingIterator () = 0;

    static constexpr UIDBytes iid = uidFromText ("{3c8b1e5d-7a20-4f96-b4c3-0d6e9a2f1b87}");
};

/// One key binding of a command.
class IKeyBinding : public IUnknown
{
public:
    virtual void getKey (KeyEvent& key) = 0;

    static constexpr UIDBytes iid = uidFromText ("{b2f7a94c-1e63-4d05-9c8a-5f0d3e6b7a21}");
};

} // namespace Tyx
