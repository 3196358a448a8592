# One CTest test per group of GoogleTest suites of a test program. The cases
# of a group share one process: a process costs one to three seconds outside
# its test bodies (sanitizer start-up, the exit-time leak scan, Qt's platform
# and fonts), while most cases take milliseconds, so a process a suite made
# the process start-ups most of the suite's time. The groups are cut by the
# suites' recorded times (cmake/ListSuites.cmake), so that no process runs
# much longer than the others and a few long ones do not end the run alone.
# The suites are listed when CTest starts, from the program as built, and
# listed again only after it or the recorded times changed.

set(OV_SUITE_LISTER ${CMAKE_CURRENT_LIST_DIR}/ListSuites.cmake)
# The suites' recorded times, written by scripts/suite-times.
set(OV_SUITE_TIMES ${CMAKE_SOURCE_DIR}/tests/suite-times.txt)

# Seconds a whole group may run before CTest stops it.
set(OV_SUITE_TIMEOUT 600)
# Suites a group holds at most: a process start costs about a second, and
# most suites take milliseconds.
set(OV_SUITES_PER_TEST 64)
# A group runs at most this share of the whole recorded time (1/50): on two
# cores the longest process is then a small part of the run, and a program's
# start-up (a second or more) is paid a few dozen times instead of a hundred.
set(OV_SUITE_SHARE 50)

function(ov_add_suite_tests target)
  set(suite_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake")
  file(GENERATE OUTPUT "${include_file}" CONTENT
"set(OV_PROGRAM \"$<TARGET_FILE:${target}>\")
set(OV_PROGRAM_NAME \"${target}\")
set(OV_SUITE_FILE \"${suite_file}\")
set(OV_SUITE_TIMEOUT ${OV_SUITE_TIMEOUT})
set(OV_SUITES_PER_TEST ${OV_SUITES_PER_TEST})
set(OV_SUITE_TIMES \"${OV_SUITE_TIMES}\")
set(OV_SUITE_SHARE ${OV_SUITE_SHARE})
if(NOT EXISTS \"\${OV_PROGRAM}\")
  add_test(\"${target}.NOT_BUILT\" \"\${OV_PROGRAM}\")
elseif(NOT EXISTS \"\${OV_SUITE_FILE}\" OR \"\${OV_PROGRAM}\" IS_NEWER_THAN \"\${OV_SUITE_FILE}\"
       OR \"${OV_SUITE_LISTER}\" IS_NEWER_THAN \"\${OV_SUITE_FILE}\"
       OR \"${OV_SUITE_TIMES}\" IS_NEWER_THAN \"\${OV_SUITE_FILE}\")
  include(\"${OV_SUITE_LISTER}\")
endif()
if(EXISTS \"\${OV_SUITE_FILE}\")
  include(\"\${OV_SUITE_FILE}\")
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
