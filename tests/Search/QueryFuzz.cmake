# The query fuzzer needs clang's libFuzzer, so it is compiled apart from the main build, over the
# core sources that parsing and matching use, and run for a bounded time as a test.
find_program(FUZZ_CXX NAMES clang++ clang++-14 REQUIRED)
set(FUZZ_SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/QueryFuzzer.cpp
    ${PROJECT_SOURCE_DIR}/src/Indexing/IndexSnapshot.cpp
    ${PROJECT_SOURCE_DIR}/src/Indexing/NameStorage.cpp
    ${PROJECT_SOURCE_DIR}/src/Models/FileModels.cpp
    ${PROJECT_SOURCE_DIR}/src/Models/TextFolding.cpp
    ${PROJECT_SOURCE_DIR}/src/Search/AsciiGlob.cpp
    ${PROJECT_SOURCE_DIR}/src/Search/NfcText.cpp
    ${PROJECT_SOURCE_DIR}/src/Search/ParsedKorvaneQuery.cpp
    ${PROJECT_SOURCE_DIR}/src/Search/PatternMatcher.cpp
    ${PROJECT_SOURCE_DIR}/src/Search/QueryDates.cpp
    ${PROJECT_SOURCE_DIR}/src/Search/QueryMatcher.cpp
    ${PROJECT_SOURCE_DIR}/src/Search/QuerySizes.cpp
    ${PROJECT_SOURCE_DIR}/src/Search/QueryText.cpp
    ${PROJECT_SOURCE_DIR}/src/Search/SearchPattern.cpp)
file(GLOB FUZZ_HEADERS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/Indexing/*.h ${PROJECT_SOURCE_DIR}/src/Models/*.h
     ${PROJECT_SOURCE_DIR}/src/Search/*.h)
set(QUERY_FUZZER ${CMAKE_CURRENT_BINARY_DIR}/query-fuzzer)
add_custom_command(
  OUTPUT ${QUERY_FUZZER}
  COMMAND ${FUZZ_CXX} -std=c++20 -O1 -g -Wall -Wextra -Werror -fsanitize=fuzzer,address,undefined
          -fno-sanitize-recover=undefined -I${PROJECT_SOURCE_DIR}/src ${FUZZ_SOURCES} -licui18n -licuuc
          -o ${QUERY_FUZZER}
  DEPENDS ${FUZZ_SOURCES} ${FUZZ_HEADERS}
  COMMENT "Building the query fuzzer with clang"
  VERBATIM)
add_custom_target(query_fuzzer ALL DEPENDS ${QUERY_FUZZER})

set(FUZZ_CORPUS ${CMAKE_CURRENT_BINARY_DIR}/fuzz-corpus)
file(MAKE_DIRECTORY ${FUZZ_CORPUS})
add_test(NAME query_fuzzer
         COMMAND ${QUERY_FUZZER} -max_total_time=10 -timeout=10 -rss_limit_mb=2048
                 -artifact_prefix=${CMAKE_CURRENT_BINARY_DIR}/fuzz- ${FUZZ_CORPUS}
                 ${CMAKE_CURRENT_SOURCE_DIR}/fuzz-seeds)
set_tests_properties(query_fuzzer PROPERTIES TIMEOUT 120)
