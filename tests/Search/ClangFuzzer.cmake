# libFuzzer needs clang while the main build uses g++, so each fuzzer is compiled apart from the
# sources it exercises. clang_fuzzer(OUTPUT_VAR name SOURCES ... FLAGS ... LIBS ...) builds
# ${CMAKE_CURRENT_BINARY_DIR}/name and sets OUTPUT_VAR to that path.
include_guard(GLOBAL)
find_program(FUZZ_CXX NAMES clang++ clang++-14 REQUIRED)

function(clang_fuzzer output_var name)
  cmake_parse_arguments(PARSE_ARGV 2 fuzz "" "" "SOURCES;DEPENDS;FLAGS;LIBS")
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${name})
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${FUZZ_CXX} -std=c++20 -O1 -g -fsanitize=fuzzer,address ${fuzz_FLAGS} -I${PROJECT_SOURCE_DIR}/src
            -o ${output} ${fuzz_SOURCES} ${fuzz_LIBS}
    DEPENDS ${fuzz_SOURCES} ${fuzz_DEPENDS}
    COMMENT "Building fuzzer ${name} with clang"
    VERBATIM)
  add_custom_target(${name}_build ALL DEPENDS ${output})
  set(${output_var} ${output} PARENT_SCOPE)
endfunction()
