/* The decoder itself, built here with the fuzzer's instrumentation (the system's copy has none).
   The program's own definitions are the ones the engine's calls reach. */
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
