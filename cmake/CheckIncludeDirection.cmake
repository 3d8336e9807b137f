# Checks that one folder of the tree never includes others, so each pair of folders keeps one direction. Run as
# a test:
#     cmake -DSOURCE_DIR=<tree> -DFROM=<folder> -DTO=<folders> [-DTO_OWN=<folders>] [-DROOTS=<folders>]
#           -P CheckIncludeDirection.cmake
# Every source below <tree>/FROM is read. An include (quoted or in angle brackets) is taken the way a compiler
# could take it: beside the including file, from the root of the tree and from each of ROOTS (folders of the tree,
# ","-separated: include folders that a build gives or once gave). When any of those readings lands below
# a folder of TO (","-separated), whether or not the file exists, the line is printed as "file: include" and the script fails. So an
# old spelling ("mixer/..." from below controlpanel/) is caught as surely as the full one. A folder of TO_OWN
# forbids its own files only, not its sub-folders': how a sub-folder is kept from the files of the folder above it.

if (NOT SOURCE_DIR OR NOT FROM OR (NOT TO AND NOT TO_OWN) OR NOT IS_DIRECTORY "${SOURCE_DIR}/${FROM}")
    message (FATAL_ERROR "CheckIncludeDirection: SOURCE_DIR must name a tree with the folder FROM; TO or TO_OWN names a folder")
endif ()

file (GLOB_RECURSE sources LIST_DIRECTORIES false
      "${SOURCE_DIR}/${FROM}/*.h" "${SOURCE_DIR}/${FROM}/*.hpp" "${SOURCE_DIR}/${FROM}/*.inl"
      "${SOURCE_DIR}/${FROM}/*.c" "${SOURCE_DIR}/${FROM}/*.cpp")
if (NOT sources)
    message (FATAL_ERROR "CheckIncludeDirection: no sources below ${SOURCE_DIR}/${FROM}")
endif ()

string (REPLACE "," ";" TO "${TO}")
string (REPLACE "," ";" ROOTS "${ROOTS}")
set (roots "${SOURCE_DIR}")
foreach (root ${ROOTS})
    list (APPEND roots "${SOURCE_DIR}/${root}")
endforeach ()
set (forbidden_folders "")
foreach (to ${TO})
    get_filename_component (forbidden "${SOURCE_DIR}/${to}" ABSOLUTE)
    list (APPEND forbidden_folders "${forbidden}")
endforeach ()
string (REPLACE "," ";" TO_OWN "${TO_OWN}")
set (own_folders "")
foreach (to ${TO_OWN})
    get_filename_component (own "${SOURCE_DIR}/${to}" ABSOLUTE)
    list (APPEND own_folders "${own}")
endforeach ()

set (violations 0)
set (checked 0)
foreach (source ${sources})
    file (RELATIVE_PATH relative "${SOURCE_DIR}" "${source}")
    get_filename_component (folder "${source}" DIRECTORY)
    file (STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include")
    foreach (line ${lines})
        if (NOT line MATCHES "#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"]")
            continue ()
        endif ()
        set (name "${CMAKE_MATCH_1}")
        math (EXPR checked "${checked} + 1")
        set (reached "")
        foreach (base "${folder}" ${roots})
            get_filename_component (reading "${base}/${name}" ABSOLUTE)
            foreach (forbidden ${forbidden_folders})
                string (FIND "${reading}/" "${forbidden}/" at)
                if (at EQUAL 0)
                    file (RELATIVE_PATH reached "${SOURCE_DIR}" "${forbidden}")
                    break ()
                endif ()
            endforeach ()
            get_filename_component (reading_folder "${reading}" DIRECTORY)
            foreach (own ${own_folders})
                if (NOT reached AND reading_folder STREQUAL own)
                    file (RELATIVE_PATH reached "${SOURCE_DIR}" "${own}")
                    string (APPEND reached "'s own files")
                endif ()
            endforeach ()
            if (reached)
                break ()
            endif ()
        endforeach ()
        if (reached)
            message ("${relative}: ${name} reaches into ${reached}")
            math (EXPR violations "${violations} + 1")
        endif ()
    endforeach ()
endforeach ()

if (violations GREATER 0)
    set (targets ${TO})
    foreach (to ${TO_OWN})
        list (APPEND targets "${to}'s own files")
    endforeach ()
    string (REPLACE ";" ", " targets "${targets}")
    message (FATAL_ERROR "${violations} include(s) of ${FROM} reach into ${targets}")
endif ()
message ("${checked} includes of ${FROM} checked")
