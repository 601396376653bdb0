# The fuzzer of the preview's PNG decoder, built with clang apart from the main build and run for a
# bounded time.
include(${PROJECT_SOURCE_DIR}/tests/Search/ClangFuzzer.cmake)
find_package(PkgConfig REQUIRED)
pkg_check_modules(PNG_FUZZ_QT REQUIRED Qt6Gui)
clang_fuzzer(PNG_FUZZER png-fuzzer
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/PngFuzzer.cpp ${PROJECT_SOURCE_DIR}/src/UI/Preview/PngPreviewDecoder.cpp
  DEPENDS ${PROJECT_SOURCE_DIR}/src/UI/Preview/PngPreviewDecoder.h
  FLAGS -Wall -Wextra -Werror -fPIC -fsanitize=undefined -fno-sanitize-recover=undefined ${PNG_FUZZ_QT_CFLAGS}
  LIBS ${PNG_FUZZ_QT_LDFLAGS} -ldeflate)

set(PNG_FUZZ_CORPUS ${CMAKE_CURRENT_BINARY_DIR}/png-fuzz-corpus)
file(MAKE_DIRECTORY ${PNG_FUZZ_CORPUS})
add_test(NAME png_fuzzer
         COMMAND ${PNG_FUZZER} -max_total_time=10 -timeout=10 -rss_limit_mb=2048
                 -artifact_prefix=${CMAKE_CURRENT_BINARY_DIR}/png-fuzz- ${PNG_FUZZ_CORPUS}
                 ${CMAKE_CURRENT_LIST_DIR}/png-fuzz-seeds)
set_tests_properties(png_fuzzer PROPERTIES TIMEOUT 120)
