# Brief libFuzzer runs of the RTF reader and the docx/odt extraction. The main build uses g++, so the
# fuzzers are compiled apart with clang++ (libFuzzer and AddressSanitizer) from the readers' sources.
find_program(CONTENT_FUZZ_CLANG NAMES clang++ clang++-14 REQUIRED)
set(content_reader_dir ${CMAKE_SOURCE_DIR}/src/Search/Readers)
set(content_fuzz_dir ${CMAKE_CURRENT_LIST_DIR}/fuzz-content)
pkg_get_variable(LIBZIP_INCLUDE libzip includedir)
set(content_fuzz_flags -std=c++20 -O1 -g -fsanitize=fuzzer,address -I${CMAKE_SOURCE_DIR}/src -I${LIBZIP_INCLUDE})

function(content_fuzzer name kind source)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${name})
  add_custom_command(OUTPUT ${output}
    COMMAND ${CONTENT_FUZZ_CLANG} ${content_fuzz_flags} -o ${output} ${content_fuzz_dir}/${source} ${ARGN}
            -lzip -lpugixml -licuuc
    DEPENDS ${content_fuzz_dir}/${source} ${ARGN}
    COMMENT "Building fuzzer ${name}")
  add_custom_target(${name}_build ALL DEPENDS ${output})
  add_test(NAME ContentFuzz.${name}
           COMMAND ${content_fuzz_dir}/run-fuzzer.sh ${output} ${kind} ${CMAKE_CURRENT_BINARY_DIR}/fuzz-work 5)
endfunction()

content_fuzzer(rtf_reader_fuzzer rtf RtfReaderFuzzer.cpp ${content_reader_dir}/RtfTextReader.cpp)
content_fuzzer(zip_xml_reader_fuzzer zipxml ZipXmlReaderFuzzer.cpp ${content_reader_dir}/ZipXmlDocumentReader.cpp
               ${content_reader_dir}/ReadOnlyFile.cpp)
