# The cold store, milk pack filling and milk box packing.
vellomar_game_test(factory_b factory_b_test.py)
