# Scene changes: pictures decoded behind the fade, late failures at a fixed frame, the runner's figures.
vellomar_game_test(scene_change scene_change_test.py)
