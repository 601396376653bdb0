# Brief libFuzzer runs of the RTF reader, the docx/odt extraction and the binary Word reader. The main
# build uses g++, so the fuzzers are compiled apart with clang++ (libFuzzer and AddressSanitizer) from
# the readers' sources.
find_program(CONTENT_FUZZ_CLANG NAMES clang++ clang++-14 REQUIRED)
set(content_reader_dir ${CMAKE_SOURCE_DIR}/src/Search/Readers)
set(content_fuzz_dir ${CMAKE_CURRENT_LIST_DIR}/fuzz-content)
pkg_get_variable(LIBZIP_INCLUDE libzip includedir)
set(content_fuzz_flags -std=c++20 -O1 -g -fsanitize=fuzzer,address -I${CMAKE_SOURCE_DIR}/src -I${LIBZIP_INCLUDE})

add_executable(word_binary_seeds ${content_fuzz_dir}/WordBinarySeeds.cpp ${CMAKE_CURRENT_LIST_DIR}/DocumentFixtures.cpp)
target_link_libraries(word_binary_seeds PRIVATE PkgConfig::LIBZIP)

# content_fuzzer(NAME SOURCES ... SEEDS seed command ...)
function(content_fuzzer name)
  cmake_parse_arguments(PARSE_ARGV 1 fuzz "" "" "SOURCES;SEEDS")
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${name})
  add_custom_command(OUTPUT ${output}
    COMMAND ${CONTENT_FUZZ_CLANG} ${content_fuzz_flags} -o ${output} ${fuzz_SOURCES} -lzip -lpugixml -licuuc
    DEPENDS ${fuzz_SOURCES}
    COMMENT "Building fuzzer ${name}")
  add_custom_target(${name}_build ALL DEPENDS ${output})
  add_test(NAME ContentFuzz.${name}
           COMMAND ${content_fuzz_dir}/run-fuzzer.sh ${output} ${CMAKE_CURRENT_BINARY_DIR}/fuzz-work 5 ${fuzz_SEEDS})
endfunction()

content_fuzzer(rtf_reader_fuzzer
  SOURCES ${content_fuzz_dir}/RtfReaderFuzzer.cpp ${content_reader_dir}/RtfTextReader.cpp
  SEEDS python3 ${content_fuzz_dir}/make-seeds.py rtf)
content_fuzzer(zip_xml_reader_fuzzer
  SOURCES ${content_fuzz_dir}/ZipXmlReaderFuzzer.cpp ${content_reader_dir}/ZipXmlDocumentReader.cpp
          ${content_reader_dir}/ReadOnlyFile.cpp
  SEEDS python3 ${content_fuzz_dir}/make-seeds.py zipxml)
content_fuzzer(word_binary_reader_fuzzer
  SOURCES ${content_fuzz_dir}/WordBinaryReaderFuzzer.cpp ${content_reader_dir}/WordBinaryReader.cpp
          ${content_reader_dir}/CompoundFile.cpp
  SEEDS $<TARGET_FILE:word_binary_seeds>)
