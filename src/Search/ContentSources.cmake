# Content search, document passages and the document readers.
target_sources(vistrel_search PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ContentSearchEngine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ContentTerms.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DocumentPassages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TermMatcher.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Readers/CompoundFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Readers/PdfTextReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Readers/RawTextReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Readers/ReadOnlyFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Readers/RichTextDocumentReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Readers/RtfTextReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Readers/WordBinaryReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Readers/ZipXmlDocumentReader.cpp)
