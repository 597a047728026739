# The hint for a child who waits, in the scenes that feed it, and that it changes nothing they do.
vellomar_game_test(idle_hint hint_test.py)
