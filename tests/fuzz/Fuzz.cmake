# The listener's request reader under libFuzzer: built with clang in a project
# of its own (tests/fuzz), run for a bounded time as one test, starting from
# the checked-in seed corpus (new inputs go to a scratch folder of the build).
find_program(PLENWICK_CLANGXX NAMES clang++ clang++-14)
if(NOT PLENWICK_CLANGXX)
  message(WARNING "clang++ not found: the fuzz tests are not built (scripts/setup.sh installs it)")
  return()
endif()

include(ExternalProject)
set(PLENWICK_FUZZ_BINARY_DIR ${CMAKE_CURRENT_BINARY_DIR}/fuzz)
ExternalProject_Add(plenwick_fuzz
  SOURCE_DIR ${CMAKE_CURRENT_SOURCE_DIR}/fuzz
  BINARY_DIR ${PLENWICK_FUZZ_BINARY_DIR}
  CMAKE_ARGS -DCMAKE_CXX_COMPILER=${PLENWICK_CLANGXX} -DCMAKE_BUILD_TYPE=RelWithDebInfo -G Ninja
  BUILD_ALWAYS ON
  INSTALL_COMMAND "")

set(PLENWICK_FUZZ_SECONDS 30 CACHE STRING "How long each fuzz test runs (at most 60)")
add_test(NAME fuzz_LoopbackRequest
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
          ${CMAKE_COMMAND} -DFUZZER=${PLENWICK_FUZZ_BINARY_DIR}/fuzz_LoopbackRequest
          -DSCRATCH=${PLENWICK_FUZZ_BINARY_DIR}/scratch/LoopbackRequest
          -DSEEDS=${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/LoopbackRequest
          -DSECONDS=${PLENWICK_FUZZ_SECONDS}
          -P ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/RunFuzzer.cmake)
# Each fuzzer keeps one core busy for its time; the suites beside it wait for
# conditions, not for time, so it runs among them instead of holding the rest
# back, and starts first (its cost), so the run does not end on it alone.
set_tests_properties(fuzz_LoopbackRequest PROPERTIES TIMEOUT 120 COST ${PLENWICK_FUZZ_SECONDS}
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen")

add_test(NAME fuzz_QuickAddParser
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
          ${CMAKE_COMMAND} -DFUZZER=${PLENWICK_FUZZ_BINARY_DIR}/fuzz_QuickAddParser
          -DSCRATCH=${PLENWICK_FUZZ_BINARY_DIR}/scratch/QuickAddParser
          -DSEEDS=${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/QuickAddParser
          -DSECONDS=${PLENWICK_FUZZ_SECONDS}
          -P ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/RunFuzzer.cmake)
set_tests_properties(fuzz_QuickAddParser PROPERTIES TIMEOUT 120 COST ${PLENWICK_FUZZ_SECONDS}
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen")

add_test(NAME fuzz_ChatMarkdown
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
          ${CMAKE_COMMAND} -DFUZZER=${PLENWICK_FUZZ_BINARY_DIR}/fuzz_ChatMarkdown
          -DSCRATCH=${PLENWICK_FUZZ_BINARY_DIR}/scratch/ChatMarkdown
          -DSEEDS=${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/ChatMarkdown
          -DSECONDS=${PLENWICK_FUZZ_SECONDS}
          -P ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/RunFuzzer.cmake)
set_tests_properties(fuzz_ChatMarkdown PROPERTIES TIMEOUT 120 COST ${PLENWICK_FUZZ_SECONDS}
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen")

# The targets below run in the same way as those above.
function(plenwick_fuzz_test name)
  add_test(NAME fuzz_${name}
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
            ${CMAKE_COMMAND} -DFUZZER=${PLENWICK_FUZZ_BINARY_DIR}/fuzz_${name}
            -DSCRATCH=${PLENWICK_FUZZ_BINARY_DIR}/scratch/${name}
            -DSEEDS=${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/${name}
            -DSECONDS=${PLENWICK_FUZZ_SECONDS}
            -P ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/RunFuzzer.cmake)
  set_tests_properties(fuzz_${name} PROPERTIES TIMEOUT 120 COST ${PLENWICK_FUZZ_SECONDS}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

plenwick_fuzz_test(SyncStream)
plenwick_fuzz_test(SyncChanges)
plenwick_fuzz_test(AssistantTurn)
plenwick_fuzz_test(FeedRecords)
plenwick_fuzz_test(Appcast)
plenwick_fuzz_test(ProviderMapping)
plenwick_fuzz_test(QuickCreatePlace)
