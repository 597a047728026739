# The built sounds, decoded by the audio front end itself.
add_executable(sound_probe ${CMAKE_CURRENT_SOURCE_DIR}/sound_probe.cpp)
target_link_libraries(sound_probe PRIVATE vellomar_warnings vellomar_platform PkgConfig::SDL2 PkgConfig::SDL2_MIXER)
add_test(NAME built_sounds
         COMMAND ${Python3_EXECUTABLE} ${VELLOMAR_GAME_TESTS}/sounds_test.py --probe $<TARGET_FILE:sound_probe>
                 --assets ${VELLOMAR_ASSET_DIR} --classes ${CMAKE_SOURCE_DIR}/Classes
                 --work ${CMAKE_CURRENT_BINARY_DIR}/built_sounds)
set_tests_properties(built_sounds PROPERTIES LABELS game TIMEOUT 600)
vellomar_test_env(built_sounds)
