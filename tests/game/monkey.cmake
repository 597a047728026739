# Random play on every registered scene, in the sanitizer build (where it means the most).
if(VELLOMAR_ANY_SANITIZER)
  vellomar_game_test(monkey monkey_test.py)
endif()
