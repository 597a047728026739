# MilkScene, LoadingScene, Loading1Scene and Loading2Scene: milking and the haul to the factory.
vellomar_game_test(milking milking_test.py)
# The vehicles the haul and the later chapters share, on an offscreen context.
vellomar_game_gtest(vehicles_tests vehicles_test.cpp)
