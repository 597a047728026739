# The factory's shared conveyor and switch pair, on an offscreen context.
vellomar_game_gtest(factory_parts_tests factory_parts_test.cpp)
# The boiler room, the separator and the filling line through the runner.
vellomar_game_test(factory_a factory_a_test.py)
