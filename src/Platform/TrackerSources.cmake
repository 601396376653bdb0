# The metadata index of document text: Tracker 3 over the session bus.
pkg_check_modules(TRACKER_SPARQL REQUIRED IMPORTED_TARGET tracker-sparql-3.0)
target_sources(vistrel_platform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/TrackerTextIndex.cpp)
target_link_libraries(vistrel_platform PRIVATE PkgConfig::TRACKER_SPARQL)
