# The atlas pages against what the scenes draw, once every other game test of the tree has run.
vellomar_game_test(atlas_table atlas_table_test.py)
set_tests_properties(atlas_table PROPERTIES FIXTURES_SETUP "" FIXTURES_REQUIRED game_runs)
