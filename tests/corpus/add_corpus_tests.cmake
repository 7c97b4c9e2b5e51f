# Included by ctest each time it runs: lists the corpus suite's tests afresh, so
# that they follow the corpus folder present then (none when it is absent).
# Expects corpus_exe, the path of the corpus test program.
if(NOT EXISTS "${corpus_exe}")
  add_test(corpus_tests_NOT_BUILT corpus_tests_NOT_BUILT)
  return()
endif()
execute_process(COMMAND "${corpus_exe}" --gtest_list_tests
  OUTPUT_VARIABLE listing RESULT_VARIABLE status TIMEOUT 120)
if(NOT status EQUAL 0)
  add_test(corpus_tests_CANNOT_LIST "${corpus_exe}" --gtest_list_tests)
  return()
endif()
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ ]+\\.)")  # a suite, "Corpus/StoreFileDatabase."
    set(suite "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^  ([^ ]+)")  # one of its tests, maybe with "# GetParam() = ..."
    set(test "${suite}${CMAKE_MATCH_1}")
    add_test("${test}" "${corpus_exe}" "--gtest_filter=${test}")
    set_tests_properties("${test}" PROPERTIES LABELS corpus TIMEOUT 600
      SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
  endif()
endforeach()
