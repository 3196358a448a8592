# Run by CTest when it reads the tests: lists the suites of OV_PROGRAM and
# writes one test per group of suites into OV_SUITE_FILE. A program that cannot list its
# cases becomes one failing test that shows why, and is listed again next time.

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
  # parameterised suite's line carries a comment after it.
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    list(APPEND suites "${CMAKE_MATCH_1}")
  endif()
endforeach()

# One test per group of OV_SUITES_PER_TEST suites in listing order, named
# after the program and its suites joined by "+".
set(content "")
set(group "")
list(LENGTH suites suite_count)
set(index 0)
foreach(suite IN LISTS suites)
  list(APPEND group "${suite}")
  math(EXPR index "${index} + 1")
  list(LENGTH group group_size)
  if(group_size EQUAL OV_SUITES_PER_TEST OR index EQUAL suite_count)
    list(JOIN group "+" joined)
    list(JOIN group ".*:" filter)
    set(name "${OV_PROGRAM_NAME}.${joined}")
    string(APPEND content
      "add_test([==[${name}]==] \"${OV_PROGRAM}\" [==[--gtest_filter=${filter}.*]==])\n"
      "set_tests_properties([==[${name}]==] PROPERTIES TIMEOUT ${OV_SUITE_TIMEOUT})\n")
    set(group "")
  endif()
endforeach()
file(WRITE "${OV_SUITE_FILE}" "${content}")
