#pragma once

#include "core/attributes/AttributeAccessor.h"
#include "core/uid/UID.h"

namespace Tyx {

struct PlugInClassInfo;

/// Names the meta-information keys of a preset (the attributes of its package information).
class PresetMetaAttributes : public AttributeAccessor
{
public:
    using AttributeAccessor::AttributeAccessor;

    // Keys of the meta information.
    static constexpr const char* kMimeType = "Document:MimeType";
    static constexpr const char* kCreator = "Document:Creator";
    static constexpr const char* kGenerator = "Document:Generator";
    static constexpr const char* kTitle = "Document:Title";
    static constexpr const char* kDescription = "Document:Description";
    static constexpr const char* kDataFile = "Preset:DataFile";
    static constexpr const char* kDataMimeType = "Preset:DataMimeType";
    static constexpr const char* kSubFolder = "Preset:SubFolder";
    static constexpr const char* kClassID = "Class:ID";
    static constexpr const char* kClassName = "Class:Name";
    static constexpr const char* kCategory = "Class:Category";
    static constexpr const char* kSubCategory = "Class:SubCategory";
    static constexpr const char* kVendor = "Class:Vendor";

    // Each the text of its key; empty when the key is missing or not a string.
    String getTitle () const { return getString (kTitle); }
    String getCreator () const { return getString (kCreator); }
    String getGenerator () const { return getString (kGenerator); }
    String getCategory () const { return getString (kCategory); }
    String getSubFolder () const { return getString (kSubFolder); }
    String getVendor () const { return getString (kVendor); }
    String getDescription () const { return getString (kDescription); }
    String getClassName () const { return getString (kClassName); }
    String getDataFile () const { return getString (kDataFile); }

    /// "Class:ID" as a UID; false when missing or no UID.
    bool getClassID (UID& uid) const;
    /// Writes the braced text form.
    void setClassID (const UIDBytes& uid);

    /// Fills the class keys from the plug-in manager's description of a class: ID, name, category, sub
    /// category, and the vendor: the class's attribute "Class:Vendor", else the vendor of its module.
    void assignClass (const PlugInClassInfo& description);
};

} // namespace Tyx
