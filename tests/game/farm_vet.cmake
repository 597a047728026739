# VeternaityScene and GermMiniGameScene, and the farm chapter played through from the title.
vellomar_game_test(farm_vet vet_test.py)
vellomar_game_test(farm_germ germ_test.py)
vellomar_game_test(farm_chapter chapter_test.py)
