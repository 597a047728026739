# Every scene with its files broken, one at a time, in the sanitizer build (where it means the most).
if(VELLOMAR_ANY_SANITIZER)
  vellomar_game_test(bad_files bad_files_test.py)
endif()
