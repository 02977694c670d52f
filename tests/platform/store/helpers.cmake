# The store tests read their files with raw SQLite, and the kill test starts
# store_kill_child, which it finds in VELORA_TEST_BIN_DIR.
target_link_libraries(velora_platform_tests PRIVATE PkgConfig::SQLITE3)

add_executable(store_kill_child ${CMAKE_CURRENT_LIST_DIR}/store_kill_child.cpp)
target_link_libraries(store_kill_child PRIVATE velora_platform)
add_dependencies(velora_platform_tests store_kill_child)
