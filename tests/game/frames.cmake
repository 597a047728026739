# The headless runner: frames it does not draw change neither the trace nor the screenshots.
vellomar_game_test(runner_frames frames_test.py)
