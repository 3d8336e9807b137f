# Checks that the module stand-ins include nothing but their own folder, the contract folder and the text
# library's public headers. Run as a test:
#     cmake -DSOURCE_DIR=<tree> -P CheckModuleIncludes.cmake
# Every source below <tree>/platform/<module>/ is read; a quoted include must be found beside the including file,
# in platform/<module>/ (or its include/), in contract/ or in textlib/include/. An include in angle
# brackets is a system header unless it names a file of the tree's own include folders, which is then held to
# the same rule. Each offending line is printed as "file: include"; the script fails when there is one.

if (NOT SOURCE_DIR OR NOT IS_DIRECTORY "${SOURCE_DIR}/platform")
    message (FATAL_ERROR "CheckModuleIncludes: SOURCE_DIR must name a tree with a platform/ folder")
endif ()

file (GLOB_RECURSE sources LIST_DIRECTORIES false
      "${SOURCE_DIR}/platform/*.h" "${SOURCE_DIR}/platform/*.hpp" "${SOURCE_DIR}/platform/*.inl"
      "${SOURCE_DIR}/platform/*.c" "${SOURCE_DIR}/platform/*.cpp" "${SOURCE_DIR}/platform/*.mm")
if (NOT sources)
    message (FATAL_ERROR "CheckModuleIncludes: no module sources below ${SOURCE_DIR}/platform")
endif ()

# Folders of the tree that an include could reach if a build gave them: an angle include found there is ours.
file (GLOB module_folders LIST_DIRECTORIES true "${SOURCE_DIR}/platform/*")
set (tree_roots "${SOURCE_DIR}" "${SOURCE_DIR}/framework" "${SOURCE_DIR}/textlib" "${SOURCE_DIR}/platform")
foreach (folder ${module_folders})
    if (IS_DIRECTORY "${folder}")
        list (APPEND tree_roots "${folder}" "${folder}/include")
    endif ()
endforeach ()

function (find_in_roots name result)
    set (found "")
    foreach (root ${ARGN})
        if (EXISTS "${root}/${name}" AND NOT IS_DIRECTORY "${root}/${name}")
            set (found "${root}/${name}")
            break ()
        endif ()
    endforeach ()
    set (${result} "${found}" PARENT_SCOPE)
endfunction ()

set (violations 0)
set (checked 0)
foreach (source ${sources})
    file (RELATIVE_PATH relative "${SOURCE_DIR}" "${source}")
    string (REGEX MATCH "^platform/[^/]+/" module "${relative}")
    get_filename_component (folder "${source}" DIRECTORY)
    set (allowed "${folder}" "${SOURCE_DIR}/contract" "${SOURCE_DIR}/textlib/include")
    if (module)
        list (APPEND allowed "${SOURCE_DIR}/${module}" "${SOURCE_DIR}/${module}include")
    endif ()

    file (STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include")
    foreach (line ${lines})
        if (NOT line MATCHES "#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
            continue ()
        endif ()
        set (bracket "${CMAKE_MATCH_1}")
        set (name "${CMAKE_MATCH_2}")
        math (EXPR checked "${checked} + 1")
        find_in_roots ("${name}" inside ${allowed})
        if (inside)
            continue ()
        endif ()
        if (bracket STREQUAL "<")
            find_in_roots ("${name}" ours ${tree_roots})
            if (NOT ours)
                continue ()         # a header of the system or of an outside library
            endif ()
        endif ()
        message ("${relative}: ${name} is not in the module's folder, contract or textlib/include")
        math (EXPR violations "${violations} + 1")
    endforeach ()
endforeach ()

if (violations GREATER 0)
    message (FATAL_ERROR "${violations} include(s) of the modules reach outside their contract")
endif ()
message ("${checked} includes of the modules checked")
