# Brief libFuzzer runs of the RTF reader, the docx/odt extraction and the binary Word reader, each
# built from the reader's own sources.
include(${CMAKE_CURRENT_LIST_DIR}/ClangFuzzer.cmake)
set(content_reader_dir ${CMAKE_SOURCE_DIR}/src/Search/Readers)
set(content_fuzz_dir ${CMAKE_CURRENT_LIST_DIR}/fuzz-content)
pkg_get_variable(LIBZIP_INCLUDE libzip includedir)

add_executable(word_binary_seeds ${content_fuzz_dir}/WordBinarySeeds.cpp ${CMAKE_CURRENT_LIST_DIR}/DocumentFixtures.cpp)
target_link_libraries(word_binary_seeds PRIVATE PkgConfig::LIBZIP)

# content_fuzzer(NAME SOURCES ... SEEDS seed command ...)
function(content_fuzzer name)
  cmake_parse_arguments(PARSE_ARGV 1 fuzz "" "" "SOURCES;SEEDS")
  clang_fuzzer(output ${name} SOURCES ${fuzz_SOURCES} FLAGS -I${LIBZIP_INCLUDE} LIBS -lzip -lpugixml -licuuc)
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
