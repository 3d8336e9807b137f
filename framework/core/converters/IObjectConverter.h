#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

class FileType;
class IStream;
class IUnknownList;

/// Turns one object into another kind of object (a file URL into a preset, say).
class IConvertFilter : public IUnknown
{
public:
    /// The object (any of its interfaces) can be turned into something of the type (an interface or class ID).
    virtual bool canConvert (IUnknown* object, UIDRef type) = 0;
    /// The converted object (a new reference for the caller), or null.
    virtual IUnknown* convert (IUnknown* object, UIDRef type) = 0;

    static constexpr UIDBytes iid = uidFromText ("{b8f8d127-f618-49cd-b3b7-2e1fec4a7ab8}");
};

/// Turns data (clipboard bytes, dropped text) into objects. The format is an 8-bit text naming the data's
/// kind ("TEXT" for 8-bit text, "UNICODE" for UTF-16); the type asks for an interface or class (null: any).
class IImportFilter : public IUnknown
{
public:
    /// The data at the stream's position can be imported; the stream may be read, its position is undefined
    /// afterwards.
    virtual bool canImport (IStream* stream, const char* format, UIDRef type) = 0;
    /// The imported object (a new reference for the caller), or null.
    virtual IUnknown* import (IStream* stream, const char* format, UIDRef type) = 0;

    static constexpr UIDBytes iid = uidFromText ("{eff0d18e-d6e6-45ba-a39d-54635385619d}");
};

/// Turns an object into file promises: files that are written only when a drop target asks for them.
class IExportFilter : public IUnknown
{
public:
    /// The filter's format identifier; null or empty when the filter offers no choice of format.
    virtual const char* getFormat () = 0;
    /// Describes the files the filter writes; false when it does not describe them.
    virtual bool getFileType (FileType& type) = 0;
    /// Adds the file promises for the object (each with one reference the list owns) to the list; true when
    /// it can export the object.
    virtual bool collectFilePromises (IUnknownList& promises, IUnknown* object, IUnknown* context) = 0;

    static constexpr UIDBytes iid = uidFromText ("{0f74f20c-fafc-4e50-b714-615275c10ebd}");
};

/// The process-wide meeting point of convert, import and export filters.
class IObjectConverter : public IConvertFilter
{
public:
    /// Appends the filter (retained); null is ignored.
    virtual void registerConvertFilter (IConvertFilter* filter) = 0;
    /// Removes the filter's first registration and releases it; false when it was not registered.
    virtual bool unregisterConvertFilter (IConvertFilter* filter) = 0;
    virtual void registerImportFilter (IImportFilter* filter) = 0;            ///< as registerConvertFilter
    virtual bool unregisterImportFilter (IImportFilter* filter) = 0;          ///< as unregisterConvertFilter
    virtual void registerExportFilter (IExportFilter* filter) = 0;            ///< as registerConvertFilter
    virtual bool unregisterExportFilter (IExportFilter* filter) = 0;          ///< as unregisterConvertFilter

    static constexpr UIDBytes iid = uidFromText ("{49eecf57-c485-4581-ba10-0b9ffa65e845}");
};

} // namespace Tyx
