# The query fuzzer, over the core sources that parsing and matching use, run for a bounded time.
include(${CMAKE_CURRENT_LIST_DIR}/ClangFuzzer.cmake)
set(FUZZ_SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/QueryFuzzer.cpp
    ${PROJECT_SOURCE_DIR}/src/Indexing/AsciiFoldingNames.cpp
    ${PROJECT_SOURCE_DIR}/src/Indexing/BackgroundPriority.cpp
    ${PROJECT_SOURCE_DIR}/src/Indexing/EntryOrder.cpp
    ${PROJECT_SOURCE_DIR}/src/Indexing/IndexSnapshot.cpp
    ${PROJECT_SOURCE_DIR}/src/Indexing/ListColumns.cpp
    ${PROJECT_SOURCE_DIR}/src/Indexing/NameRuns.cpp
    ${PROJECT_SOURCE_DIR}/src/Indexing/NameStorage.cpp
    ${PROJECT_SOURCE_DIR}/src/Models/FileModels.cpp
    ${PROJECT_SOURCE_DIR}/src/Models/SharedText.cpp
    ${PROJECT_SOURCE_DIR}/src/Models/TextFolding.cpp
    ${PROJECT_SOURCE_DIR}/src/Platform/DebugLog.cpp
    ${PROJECT_SOURCE_DIR}/src/Search/AsciiGlob.cpp
    ${PROJECT_SOURCE_DIR}/src/Search/NfcText.cpp
    ${PROJECT_SOURCE_DIR}/src/Search/ParsedKorvaneQuery.cpp
    ${PROJECT_SOURCE_DIR}/src/Search/PatternMatcher.cpp
    ${PROJECT_SOURCE_DIR}/src/Search/QueryDates.cpp
    ${PROJECT_SOURCE_DIR}/src/Search/QueryMatcher.cpp
    ${PROJECT_SOURCE_DIR}/src/Search/QuerySizes.cpp
    ${PROJECT_SOURCE_DIR}/src/Search/QueryText.cpp
    ${PROJECT_SOURCE_DIR}/src/Search/RequiredLiterals.cpp
    ${PROJECT_SOURCE_DIR}/src/Search/SearchEngine.cpp
    ${PROJECT_SOURCE_DIR}/src/Search/SearchPattern.cpp
    ${PROJECT_SOURCE_DIR}/src/Search/TextBlocksAvx2.cpp
    ${PROJECT_SOURCE_DIR}/src/Search/TextBlocksSse2.cpp
    ${PROJECT_SOURCE_DIR}/src/Search/TextFinder.cpp)
file(GLOB FUZZ_HEADERS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/Indexing/*.h ${PROJECT_SOURCE_DIR}/src/Models/*.h
     ${PROJECT_SOURCE_DIR}/src/Platform/DebugLog.h
     ${PROJECT_SOURCE_DIR}/src/Search/*.h)
clang_fuzzer(QUERY_FUZZER query-fuzzer
  SOURCES ${FUZZ_SOURCES}
  DEPENDS ${FUZZ_HEADERS}
  FLAGS -Wall -Wextra -Werror -fsanitize=undefined -fno-sanitize-recover=undefined
  LIBS -licui18n -licuuc -ltbb)

set(FUZZ_CORPUS ${CMAKE_CURRENT_BINARY_DIR}/fuzz-corpus)
file(MAKE_DIRECTORY ${FUZZ_CORPUS})
add_test(NAME query_fuzzer
         COMMAND ${QUERY_FUZZER} -max_total_time=10 -timeout=10 -rss_limit_mb=2048
                 -artifact_prefix=${CMAKE_CURRENT_BINARY_DIR}/fuzz- ${FUZZ_CORPUS}
                 ${CMAKE_CURRENT_SOURCE_DIR}/fuzz-seeds)
set_tests_properties(query_fuzzer PROPERTIES TIMEOUT 120)
