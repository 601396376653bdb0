# Content search, document readers and passages.
vistrel_core_test(content_tests
  ${CMAKE_CURRENT_LIST_DIR}/ContentTermsTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ContentSearchEngineTests.cpp)
