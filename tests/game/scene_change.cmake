# Scene changes: pictures decoded behind the fade, late failures at a fixed frame, the runner's figures.
vellomar_game_test(scene_change scene_change_test.py)
# Where the decoding threads work hardest: the test command runs it under the race detector too.
set_property(TEST scene_change APPEND PROPERTY LABELS threads)
