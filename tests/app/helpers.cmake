# The frame-allocation test replaces malloc for its whole program, so it runs
# in a program of its own (so its file is not named like the other tests).
velora_test_program(velora_frame_allocation_tests velora_app ${CMAKE_CURRENT_LIST_DIR}/frame_allocation_check.cpp)
add_dependencies(velora_frame_allocation_tests velora_content)

# The checks through a real sound server run the program in a window for up
# to a song's length each, so they carry the label "sound", a long timeout,
# and run alone: their offsets are what a player on an idle machine meets.
add_executable(velora_sound_server_tests ${CMAKE_CURRENT_LIST_DIR}/sound_server_check.cpp)
target_link_libraries(velora_sound_server_tests PRIVATE velora_app velora_test_support velora_test_main)
target_compile_definitions(velora_sound_server_tests PRIVATE VELORA_TEST_BIN_DIR="${CMAKE_BINARY_DIR}")
add_dependencies(velora_sound_server_tests velora velora_content)
gtest_discover_tests(velora_sound_server_tests DISCOVERY_MODE PRE_TEST
  PROPERTIES ENVIRONMENT "TZ=UTC;LC_ALL=C" LABELS sound TIMEOUT 400 RUN_SERIAL TRUE)
