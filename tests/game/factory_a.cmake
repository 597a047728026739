# The factory's shared conveyor and switch pair, on an offscreen context.
add_executable(factory_parts_tests ${CMAKE_CURRENT_SOURCE_DIR}/factory_parts_test.cpp ${PROJECT_SOURCE_DIR}/tests/engine/support.cpp)
target_include_directories(factory_parts_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/engine)
target_link_libraries(factory_parts_tests PRIVATE vellomar_warnings vellomar_game vellomar_engine vellomar_offscreen
  GTest::gtest GTest::gtest_main PkgConfig::STB)
vellomar_gtest(factory_parts_tests game)
# The boiler room, the separator and the filling line through the runner.
vellomar_game_test(factory_a factory_a_test.py)
