#pragma once

// The text library's exported functions: the only symbols libtyxtext.so exports.
// Everything else crosses the library's boundary as the interfaces these functions hand out.

#include "tyx/base/Types.h"

#if defined(TYX_BUILDING_TEXTLIB)
#define TYX_TEXT_API __attribute__ ((visibility ("default")))
#else
#define TYX_TEXT_API
#endif

namespace Tyx {
class IString;
class ICString;
class CString;
class String;
class Variant;
class IUnicodeUtilities;
class ITranslationTable;
class IDataTransformer;
class ITextStreamer;
class IStream;
class IXmlParser;
class IStringDictionary;
class ICStringDictionary;
class ITextWriter;
class IXmlWriter;
namespace Text {
class IRegExp;
}
} // namespace Tyx

extern "C" {

// memory and module entry
TYX_TEXT_API void* tyx_malloc (Tyx::uint32 size);
TYX_TEXT_API void* tyx_malloc_debug (Tyx::uint32 size, const char* file, int line);
TYX_TEXT_API void* tyx_realloc (void* block, Tyx::uint32 size);
TYX_TEXT_API void* tyx_realloc_debug (void* block, Tyx::uint32 size, const char* file, int line);
TYX_TEXT_API void tyx_free (void* block);
TYX_TEXT_API int tyx_check_heap ();
TYX_TEXT_API int tyx_check_ptr (void* block);
TYX_TEXT_API int TyxModuleMain (void* moduleHandle, int reason);   ///< reason 1 start, 2 end; always 1
TYX_TEXT_API Tyx::IString* GetEmptyString ();                     ///< not retained for the caller

// strings
// The interned texts are handed out by reference, unmangled: only C++ callers use these two.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wreturn-type-c-linkage"
#endif
TYX_TEXT_API const Tyx::String& GetConstantString (const char* asciiText);
TYX_TEXT_API const Tyx::CString& GetConstantCString (const char* text);
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
TYX_TEXT_API Tyx::int32 HashCString (const char* text);
TYX_TEXT_API Tyx::ICString* CreateMutableCString (const char* text);
TYX_TEXT_API Tyx::IUnicodeUtilities* GetUnicodeUtilities ();      ///< not retained for the caller
TYX_TEXT_API Tyx::tresult ParseVariantString (Tyx::Variant& result, const Tyx::String& text);
TYX_TEXT_API Tyx::Text::IRegExp* CreateRegularExpression ();
TYX_TEXT_API Tyx::ITranslationTable* CreateTranslationTable ();

// encodings, streams and transformers
TYX_TEXT_API Tyx::IDataTransformer* CreateTextConverter (Tyx::int32 sourceEncoding, Tyx::int32 targetEncoding);
TYX_TEXT_API Tyx::ITextStreamer* CreateTextStreamer (Tyx::IStream* stream, Tyx::int32 encoding, Tyx::int32 lineFormat, Tyx::uint32 flags);
TYX_TEXT_API Tyx::IDataTransformer* CreateDataTransformer (const Tyx::UIDBytes& classID, Tyx::int32 mode);
TYX_TEXT_API Tyx::IStream* CreateTransformStream (Tyx::IStream* stream, Tyx::IDataTransformer* transformer, bool writing);
TYX_TEXT_API Tyx::uint32 Crc32 (const void* data, Tyx::int32 length, Tyx::uint32 crc);

// XML and writers
TYX_TEXT_API Tyx::IXmlParser* CreateXmlParser (Tyx::uint8 namespaceProcessing);
TYX_TEXT_API Tyx::IStringDictionary* CreateStringDictionary ();
TYX_TEXT_API Tyx::ICStringDictionary* CreateCStringDictionary ();
TYX_TEXT_API Tyx::ITextWriter* CreateTextWriter (const Tyx::UIDBytes& iid);
TYX_TEXT_API Tyx::IXmlWriter* CreateXmlWriter ();

} // extern "C"
