# The game's asset folder: pictures, sounds and particle descriptions built from assets/ by
# tools/build_assets.py (rsvg-convert for SVG, lame for MP3).
#
# Defines
#   VELLOMAR_ASSET_DIR   the asset folder the build makes (default <build dir>/assets)
#   target `assets`      (part of ALL) brings that folder up to date
# and registers the pipeline's own tests with CTest.
include_guard(GLOBAL)

get_filename_component(_vellomar_root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)

find_program(VELLOMAR_PYTHON3 NAMES python3 DOC "Python 3, runs the asset build")
if(NOT VELLOMAR_PYTHON3)
  message(FATAL_ERROR "python3 not found; the asset build needs it. Install the Debian package python3.")
endif()
find_program(VELLOMAR_RSVG_CONVERT NAMES rsvg-convert DOC "rsvg-convert, rasterises the SVG pictures")
if(NOT VELLOMAR_RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert not found; the asset build rasterises the pictures with it. "
                      "Install the Debian package librsvg2-bin.")
endif()
find_program(VELLOMAR_LAME NAMES lame DOC "lame, encodes the sounds to MP3")
if(NOT VELLOMAR_LAME)
  message(FATAL_ERROR "lame not found; the asset build encodes the sounds with it. "
                      "Install the Debian package lame.")
endif()

set(VELLOMAR_ASSET_DIR "${CMAKE_BINARY_DIR}/assets" CACHE PATH "The asset folder the build makes")
set(_vellomar_asset_work "${CMAKE_BINARY_DIR}/assets-work")
set(_vellomar_asset_stamp "${CMAKE_BINARY_DIR}/CMakeFiles/vellomar-assets.stamp")

file(GLOB_RECURSE _vellomar_asset_sources CONFIGURE_DEPENDS LIST_DIRECTORIES false
     "${_vellomar_root}/assets/*")
list(FILTER _vellomar_asset_sources EXCLUDE REGEX "/__pycache__/|\\.pyc$|~$|/\\.[^/]*$")

# A source that disappears leaves every remaining dependency older than the stamp; this list
# changes then (it is rewritten only when its content differs), so the build still runs and
# drops the deleted source's output.
string(REPLACE ";" "\n" _vellomar_asset_list "${_vellomar_asset_sources}")
set(_vellomar_asset_list_file "${CMAKE_BINARY_DIR}/CMakeFiles/vellomar-asset-sources.txt")
file(WRITE "${_vellomar_asset_list_file}.new" "${_vellomar_asset_list}\n")
configure_file("${_vellomar_asset_list_file}.new" "${_vellomar_asset_list_file}" COPYONLY)

# Each scene's pictures on atlas pages: a host tool writes the pages; the table of the pictures
# each scene draws and the scene classes decide what goes on them.
add_executable(vellomar_atlas_page "${_vellomar_root}/tools/atlas_page.cpp")
target_link_libraries(vellomar_atlas_page PRIVATE vellomar_warnings PkgConfig::STB)
target_include_directories(vellomar_atlas_page PRIVATE "${_vellomar_root}/engine/include")
file(GLOB _vellomar_scene_headers CONFIGURE_DEPENDS "${_vellomar_root}/Classes/*Scene.h" "${_vellomar_root}/Classes/*Scene.cpp")

add_custom_command(
  OUTPUT "${_vellomar_asset_stamp}"
  COMMAND "${VELLOMAR_PYTHON3}" "${_vellomar_root}/tools/build_assets.py"
          --src "${_vellomar_root}/assets"
          --out "${VELLOMAR_ASSET_DIR}"
          --work "${_vellomar_asset_work}"
          --rsvg-convert "${VELLOMAR_RSVG_CONVERT}"
          --lame "${VELLOMAR_LAME}"
          --atlas-packer "$<TARGET_FILE:vellomar_atlas_page>"
  COMMAND "${CMAKE_COMMAND}" -E touch "${_vellomar_asset_stamp}"
  DEPENDS ${_vellomar_asset_sources}
          "${_vellomar_root}/tools/build_assets.py"
          "${_vellomar_root}/tools/meshes.py"
          "${_vellomar_root}/tools/atlas.py"
          "${_vellomar_root}/tools/atlas_scenes.tsv"
          vellomar_atlas_page
          ${_vellomar_scene_headers}
          "${_vellomar_asset_list_file}"
  COMMENT "Building the asset folder ${VELLOMAR_ASSET_DIR}"
  VERBATIM
  USES_TERMINAL)
add_custom_target(assets ALL DEPENDS "${_vellomar_asset_stamp}")

add_test(NAME assets.pipeline
         COMMAND "${VELLOMAR_PYTHON3}" -B "${_vellomar_root}/tests/assets/test_build_assets.py")
add_test(NAME assets.meshes
         COMMAND "${VELLOMAR_PYTHON3}" -B "${_vellomar_root}/tests/assets/test_meshes.py")
add_test(NAME assets.atlas
         COMMAND "${VELLOMAR_PYTHON3}" -B "${_vellomar_root}/tests/assets/test_atlas.py"
                 "$<TARGET_FILE:vellomar_atlas_page>")
add_test(NAME assets.particles
         COMMAND "${VELLOMAR_PYTHON3}" -B "${_vellomar_root}/tests/assets/test_particles.py")
add_test(NAME assets.pictures_meet
         COMMAND "${VELLOMAR_PYTHON3}" -B "${_vellomar_root}/tests/assets/test_pictures_meet.py"
                 "${VELLOMAR_ASSET_DIR}")
vellomar_test_env(assets.pipeline assets.meshes assets.atlas assets.particles assets.pictures_meet)

# `cmake --build . --target contact_sheet`: every built picture on one sheet, plus the
# screenshots in VELLOMAR_SHOTS_DIR when that folder exists.
set(VELLOMAR_SHOTS_DIR "${CMAKE_BINARY_DIR}/shots" CACHE PATH "Screenshots the contact sheet adds")
add_custom_target(contact_sheet
  COMMAND "${VELLOMAR_PYTHON3}" "${_vellomar_root}/tools/contact_sheet.py"
          "${VELLOMAR_ASSET_DIR}" "${CMAKE_BINARY_DIR}/contact-sheet.png"
          --shots "${VELLOMAR_SHOTS_DIR}"
  COMMENT "Contact sheet of ${VELLOMAR_ASSET_DIR}"
  VERBATIM
  USES_TERMINAL)
add_dependencies(contact_sheet assets)
