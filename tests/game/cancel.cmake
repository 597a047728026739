# A cancelled touch ends a drag as a release does, in a few representative scenes.
vellomar_game_test(touch_cancel cancel_test.py)
