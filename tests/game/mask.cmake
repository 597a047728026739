# Mask layer: pixel tests on an offscreen graphics context, reading its texture back.
vellomar_game_gtest(mask_tests mask_test.cpp)
