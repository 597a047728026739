# Front end: the title screen and the loading screen, and the files they name.
vellomar_game_test(front_end front_test.py)
vellomar_game_test(front_assets assets_test.py)
