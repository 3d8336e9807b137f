#pragma once

#include "core/boxed/IDateTime.h"
#include "core/boxed/IVariant.h"
#include "core/diagnostics/IFormatter.h"
#include "core/objects/Object.h"
#include "core/uid/UID.h"
#include "tyx/base/Variant.h"
#include "tyx/strings/String.h"

namespace Tyx {

/// Plain values wrapped as framework objects, so that they can be kept in containers, queued in attribute
/// lists, handed to scripts and written to archives. Archives name them "UID", "Variant", "String" and
/// "DateTime".
namespace Boxed {

/// A UID as an object; archived as "uid" in the braced text form.
class UID : public Object
{
    TYX_DECLARE_CLASS (UID, Tyx::Object)

public:
    UID () = default;                                               ///< the null UID
    explicit UID (const Tyx::UID& value) : value (value) {}

    const Tyx::UID& getUID () const { return value; }
    void setUID (const Tyx::UID& uid) { value = uid; }

    Object* clone () const override { return new UID (value); }
    bool equals (const Object& other) const override;               ///< the same 16 bytes
    int32 getHashCode (int32 size) const override;                  ///< lookup3 of the bytes
    bool save (const Storage& storage) const override;
    bool load (const Storage& storage) override;                    ///< false for a missing or malformed "uid"
    bool toString (Tyx::String& text, int32 flags = 0) const override;     ///< the braced form
    /// "equals" (a braced UID text or an object): the integer 1 or 0.
    bool invokeMethod (Tyx::Variant& result, Message& call) override;

private:
    Tyx::UID value;
};

/// A Variant as an object. It keeps no state in archives: it reads back as the integer 0.
class Variant : public Object, public IVariant
{
    TYX_DECLARE_CLASS (Variant, Tyx::Object)

public:
    Variant () : value (int64 (0)) {}                               ///< the integer 0
    /// Holds a reference where the value holds one.
    explicit Variant (const Tyx::Variant& value) : value (value) {}

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Object::retain (); }
    uint32 release () override { return Object::release (); }

    // IVariant
    void setVariant (const Tyx::Variant& newValue) override { value = newValue; }
    void getVariant (Tyx::Variant& out) override { out = value; }

    const Tyx::Variant& getValue () const { return value; }        ///< as held

    Object* clone () const override { return new Variant (value); }
    /// Framework objects by their own equals, other values by Variant equality.
    bool equals (const Object& other) const override;
    int32 compare (const Object& other) const override;             ///< 0 when equal, else Variant ordering
    int32 getHashCode (int32 size) const override;                  ///< agrees with equals
    /// A framework object's own text, any other value in the Variant text form.
    bool toString (Tyx::String& text, int32 flags = 0) const override;

protected:
    Tyx::Variant value;
};

/// A boxed Variant that shows a name as its text (entries of list parameters). Answers as Boxed::Variant.
class VariantWithName : public Variant
{
public:
    VariantWithName (const Tyx::Variant& value, const Tyx::String& name) : Variant (value), name (name) {}

    const Tyx::String& getName () const { return name; }

    Object* clone () const override { return new VariantWithName (value, name); }
    bool toString (Tyx::String& text, int32 flags = 0) const override;    ///< the name

private:
    Tyx::String name;
};

/// A String as an object; archived as "text".
class String : public Object
{
    TYX_DECLARE_CLASS (String, Tyx::Object)

public:
    String () = default;                                            ///< the empty text
    explicit String (const Tyx::String& text) : text (text) {}

    const Tyx::String& getText () const { return text; }
    void setText (const Tyx::String& newText) { text = newText; }

    Object* clone () const override { return new String (text); }
    bool equals (const Object& other) const override;               ///< letter case significant
    int32 compare (const Object& other) const override;             ///< code-unit order, letter case significant
    int32 getHashCode (int32 size) const override;                  ///< the String hash
    bool save (const Storage& storage) const override;
    bool load (const Storage& storage) override;                    ///< a "text" that is no string reads as empty
    bool toString (Tyx::String& result, int32 flags = 0) const override;   ///< the text

private:
    Tyx::String text;
};

/// A date and time as an object, compared by its seconds value (milliseconds do not count); archived as
/// "time" in the portable text form.
class DateTime : public Object, public IDateTime
{
    TYX_DECLARE_CLASS (DateTime, Tyx::Object)

public:
    DateTime () = default;                                          ///< 1900-01-01 00:00:00.000
    explicit DateTime (const Tyx::DateTime& value) : value (value) {}

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Object::retain (); }
    uint32 release () override { return Object::release (); }

    // IDateTime
    tresult setDateTime (const Tyx::DateTime& newValue) override;
    tresult getDateTime (Tyx::DateTime& out) override;

    const Tyx::DateTime& getValue () const { return value; }

    /// An ordering key in seconds in which every month counts 31 days; milliseconds do not count.
    static int64 toSeconds (const Tyx::DateTime& value);
    /// The portable text form "YYYY/MM/DD hh:mm:ss.mmm" that archives store.
    static Tyx::String toPortableString (const Tyx::DateTime& value);
    /// Reads the portable text form (its first 255 characters); every field the text does not reach becomes 0.
    static void fromPortableString (Tyx::DateTime& value, const Tyx::String& text);

    Object* clone () const override { return new DateTime (value); }
    bool equals (const Object& other) const override;
    int32 compare (const Object& other) const override;
    int32 getHashCode (int32 size) const override;                  ///< of the seconds value, as equals
    bool save (const Storage& storage) const override;
    bool load (const Storage& storage) override;                    ///< fields the text does not reach become 0

    // IObject
    /// "year", "month", "day", "hour", "minute", "second", "ms" as integers.
    bool getProperty (Tyx::Variant& result, const MemberID& id) override;
    /// The same names, from an integer or a double (truncated); other values set 0.
    bool setProperty (const MemberID& id, const Tyx::Variant& newValue) override;
    bool invokeMethod (Tyx::Variant& result, Message& call) override;     ///< "toSeconds"

private:
    Tyx::DateTime value;

    int32* field (const char* name);
};

/// A formatter as an object, so that scripts can print and scan with it. Never created by name.
class Formatter : public Object, public IFormatter
{
    TYX_DECLARE_CLASS (Formatter, Tyx::Object)

public:
    Formatter () = default;                                         ///< no formatter
    explicit Formatter (IFormatter* formatter) { this->formatter.share (formatter); }     ///< retains it

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Object::retain (); }
    uint32 release () override { return Object::release (); }

    // IFormatter (forwarded; false without a formatter)
    bool isNormalized () override;
    bool print (Tyx::String& text, const Tyx::Variant& value) override;
    bool scan (Tyx::Variant& value, const Tyx::String& text) override;

    IFormatter* getFormatter () const { return formatter; }        ///< borrowed; may be null

    Object* clone () const override { return new Formatter (formatter); }    ///< shares the formatter
    /// "print" (value) → the text as a string; "scan" (text) → the value.
    bool invokeMethod (Tyx::Variant& result, Message& call) override;

private:
    AutoPtr<IFormatter> formatter;
};

} // namespace Boxed
} // namespace Tyx
