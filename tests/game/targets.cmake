# Touch targets a finger hits, through the runner.
vellomar_game_test(touch_targets targets_test.py)
