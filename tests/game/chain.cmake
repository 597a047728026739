# The whole game in one script: the title, every scene in order, the shop, home and a second lap.
vellomar_game_test(chain chain_test.py)
set_tests_properties(chain PROPERTIES TIMEOUT 1500)
