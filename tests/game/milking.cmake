# MilkScene, LoadingScene, Loading1Scene and Loading2Scene: milking and the haul to the factory.
vellomar_game_test(milking milking_test.py)
# The vehicles the haul and the later chapters share, on an offscreen context.
add_executable(vehicles_tests ${CMAKE_CURRENT_SOURCE_DIR}/vehicles_test.cpp ${PROJECT_SOURCE_DIR}/tests/engine/support.cpp)
target_include_directories(vehicles_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/engine)
target_link_libraries(vehicles_tests PRIVATE vellomar_warnings vellomar_game vellomar_engine vellomar_offscreen
  GTest::gtest GTest::gtest_main PkgConfig::STB)
vellomar_gtest(vehicles_tests game)
