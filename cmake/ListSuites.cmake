# Run by CTest when it reads the tests: lists the suites of OV_PROGRAM and
# writes one test per group of suites into OV_SUITE_FILE. A program that cannot list its
# cases becomes one failing test that shows why, and is listed again next time.
#
# Groups are cut by time: OV_SUITE_TIMES (scripts/suite-times) holds what
# each suite took in a recorded run, a suite it does not know yet is
# reckoned at its program's mean time a case, and a group holds suites in
# listing order while they add up to at most 1/OV_SUITE_SHARE of the whole
# table (and at most OV_SUITES_PER_TEST suites). A suite longer than that
# alone is cut into parts of its cases. Each test's COST is its reckoned
# time, so that CTest starts the longest first even without a record of
# its own.

execute_process(
  COMMAND "${OV_PROGRAM}" --gtest_list_tests
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE listing_errors
  RESULT_VARIABLE listing_result
  TIMEOUT 120)

if(NOT listing_result EQUAL 0)
  file(REMOVE "${OV_SUITE_FILE}")
  add_test("${OV_PROGRAM_NAME}.LISTING_FAILED" "${OV_PROGRAM}" --gtest_list_tests)
  return()
endif()

set(suites "")
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  # Suite lines start in column one and end in a dot; a typed or
  # parameterised suite's line carries a comment after it, and so may a
  # case's line.
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
    set("cases_${suite}" "")
  elseif(line MATCHES "^  ([^ ]+)")
    list(APPEND "cases_${suite}" "${CMAKE_MATCH_1}")
  endif()
endforeach()

# The recorded times: the whole table's, this program's and each of its
# suites'.
set(total_ms 0)
set(total_cases 0)
set(program_ms 0)
set(program_cases 0)
if(EXISTS "${OV_SUITE_TIMES}")
  file(STRINGS "${OV_SUITE_TIMES}" rows REGEX "^[^ #]+ [^ ]+ [0-9]+ [0-9]+$")
  foreach(row IN LISTS rows)
    string(REPLACE " " ";" fields "${row}")
    list(GET fields 0 program)
    list(GET fields 1 suite)
    list(GET fields 2 cases)
    list(GET fields 3 ms)
    math(EXPR total_ms "${total_ms} + ${ms}")
    math(EXPR total_cases "${total_cases} + ${cases}")
    if(program STREQUAL OV_PROGRAM_NAME)
      set("ms_${suite}" ${ms})
      math(EXPR program_ms "${program_ms} + ${ms}")
      math(EXPR program_cases "${program_cases} + ${cases}")
    endif()
  endforeach()
endif()
math(EXPR budget_ms "${total_ms} / ${OV_SUITE_SHARE}")
if(program_cases GREATER 0)
  math(EXPR case_ms "${program_ms} / ${program_cases}")
elseif(total_cases GREATER 0)
  math(EXPR case_ms "${total_ms} / ${total_cases}")
else()
  set(case_ms 0)
endif()

set(content "")

# Writes one test running the filter, named after the program and the label.
macro(ov_write_group label filter ms)
  set(name "${OV_PROGRAM_NAME}.${label}")
  math(EXPR cost "${ms} / 1000 + 1")
  string(APPEND content
    "add_test([==[${name}]==] \"${OV_PROGRAM}\" [==[--gtest_filter=${filter}]==])\n"
    "set_tests_properties([==[${name}]==] PROPERTIES TIMEOUT ${OV_SUITE_TIMEOUT} COST ${cost})\n")
endmacro()

# The group gathered so far as one test, named after its suites joined by
# "+".
macro(ov_flush_group)
  if(group)
    list(JOIN group "+" joined)
    list(JOIN group ".*:" filter)
    ov_write_group("${joined}" "${filter}.*" ${group_ms})
  endif()
  set(group "")
  set(group_ms 0)
endmacro()

set(group "")
set(group_ms 0)
foreach(suite IN LISTS suites)
  list(LENGTH "cases_${suite}" case_count)
  if(DEFINED "ms_${suite}")
    set(suite_ms ${ms_${suite}})
  else()
    math(EXPR suite_ms "${case_count} * ${case_ms}")
  endif()
  if(budget_ms GREATER 0 AND suite_ms GREATER budget_ms AND case_count GREATER 1)
    # Parts of about equal case counts, "Suite.part1of3" and on.
    ov_flush_group()
    math(EXPR parts "(${suite_ms} + ${budget_ms} - 1) / ${budget_ms}")
    if(parts GREATER case_count)
      set(parts ${case_count})
    endif()
    math(EXPR part_ms "${suite_ms} / ${parts}")
    math(EXPR last_part "${parts} - 1")
    foreach(part RANGE ${last_part})
      math(EXPR first "${part} * ${case_count} / ${parts}")
      math(EXPR end "(${part} + 1) * ${case_count} / ${parts}")
      math(EXPR last "${end} - 1")
      set(filter "")
      foreach(index RANGE ${first} ${last})
        list(GET "cases_${suite}" ${index} case)
        list(APPEND filter "${suite}.${case}")
      endforeach()
      list(JOIN filter ":" filter)
      math(EXPR number "${part} + 1")
      ov_write_group("${suite}.part${number}of${parts}" "${filter}" ${part_ms})
    endforeach()
    continue()
  endif()
  list(LENGTH group group_size)
  math(EXPR grown_ms "${group_ms} + ${suite_ms}")
  if(group_size EQUAL OV_SUITES_PER_TEST OR (group AND budget_ms GREATER 0 AND grown_ms GREATER budget_ms))
    ov_flush_group()
  endif()
  list(APPEND group "${suite}")
  math(EXPR group_ms "${group_ms} + ${suite_ms}")
endforeach()
ov_flush_group()
file(WRITE "${OV_SUITE_FILE}" "${content}")
