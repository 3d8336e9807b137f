#pragma once

// The few types the parameter kinds use of the GUI module (colours, palettes, images, the command table and
// colour names) and of the component layer (command handlers, extensions), each declared with only what
// parameters call. The modules' own declarations take their place when they are in the tree.

#include "tyx/base/IUnknown.h"
#include "tyx/strings/CString.h"

namespace Tyx {

class String;

/// An RGBA colour; packed as red | green << 8 | blue << 16 | alpha << 24, stored as those four bytes.
struct Color
{
    uint8 red = 0;
    uint8 green = 0;
    uint8 blue = 0;
    uint8 alpha = 255;

    /// The colour of a packed value.
    static constexpr Color fromPacked (uint32 packed)
    {
        return Color {static_cast<uint8> (packed), static_cast<uint8> (packed >> 8), static_cast<uint8> (packed >> 16),
                      static_cast<uint8> (packed >> 24)};
    }
    /// The packed form.
    constexpr uint32 toPacked () const
    {
        return uint32 (red) | uint32 (green) << 8 | uint32 (blue) << 16 | uint32 (alpha) << 24;
    }
    constexpr bool operator== (const Color& other) const { return toPacked () == other.toPacked (); }
};

/// The command record handed to command handlers.
struct CommandMsg
{
    static constexpr int32 kCheckOnly = 0x1;    ///< only ask whether the command would be handled

    CString category;
    CString name;
    IUnknown* invoker = nullptr;                ///< the object that sends the command (a menu item, a parameter)
    int32 flags = 0;
};

/// Takes commands: components and browser nodes.
class ICommandHandler : public IUnknown
{
public:
    virtual bool checkCommandCategory (const CString& category) = 0;   ///< takes commands of that category
    virtual bool interpretCommand (const CommandMsg& command) = 0;     ///< handled (or, check-only, would be)

    static constexpr UIDBytes iid = uidFromText ("{cb8108a9-dc88-4152-ade0-c3ae489d75b5}");
};

/// Named extensions of a component; "Resolver" is the one parameters ask for.
class IExtensible : public IUnknown
{
public:
    virtual IUnknown* getExtension (const CString& name) = 0;  ///< no reference added; null when none

    static constexpr UIDBytes iid = uidFromText ("{e28156bc-674a-4663-81e3-77274637f226}");
};

/// A palette of the GUI module that a colour or list control offers.
class IPalette : public IUnknown
{
public:
    static constexpr UIDBytes iid = uidFromText ("{bc2a3778-2bb7-4144-932d-dd5e85f41415}");
};

/// A palette of colours, which a colour parameter steps through.
class IColorPalette : public IUnknown
{
public:
    virtual void nextColor (Color& color, int32 reserved1, int32 reserved2) = 0;      ///< the colour after it
    virtual void previousColor (Color& color, int32 reserved1, int32 reserved2) = 0;  ///< the colour before it

    static constexpr UIDBytes iid = uidFromText ("{f1b7737d-26ca-45ce-9338-1c693c17d650}");
};

/// An image of the GUI module; parameters only hold it.
class IImage : public IUnknown
{
public:
    static constexpr UIDBytes iid = uidFromText ("{184c6791-8392-4569-a15d-883ea95a6dc5}");
};

/// The GUI module's services that parameters call: the command table and the graphics helper's colour names.
class IParamGuiServices
{
public:
    virtual ~IParamGuiServices () = default;

    /// The command table's execute: mode 0 only asks, 1 runs; true when handled.
    virtual bool executeCommand (const CommandMsg& command, int32 mode) = 0;
    /// The colour's name (at most 255 characters); false when there is none.
    virtual bool colorToName (String& name, const Color& color) = 0;
    /// Reads a colour name (8-bit, at most 255 bytes); false when it is not one.
    virtual bool colorFromName (Color& color, const char* name) = 0;
};

/// The services parameters use; null (the default) makes commands unhandled and colours nameless.
IParamGuiServices* getParamGuiServices ();
/// Installs the services (not owned; null removes them).
void setParamGuiServices (IParamGuiServices* services);

} // namespace Tyx
