# MilkScene, LoadingScene, Loading1Scene and Loading2Scene: milking and the haul to the factory.
vellomar_game_test(milking milking_test.py)
