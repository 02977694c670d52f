# The frame-allocation test replaces malloc for its whole program, so it runs
# in a program of its own (so its file is not named like the other tests).
velora_test_program(velora_frame_allocation_tests velora_app ${CMAKE_CURRENT_LIST_DIR}/frame_allocation_check.cpp)
add_dependencies(velora_frame_allocation_tests velora_content)
