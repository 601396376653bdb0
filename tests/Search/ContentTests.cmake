# Content search, document readers and passages.
vistrel_core_test(content_tests
  ${CMAKE_CURRENT_LIST_DIR}/ContentTermsTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ContentSearchEngineTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DocumentFixtures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DocumentPassagesTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DocumentReadersTests.cpp)
target_link_libraries(content_tests PRIVATE PkgConfig::LIBZIP)
include(${CMAKE_CURRENT_LIST_DIR}/ContentFuzz.cmake)
