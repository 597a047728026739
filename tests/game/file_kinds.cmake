# Pipes, devices, huge files and lying headers at the title's asset paths.
vellomar_game_test(file_kinds file_kinds_test.py)
