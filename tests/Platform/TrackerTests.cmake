# Tracker's document-text index, tested against the real file miner on a private session bus.
add_executable(tracker_text_index_tests ${CMAKE_CURRENT_LIST_DIR}/TrackerTextIndexTests.cpp
                                        ${CMAKE_CURRENT_LIST_DIR}/../Search/DocumentFixtures.cpp)
target_link_libraries(tracker_text_index_tests PRIVATE vistrel_platform vistrel_core PkgConfig::LIBZIP GTest::gtest GTest::gtest_main)
target_include_directories(tracker_text_index_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
set(tracker_runner ${CMAKE_CURRENT_LIST_DIR}/run-with-private-tracker.sh)
add_test(NAME TrackerTextIndex.FindsDocumentTextThroughTheFileMiner
         COMMAND ${tracker_runner} with-tracker ${CMAKE_CURRENT_BINARY_DIR}/tracker-work
                 $<TARGET_FILE:tracker_text_index_tests> --gtest_filter=*FindsDocumentText*)
add_test(NAME TrackerTextIndex.NoServiceOnTheBus
         COMMAND ${tracker_runner} without-tracker ${CMAKE_CURRENT_BINARY_DIR}/tracker-work
                 $<TARGET_FILE:tracker_text_index_tests> --gtest_filter=*NoService*)
add_test(NAME TrackerTextIndex.NoSessionBus
         COMMAND ${CMAKE_COMMAND} -E env --unset=DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR=/nonexistent
                 $<TARGET_FILE:tracker_text_index_tests> --gtest_filter=*NoService*)
# The miner and its extractor are separate processes: keep them off a machine busy with other tests.
set_tests_properties(TrackerTextIndex.FindsDocumentTextThroughTheFileMiner PROPERTIES TIMEOUT 300 RUN_SERIAL TRUE)
