#!/usr/bin/env bash
# A test executable's stand-in: answers --gtest_list_tests with the listing FAKE_LISTING names, or fails.
[ "${FAKE_FAIL:-}" = 1 ] && { echo "cannot start" >&2; exit 7; }
cat "$FAKE_LISTING"
