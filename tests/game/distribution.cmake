# The warehouse, the truck loading, the market drive and the shop counter with its snapshot.
vellomar_game_test(distribution distribution_test.py)

# The shop's buttons and the game progress state, on the director's virtual clock.
add_executable(distribution_state_tests ${CMAKE_CURRENT_SOURCE_DIR}/distribution_state_test.cpp
  ${PROJECT_SOURCE_DIR}/tests/engine/support.cpp)
target_include_directories(distribution_state_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/engine)
target_compile_definitions(distribution_state_tests PRIVATE VELLOMAR_ASSET_DIR="${VELLOMAR_ASSET_DIR}")
target_link_libraries(distribution_state_tests PRIVATE vellomar_warnings vellomar_game vellomar_engine vellomar_offscreen
  GTest::gtest GTest::gtest_main PkgConfig::STB)
add_dependencies(distribution_state_tests assets)
vellomar_gtest(distribution_state_tests game)
