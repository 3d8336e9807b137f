# Writes a C++ source that holds files byte for byte, in the order of a list file (one path a line, relative to
# the list's folder): the table kFactoryFiles of controlpanel/app/library/BinInfo.h. Run with cmake -P:
#   -DLIST=<list file> -DPREFIX=<text put before each path in the entry's name> -DOUTPUT=<source to write>
if (NOT LIST OR NOT OUTPUT)
    message (FATAL_ERROR "EmbedFiles: LIST and OUTPUT are required")
endif ()
get_filename_component (folder ${LIST} DIRECTORY)
get_filename_component (list_name ${LIST} NAME)
file (STRINGS ${LIST} entries)

set (arrays "")
set (table "")
set (count 0)
foreach (entry ${entries})
    if (entry STREQUAL "")
        continue ()
    endif ()
    set (path ${folder}/${entry})
    if (NOT EXISTS ${path})
        message (FATAL_ERROR "EmbedFiles: ${path} is listed but missing")
    endif ()
    file (SIZE ${path} size)
    file (READ ${path} hex HEX)
    string (REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    # Lines of 32 bytes keep the source readable in a diff of two builds.
    string (REGEX REPLACE "((0x[0-9a-f][0-9a-f],){32})" "\\1\n    " bytes "${bytes}")
    string (APPEND arrays "const unsigned char factoryFile${count}[] = {\n    ${bytes}0x00\n};\n\n")
    string (APPEND table "    {\"${PREFIX}${entry}\", factoryFile${count}, ${size}},\n")
    math (EXPR count "${count} + 1")
endforeach ()

# No absolute path in the source: the compiler cache then shares the object between checkouts.
set (content "// Written by cmake/EmbedFiles.cmake from ${list_name}; edit the files and the list, not this.\n")
string (APPEND content "#include \"controlpanel/app/library/BinInfo.h\"\n\nnamespace {\n\n")
string (APPEND content "// Each array ends in one byte more than the file holds, so an empty file still makes an array.\n")
string (APPEND content "${arrays}} // namespace\n\nnamespace Veltaron {\n\n")
string (APPEND content "const EmbeddedFile kFactoryFiles[] = {\n${table}};\n\n")
string (APPEND content "const Tyx::int32 kFactoryFileCount = ${count};\n\n} // namespace Veltaron\n")
file (CONFIGURE OUTPUT ${OUTPUT} CONTENT "${content}" @ONLY)
