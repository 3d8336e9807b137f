#pragma once

// The interfaces of the preset model: presets, the handlers that make and open preset files, collections of
// presets, and the registry that opens a preset by url.

#include "tyx/base/Unknown.h"

namespace Tyx {

class FileType;
class IAttributeList;
class IPresetDescriptor;
class IUrl;
class String;

/// A preset: a name, meta information, an optional url and a stored state it can give to a data object.
class IPreset : public IUnknown
{
public:
    virtual bool isReadOnly () = 0;                             ///< the preset may not be written
    virtual bool hasSecondFlag () = 0;                          ///< bit 1 of the preset's flags
    virtual const String& getName () = 0;                       ///< display name
    virtual IAttributeList* getMetaInfo () = 0;                 ///< meta information or null (not retained)
    virtual bool getUrl (IUrl& url) = 0;                        ///< copies the location; true when not empty
    virtual IUnknown* getData () = 0;                           ///< the object given at construction, or null
    [[nodiscard]] virtual bool store (IUnknown* data) = 0;                    ///< takes the state of a data object
    [[nodiscard]] virtual bool restore (IUnknown* data) = 0;                  ///< gives the stored state to a data object
    [[nodiscard]] virtual bool writeDescriptor (IPresetDescriptor& descriptor) = 0;  ///< meta information into its data stream
    [[nodiscard]] virtual bool readDescriptor (IPresetDescriptor& descriptor) = 0;   ///< and back

    static constexpr UIDBytes iid = uidFromText ("{340B7644-8EEE-4F23-B9D3-FEF08F20DADF}");
};

/// Makes and opens the preset files of one file type.
class IPresetFileHandler : public IUnknown
{
public:
    virtual int32 getFlags () = 0;                                                  ///< capability bits
    virtual bool canHandle (IUnknown* data) = 0;                                    ///< presets of this data object
    [[nodiscard]] virtual bool getWriteLocation (IUrl& url, IAttributeList* meta) = 0;            ///< folder of a new preset
    virtual bool getReadLocation (IUrl& url, IAttributeList* meta, int32 index) = 0; ///< false past the last
    virtual bool getSubFolder (String& folder, IAttributeList* meta) = 0;           ///< below a location
    virtual const FileType& getFileType () = 0;                 ///< an invalid, empty type when none
    virtual IPreset* openPreset (const IUrl& url) = 0;          ///< a new preset on an existing file, or null
    virtual IPreset* createPreset (const IUrl& url, IUnknown* metaInfo) = 0;    ///< for a file still to be written

    static constexpr UIDBytes iid = uidFromText ("{4351B0E8-A282-45AE-BF9C-1A9D44A45B58}");
};

/// A preset that holds several presets.
class IPresetCollection : public IUnknown
{
public:
    virtual int32 countPresets () = 0;
    virtual IPreset* getPreset (int32 index) = 0;               ///< a new reference; null outside 0..count-1
    virtual IPreset* findPreset (IAttributeList* parameters) = 0;   ///< chosen by url parameters
    virtual IPreset* addPreset (IAttributeList* meta) = 0;      ///< a new member with a copy of the meta information

    static constexpr UIDBytes iid = uidFromText ("{F860434E-E8DE-4307-8DBD-C91A3C5F5BC6}");
};

/// Opens a preset by url through the handler of its file type.
class IPresetFileRegistry : public IUnknown
{
public:
    virtual IPreset* openPreset (const IUrl& url) = 0;

    static constexpr UIDBytes iid = uidFromText ("{6C19F466-C0C3-4C91-8B1E-5E0029C674A8}");
};

/// What a data object offers to take the presets of a collection (implemented outside this system).
class IPresetCollectionTarget : public IUnknown
{
public:
    [[nodiscard]] virtual bool restorePresets (IPresetCollection& collection) = 0;

    static constexpr UIDBytes iid = uidFromText ("{30802B95-7BCE-481D-A138-4BD0651C71BB}");
};

} // namespace Tyx
