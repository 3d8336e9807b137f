# Script mode, run after a test executable is linked: writes OUTPUT with the ctest tests of EXECUTABLE, each running
# a few consecutive GoogleTest suites in one process. Starting a test executable costs 0.03 s, a sanitizer build's
# 0.1-0.2 s (its allocator's set-up, the leak check at exit): a process per suite spent a fifth of the sanitizer
# run's test time starting and ending. A test is named after its suites ("Url+UrlEncoder"), so `ctest -R Url`
# still picks them. Each takes one of the "cores" scripts/test offers ctest (see tests/CMakeLists.txt).
#   cmake -D EXECUTABLE=... -D OUTPUT=... -D WORKING_DIRECTORY=... -D TIMEOUT=... [-D PATH_PREPEND=...]
#         [-D GROUP_CASES=24] [-D GROUP_SUITES=6] -P TyxListTestSuites.cmake
# A group ends once it holds GROUP_CASES test cases or GROUP_SUITES suites. PATH_PREPEND, when not empty, is a
# folder put first on each test's PATH.
cmake_minimum_required (VERSION 3.25)

if (NOT DEFINED GROUP_CASES)
    set (GROUP_CASES 24)
endif ()
if (NOT DEFINED GROUP_SUITES)
    set (GROUP_SUITES 6)
endif ()

execute_process (COMMAND "${EXECUTABLE}" --gtest_list_tests
                 WORKING_DIRECTORY "${WORKING_DIRECTORY}"
                 OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status TIMEOUT 120)
if (NOT status EQUAL 0)
    file (REMOVE "${OUTPUT}")
    message (FATAL_ERROR "${EXECUTABLE} --gtest_list_tests failed (${status}):\n${listing}${errors}")
endif ()

set (content "")
set (group_suites "")
set (group_cases 0)
macro (close_group)
    if (group_suites)
        list (JOIN group_suites "+" name)
        list (TRANSFORM group_suites APPEND ".*" OUTPUT_VARIABLE patterns)
        list (JOIN patterns ":" filter)
        string (APPEND content
                "add_test ([==[${name}]==] [==[${EXECUTABLE}]==] [==[--gtest_filter=${filter}]==])\n"
                "set_tests_properties ([==[${name}]==] PROPERTIES TIMEOUT ${TIMEOUT} RESOURCE_GROUPS cores:1"
                " WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==])\n")
        if (NOT "${PATH_PREPEND}" STREQUAL "")
            string (APPEND content "set_tests_properties ([==[${name}]==] PROPERTIES ENVIRONMENT_MODIFICATION"
                                   " [==[PATH=path_list_prepend:${PATH_PREPEND}]==])\n")
        endif ()
        set (group_suites "")
        set (group_cases 0)
    endif ()
endmacro ()

# A suite line ends with its name and a dot; a typed suite adds "  # TypeParam = ...". Case lines are indented.
# A typed or parameterised suite is listed once per type: the first listing places it.
string (REPLACE "\n" ";" lines "${listing}")
set (seen "")
foreach (line IN LISTS lines)
    if (line MATCHES "^([A-Za-z_][^ .]*(/[^ .]+)*)\\.(  #.*)?$")
        set (suite "${CMAKE_MATCH_1}")
        if (suite IN_LIST seen)
            set (counting OFF)
            continue ()
        endif ()
        list (LENGTH group_suites suites)
        if (group_cases GREATER_EQUAL GROUP_CASES OR suites GREATER_EQUAL GROUP_SUITES)
            close_group ()
        endif ()
        list (APPEND seen "${suite}")
        list (APPEND group_suites "${suite}")
        set (counting ON)
    elseif (counting AND line MATCHES "^  [^ ]")
        math (EXPR group_cases "${group_cases} + 1")
    endif ()
endforeach ()
close_group ()
if (content STREQUAL "")
    file (REMOVE "${OUTPUT}")
    message (FATAL_ERROR "${EXECUTABLE} lists no test suite:\n${listing}")
endif ()
file (WRITE "${OUTPUT}.new" "${content}")
file (RENAME "${OUTPUT}.new" "${OUTPUT}")
