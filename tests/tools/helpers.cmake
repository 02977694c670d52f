# The content generator's tests read the content the build made (so the suite
# stays quick) and re-render a few pictures in process to check determinism.
file(GLOB_RECURSE CONTENT_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*_test.cpp)
add_executable(velora_content_tests ${CONTENT_TESTS})
target_link_libraries(velora_content_tests PRIVATE
  contentgen_core velora_options PkgConfig::SDL2_IMAGE PkgConfig::PUGIXML velora_test_main)
target_compile_definitions(velora_content_tests PRIVATE VELORA_CONTENT_DIR="${CMAKE_BINARY_DIR}/content"
  VELORA_MUSIC_REPORT="${CMAKE_BINARY_DIR}/music-report.md" VELORA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
add_dependencies(velora_content_tests velora_content)
gtest_discover_tests(velora_content_tests DISCOVERY_MODE PRE_TEST
  PROPERTIES ENVIRONMENT "TZ=UTC;LC_ALL=C")
