# The framework base: compiled into libtyxtext.so and, from the same sources, into the program.
set (TYX_BASE_SOURCES
    ${CMAKE_SOURCE_DIR}/textlib/base/Unknown.cpp
    ${CMAKE_SOURCE_DIR}/textlib/base/Variant.cpp
    ${CMAKE_SOURCE_DIR}/textlib/base/Buffer.cpp
    ${CMAKE_SOURCE_DIR}/textlib/base/Time.cpp
    ${CMAKE_SOURCE_DIR}/textlib/base/Debug.cpp
    ${CMAKE_SOURCE_DIR}/textlib/memory/StandardAllocator.cpp
    ${CMAKE_SOURCE_DIR}/textlib/threading/SyncObject.cpp
    ${CMAKE_SOURCE_DIR}/textlib/xml/XmlContentParser.cpp
    ${CMAKE_SOURCE_DIR}/textlib/translation/TranslatedString.cpp
    ${CMAKE_SOURCE_DIR}/textlib/strings/String.cpp
    ${CMAKE_SOURCE_DIR}/textlib/strings/VariantText.cpp
    ${CMAKE_SOURCE_DIR}/textlib/strings/CString.cpp
    ${CMAKE_SOURCE_DIR}/textlib/streams/BinaryStreamer.cpp
    ${CMAKE_SOURCE_DIR}/textlib/streams/StringCollector.cpp
)

# What the text library's own build of the base (and the outside-module stand-ins) uses in place of the
# system module: debug text to stderr and native lock primitives.
set (TYX_NATIVE_BACKEND_SOURCES
    ${CMAKE_SOURCE_DIR}/textlib/base/NativeBackend.cpp
    ${CMAKE_SOURCE_DIR}/textlib/threading/NativePrimitives.cpp
)
