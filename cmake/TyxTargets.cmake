# Helpers shared by every subsystem's CMakeLists.

# The framework base is compiled from the same sources into the text library and into the program.
# BACKEND native: debug output to stderr and the library's own lock primitives (the text library, the modules).
# BACKEND system: debug output and primitives from the system module (the program).
function (tyx_add_base_library target)
    cmake_parse_arguments (ARG "" "BACKEND" "SOURCES" ${ARGN})
    add_library (${target} OBJECT ${TYX_BASE_SOURCES} ${ARG_SOURCES})
    tyx_batch_sources (${target})
    target_include_directories (${target} PUBLIC ${CMAKE_SOURCE_DIR}/textlib/include PRIVATE ${CMAKE_SOURCE_DIR}/textlib)
    target_link_libraries (${target} PUBLIC PkgConfig::ICU Threads::Threads)
    if (ARG_BACKEND STREQUAL "native")
        target_sources (${target} PRIVATE ${TYX_NATIVE_BACKEND_SOURCES})
        target_compile_definitions (${target} PRIVATE TYX_BASE_NATIVE_BACKEND=1)
        set_target_properties (${target} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
    elseif (ARG_BACKEND STREQUAL "system")
        target_compile_definitions (${target} PRIVATE TYX_BASE_SYSTEM_BACKEND=1)
    else ()
        message (FATAL_ERROR "tyx_add_base_library: BACKEND native or system")
    endif ()
endfunction ()

# A module shared library that hides everything but what its version script names.
function (tyx_hide_symbols target version_script)
    set_target_properties (${target} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
                           LINK_DEPENDS ${version_script})
    target_link_options (${target} PRIVATE "LINKER:--version-script=${version_script}" "LINKER:-Bsymbolic")
    # clang's ThreadSanitizer runtime lives in the executable only, so a module cannot resolve it on its own.
    if (NOT (TYX_SANITIZER STREQUAL "thread" AND CMAKE_CXX_COMPILER_ID MATCHES "Clang"))
        target_link_options (${target} PRIVATE "LINKER:--no-undefined")
    endif ()
endfunction ()

# Writes the files into translation units of at most size files each, as few units as that allows and of sizes
# that differ by one at most (so that no small unit is left over to compile at the end), batches/<name>_<n>.cpp
# below the current binary folder, and sets out to the units. A unit names its files relative to its own folder,
# which is the same in every checkout whose build folders sit inside it, so a compiler cache shares the objects
# between checkouts.
function (tyx_write_batches out name size)
    set (folder ${CMAKE_CURRENT_BINARY_DIR}/batches)
    list (LENGTH ARGN total)
    set (units)
    if (total GREATER 0)
        math (EXPR unit_count "(${total} + ${size} - 1) / ${size}")
        math (EXPR smaller "${total} / ${unit_count}")
        math (EXPR larger_units "${total} % ${unit_count}")     # the first units take one file more
        set (content)
        set (count 0)
        foreach (source ${ARGN})
            file (RELATIVE_PATH relative ${folder} ${source})
            string (APPEND content "#include \"${relative}\"\n")
            math (EXPR count "${count} + 1")
            list (LENGTH units index)
            set (wanted ${smaller})
            if (index LESS larger_units)
                math (EXPR wanted "${smaller} + 1")
            endif ()
            if (count EQUAL wanted)
                set (unit ${folder}/${name}_${index}.cpp)
                file (CONFIGURE OUTPUT ${unit} CONTENT "${content}" @ONLY)     # rewritten only when it changes
                list (APPEND units ${unit})
                set (content)
                set (count 0)
            endif ()
        endforeach ()
    endif ()
    # A target that lost files writes fewer units: the old last ones would still be read by the build checks.
    file (GLOB written ${folder}/${name}_*.cpp)
    list (FILTER written INCLUDE REGEX "/${name}_[0-9]+\\.cpp$")
    foreach (unit ${written})
        if (NOT unit IN_LIST units)
            file (REMOVE ${unit})
        endif ()
    endforeach ()
    set (${out} ${units} PARENT_SCOPE)
endfunction ()

# Library sources compiled together, as the test files are: each batch is one translation unit that includes a
# run of the library's implementation files, so the headers they share are parsed once per batch. Files named in
# the target's property TYX_COMPILE_ALONE (file names) keep a translation unit of their own; 0 or 1 compiles
# every file alone.
# clang compiles a batch of 64 files a sixth (library) to a quarter (tests) faster than two of 32; g++ gains little
# past 32 on library files and takes longer for one batch of 64 test files than for two of 32.
if (CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set (tyx_default_batch_size 32)
else ()
    set (tyx_default_batch_size 64)
endif ()
set (TYX_LIBRARY_BATCH_SIZE ${tyx_default_batch_size} CACHE STRING "Library files compiled together in one translation unit (0 or 1: each alone)")
function (tyx_batch_sources target)
    if (NOT TYX_LIBRARY_BATCH_SIZE GREATER 1)
        return ()
    endif ()
    get_target_property (sources ${target} SOURCES)
    get_target_property (keep_alone ${target} TYX_COMPILE_ALONE)
    if (NOT keep_alone)
        set (keep_alone)
    endif ()
    set (batched)
    set (alone)
    foreach (source ${sources})
        get_filename_component (path ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
        get_filename_component (name ${source} NAME)
        if (path MATCHES "\\.cpp$" AND NOT name IN_LIST keep_alone)
            list (APPEND batched ${path})
        else ()
            list (APPEND alone ${source})
        endif ()
    endforeach ()
    list (SORT batched)
    tyx_write_batches (units ${target} ${TYX_LIBRARY_BATCH_SIZE} ${batched})
    set_property (TARGET ${target} PROPERTY SOURCES ${units} ${alone})
    # A type in an anonymous namespace of one file is no longer in the main file of its translation unit.
    target_compile_options (${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
endfunction ()

# Test files compiled together: each batch is one translation unit that includes a run of the test files, so the
# GoogleTest and framework headers are parsed once per batch instead of once per file. A new test file joins a
# batch by itself (the folder is globbed); 0 or 1 compiles every file alone. Sizes as the libraries' (above).
set (TYX_TEST_BATCH_SIZE ${tyx_default_batch_size} CACHE STRING "Test files compiled together in one translation unit (0 or 1: each alone)")

# One test executable per subsystem: every *Test.cpp below the folder.
# Under ThreadSanitizer (TYX_THREADED_TESTS_ONLY) only the test files that start threads are built: the race
# detector has nothing to find in the others, and CI pays for every file it compiles.
function (tyx_add_test_executable target folder)
    cmake_parse_arguments (ARG "" "" "LIBRARIES;INCLUDES" ${ARGN})
    file (GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*Test.cpp ${folder}/*Tests.cpp ${folder}/*Fixture.cpp)
    list (SORT sources)
    if (TYX_THREADED_TESTS_ONLY)
        set (threaded)
        set (unthreaded)
        foreach (source ${sources})
            file (STRINGS ${source} starts_threads LIMIT_COUNT 1 REGEX "${TYX_THREAD_START_PATTERN}")
            if (starts_threads)
                list (APPEND threaded ${source})
            else ()
                list (APPEND unthreaded ${source})
            endif ()
        endforeach ()
        set (sources ${threaded})
        # g++ compiles only this build: the test files it leaves out are still held to g++'s warnings.
        if (unthreaded AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
            tyx_add_test_warnings_check (${target}_gnu_checked "${unthreaded}" LIBRARIES ${ARG_LIBRARIES} INCLUDES ${ARG_INCLUDES})
        endif ()
    endif ()
    if (NOT sources)
        return ()
    endif ()
    # Tests find the build's libraries and the tree's fixtures when they run (support/TreeFolders.h), never from a
    # folder in the command line: every file joins a batch, and a compiler cache shares its objects between checkouts.
    if (TYX_TEST_BATCH_SIZE GREATER 1)
        tyx_write_batches (sources ${target} ${TYX_TEST_BATCH_SIZE} ${sources})
    endif ()
    add_executable (${target} ${sources})
    target_link_libraries (${target} PRIVATE ${ARG_LIBRARIES} GTest::gtest GTest::gtest_main GTest::gmock)
    target_include_directories (${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/textlib ${ARG_INCLUDES})
    # Test code is compiled for compile speed: the code under test keeps the build's own optimisation. clang's -Og
    # is its -O1, which costs it more than twice -O0 on test code; g++'s -Og costs about what its -O0 does.
    target_compile_options (${target} PRIVATE $<$<CONFIG:RelWithDebInfo,Release>:$<IF:$<CXX_COMPILER_ID:GNU>,-Og,-O0> -g1>)
    # A fixture in an anonymous namespace is fine in a test file; in a batch that file is no longer the main file,
    # and the compiler would take the fixture's tests for classes that may be defined twice.
    target_compile_options (${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
    # A test executable starts some 80 times a run; position-independent, a sanitizer build's spends a fifth of
    # each start relocating its own data. clang's builds link them at a fixed address.
    if (CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        target_link_options (${target} PRIVATE -no-pie)
    endif ()
    tyx_add_test_suites (${target})
endfunction ()

# Test files that only the compiler's checks see: compiled as the test executable's own files would be (its
# includes, definitions, optimisation and warnings, so that warnings of the compiler's analysis show too) into
# objects nothing links.
function (tyx_add_test_warnings_check name sources)
    cmake_parse_arguments (ARG "" "" "LIBRARIES;INCLUDES" ${ARGN})
    if (TYX_TEST_BATCH_SIZE GREATER 1)
        tyx_write_batches (sources ${name} ${TYX_TEST_BATCH_SIZE} ${sources})
    endif ()
    add_library (${name} OBJECT ${sources})
    # The libraries' include folders and definitions; their link features mean nothing to objects.
    set (libraries)
    foreach (library ${ARG_LIBRARIES})
        string (REGEX REPLACE "^\\$<LINK_LIBRARY:[A-Z_]+,(.*)>$" "\\1" library "${library}")
        list (APPEND libraries ${library})
    endforeach ()
    target_link_libraries (${name} PRIVATE ${libraries} GTest::gtest GTest::gmock)
    target_include_directories (${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/textlib ${ARG_INCLUDES})
    target_compile_options (${name} PRIVATE $<$<CONFIG:RelWithDebInfo,Release>:-Og -g1> -Wno-subobject-linkage)
    # Nothing runs these objects: the race detector's instrumentation would cost a sixth of their compile time and
    # change none of the compiler's warnings.
    if (TYX_SANITIZER STREQUAL "thread")
        target_compile_options (${name} PRIVATE -fno-sanitize=thread)
    endif ()
endfunction ()

# ctest runs a few consecutive GoogleTest suites of a test executable as one test (one process), listed after
# every link (TyxListTestSuites.cmake).
# Until the executable is built, ctest shows a test that says so.
set (TYX_LIST_TEST_SUITES ${CMAKE_CURRENT_LIST_DIR}/TyxListTestSuites.cmake)
function (tyx_add_test_suites target)
    set (listed ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
    set (include ${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake)
    add_custom_command (TARGET ${target} POST_BUILD
                        COMMAND ${CMAKE_COMMAND} -D EXECUTABLE=$<TARGET_FILE:${target}> -D OUTPUT=${listed}
                                -D WORKING_DIRECTORY=${CMAKE_CURRENT_BINARY_DIR} -D TIMEOUT=600
                                "-D PATH_PREPEND=${TYX_TEST_PATH_PREPEND}"
                                -P ${TYX_LIST_TEST_SUITES}
                        BYPRODUCTS ${listed} VERBATIM)
    # Rewritten only when it changes: an end-to-end test configures its build tree again while other tests run.
    file (CONFIGURE OUTPUT ${include} CONTENT
          "if (EXISTS [==[${listed}]==])\n    include ([==[${listed}]==])\nelse ()\n    add_test (${target}_NOT_BUILT ${target}_NOT_BUILT)\nendif ()\n"
          @ONLY)
    set_property (DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include})
endfunction ()
