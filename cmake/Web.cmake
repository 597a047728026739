# The web build: the engine and the game compiled by emscripten, with the browser platform
# (platform/web) as the program, and the site folder (page, service worker, assets by scene).
#
# Settings
#   VELLOMAR_WEB_ASSETS   the asset folder a native build made (its pictures are built by host tools)
#   VELLOMAR_PUGIXML_SRC  pugixml's sources (tools/web_setup.sh fetches Debian's source package)
include_guard(GLOBAL)

set(VELLOMAR_WEB_ASSETS "${CMAKE_SOURCE_DIR}/build/debug/assets" CACHE PATH "The asset folder the site serves")
set(VELLOMAR_PUGIXML_SRC "${CMAKE_SOURCE_DIR}/build/web-deps/pugixml/src" CACHE PATH "pugixml's sources")
if(NOT EXISTS "${VELLOMAR_PUGIXML_SRC}/pugixml.cpp")
  message(FATAL_ERROR "no pugixml.cpp in ${VELLOMAR_PUGIXML_SRC}: run bash tools/web_setup.sh")
endif()

# What the native build finds with pkg-config, here: GL comes with emscripten, stb's headers are
# Debian's (one unit of the web platform holds its implementations), pugixml built from source.
add_library(PkgConfig::GLES2 INTERFACE IMPORTED)
add_library(PkgConfig::STB INTERFACE IMPORTED)
set_target_properties(PkgConfig::STB PROPERTIES INTERFACE_INCLUDE_DIRECTORIES /usr/include/stb)
add_library(vellomar_pugixml STATIC "${VELLOMAR_PUGIXML_SRC}/pugixml.cpp")
target_include_directories(vellomar_pugixml SYSTEM PUBLIC "${VELLOMAR_PUGIXML_SRC}")
add_library(PkgConfig::PUGIXML ALIAS vellomar_pugixml)

enable_testing()
add_subdirectory(engine)
add_subdirectory(Classes)
add_subdirectory(platform/web)
add_subdirectory(tests/web)
