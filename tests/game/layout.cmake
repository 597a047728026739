# The game layer's shared pieces: the layout table and the drag helper, on an offscreen context.
vellomar_game_gtest(layout_tests layout_test.cpp)
