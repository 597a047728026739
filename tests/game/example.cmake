# The example script of the README and play.sh.
vellomar_game_test(example_script example_test.py)
