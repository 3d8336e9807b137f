# Script mode, run after a test executable is linked: writes OUTPUT with one ctest test per GoogleTest suite of
# EXECUTABLE, each running the suite's tests in one process. Starting a sanitizer build's test executable costs
# about a third of a second, which a process per test case paid some 1600 times per run.
#   cmake -D EXECUTABLE=... -D OUTPUT=... -D WORKING_DIRECTORY=... -D TIMEOUT=... [-D PATH_PREPEND=...] -P TyxListTestSuites.cmake
# PATH_PREPEND, when not empty, is a folder put first on each test's PATH.
cmake_minimum_required (VERSION 3.25)

execute_process (COMMAND "${EXECUTABLE}" --gtest_list_tests
                 WORKING_DIRECTORY "${WORKING_DIRECTORY}"
                 OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status TIMEOUT 120)
if (NOT status EQUAL 0)
    file (REMOVE "${OUTPUT}")
    message (FATAL_ERROR "${EXECUTABLE} --gtest_list_tests failed (${status}):\n${listing}${errors}")
endif ()

# A suite line ends with its name and a dot; a typed suite adds "  # TypeParam = ...". Test lines are indented.
string (REPLACE "\n" ";" lines "${listing}")
set (content "")
set (seen "")
foreach (line IN LISTS lines)
    if (line MATCHES "^([A-Za-z_][^ .]*(/[^ .]+)*)\\.(  #.*)?$")
        set (suite "${CMAKE_MATCH_1}")
        if (suite IN_LIST seen)
            continue ()
        endif ()
        list (APPEND seen "${suite}")
        string (APPEND content
                "add_test ([==[${suite}]==] [==[${EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
                "set_tests_properties ([==[${suite}]==] PROPERTIES TIMEOUT ${TIMEOUT}"
                " WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==])\n")
        if (NOT "${PATH_PREPEND}" STREQUAL "")
            string (APPEND content "set_tests_properties ([==[${suite}]==] PROPERTIES ENVIRONMENT_MODIFICATION"
                                   " [==[PATH=path_list_prepend:${PATH_PREPEND}]==])\n")
        endif ()
    endif ()
endforeach ()
if (content STREQUAL "")
    message (FATAL_ERROR "${EXECUTABLE} lists no test suite:\n${listing}")
endif ()
file (WRITE "${OUTPUT}.new" "${content}")
file (RENAME "${OUTPUT}.new" "${OUTPUT}")
