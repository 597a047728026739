# The warehouse, the truck loading, the market drive and the shop counter with its snapshot.
vellomar_game_test(distribution distribution_test.py)

# The shop's buttons and the game progress state, on the director's virtual clock.
vellomar_game_gtest(distribution_state_tests distribution_state_test.cpp ASSETS)
