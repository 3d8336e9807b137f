#pragma once

#include "core/containers/LinkedList.h"
#include "core/converters/IObjectConverter.h"
#include "core/kernel/Singleton.h"
#include "core/objects/Object.h"

namespace Tyx {

/// The process-wide object converter: convert, import and export filters that components register at start-up,
/// each list in registration order and each filter retained until it is unregistered or the kernel releases
/// the converter at shut-down. It answers as a filter of each kind itself, asking its filters in turn.
///
/// Filters are asked through a snapshot of their list, each retained for the call, so a filter may register or
/// unregister filters (itself included) while it is asked. The converter's own parts cannot be registered.
class ObjectConverter : public Object,
                        public IObjectConverter,
                        public IImportFilter,
                        public IExportFilter,
                        public Singleton<ObjectConverter>
{
    TYX_DECLARE_CLASS (ObjectConverter, Object)

public:
    ObjectConverter () = default;
    ~ObjectConverter () override;                       ///< releases every registered filter

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Object::retain (); }
    uint32 release () override { return Object::release (); }

    // IConvertFilter
    /// The object answers the type as an interface, its class has the type as class ID, or a convert filter
    /// can convert it; false for a null object or a null type.
    bool canConvert (IUnknown* object, UIDRef type) override;
    /// The object's own interface for the type, the object itself when its class ID is the type, else the
    /// first non-null result of a convert filter that can convert it; null for a null object or type.
    IUnknown* convert (IUnknown* object, UIDRef type) override;

    // IObjectConverter
    void registerConvertFilter (IConvertFilter* filter) override;
    bool unregisterConvertFilter (IConvertFilter* filter) override;
    void registerImportFilter (IImportFilter* filter) override;
    bool unregisterImportFilter (IImportFilter* filter) override;
    void registerExportFilter (IExportFilter* filter) override;
    bool unregisterExportFilter (IExportFilter* filter) override;

    // IImportFilter
    bool canImport (IStream* stream, const char* format, UIDRef type) override;     ///< any import filter can
    /// The first non-null result of an import filter that can import the data. The stream is put back to
    /// where it stood before each filter is asked, so every filter sees the same data.
    IUnknown* import (IStream* stream, const char* format, UIDRef type) override;

    // IExportFilter
    const char* getFormat () override { return ""; }
    bool getFileType (FileType&) override { return false; }
    /// The object itself when it is a file promise; else the promises of every export filter (all are asked).
    bool collectFilePromises (IUnknownList& promises, IUnknown* object, IUnknown* context) override;

    /// The registered export filters in registration order (no references added).
    const LinkedList<IExportFilter*>& getExportFilters () const { return exportFilters; }

    /// An object from clipboard bytes: the framework's own clipboard format (an XML archive under
    /// "Tyx.XmlArchive") as a new Attributes list, else what the import filters make of the bytes as text
    /// ("UNICODE" when unicode, else "TEXT"). A result that is no framework object is released. The caller
    /// receives the object's reference; null when nothing could be made.
    Object* importFromMemory (const void* bytes, int32 length, bool unicode);

    /// The root name of the framework's own clipboard format.
    static constexpr const char* kClipboardRootName = "Tyx.XmlArchive";

private:
    LinkedList<IConvertFilter*> convertFilters;
    LinkedList<IImportFilter*> importFilters;
    LinkedList<IExportFilter*> exportFilters;
};

/// Base of convert filters: converts nothing until a subclass says otherwise.
class ConvertFilter : public Object, public IConvertFilter
{
    TYX_DECLARE_CLASS (ConvertFilter, Object)

public:
    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Object::retain (); }
    uint32 release () override { return Object::release (); }

    // IConvertFilter
    bool canConvert (IUnknown*, UIDRef) override { return false; }
    IUnknown* convert (IUnknown*, UIDRef) override { return nullptr; }
};

/// Base of import filters: imports nothing until a subclass says otherwise.
class ImportFilter : public Object, public IImportFilter
{
    TYX_DECLARE_CLASS (ImportFilter, Object)

public:
    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Object::retain (); }
    uint32 release () override { return Object::release (); }

    // IImportFilter
    bool canImport (IStream*, const char*, UIDRef) override { return false; }
    IUnknown* import (IStream*, const char*, UIDRef) override { return nullptr; }
};

/// Base of export filters: no format, no file type, and no promises until a subclass says otherwise.
class ExportFilter : public Object, public IExportFilter
{
    TYX_DECLARE_CLASS (ExportFilter, Object)

public:
    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Object::retain (); }
    uint32 release () override { return Object::release (); }

    // IExportFilter
    const char* getFormat () override { return ""; }
    bool getFileType (FileType&) override { return false; }
    bool collectFilePromises (IUnknownList&, IUnknown*, IUnknown*) override { return false; }
};

} // namespace Tyx
