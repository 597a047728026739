# Farm chapter: the farmyard where the cow is chosen, and the washing scene.
vellomar_game_test(farm_selection selection_test.py)
vellomar_game_test(farm_wash wash_test.py)
