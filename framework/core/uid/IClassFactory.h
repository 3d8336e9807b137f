#pragma once

#include "core/uid/UID.h"
#include "tyx/base/IUnknown.h"
#include "tyx/strings/String.h"

namespace Tyx {

class IAttributeList;

/// Creates objects of the classes it knows, by class identifier.
class IClassAllocator : public IUnknown
{
public:
    /// A new object of the class, answered for the interface (the caller holds that one reference);
    /// 0x80040154 for a class it does not know.
    virtual tresult createInstance (const UID& classID, const UID& interfaceID, void** object) = 0;

    static constexpr UIDBytes iid = uidFromText ("{c489642f-ed26-490f-b60a-67886458b0c1}");
};

/// What a class factory tells about one of its classes.
struct ClassDescription
{
    int32 flags = 0;
    UID classID;
    String category;
    String name;
    String subCategory;
    String description;
};

/// What a class factory tells about itself; kept and handed out as it stands.
struct FactoryInfo
{
    int32 value1 = 0;
    int32 value2 = 0;
    String texts[5];
};

/// The table of creatable classes that a module offers.
class IClassFactory : public IClassAllocator
{
public:
    virtual void getFactoryInfo (FactoryInfo& info) = 0;
    virtual int32 countClasses () = 0;
    virtual bool getClassDescription (ClassDescription& description, int32 index) = 0;     ///< false outside 0..count-1
    virtual bool getClassAttributes (IAttributeList& list, const UID& classID) = 0;        ///< true when any were added

    static constexpr UIDBytes iid = uidFromText ("{beac2a68-8c44-4ce3-b446-589bd9215cee}");
};

} // namespace Tyx
