# The sanitizer builds, and the settings the tests of each tree run with, in one place.
#
# Defines
#   VELLOMAR_TEST_ENV          the environment every test of this tree runs with (a list of VAR=value)
#   vellomar_test_env(TEST...) gives those tests that environment
#   vellomar_gtest(TARGET LABEL) registers a GoogleTest program's tests with it
# and writes <build dir>/test-env.sh, which the scripts that start the tree's programs
# themselves (tools/soak.sh, tools/fuzz.sh) source, so that they run as the tests do.
include_guard(GLOBAL)

if(VELLOMAR_SANITIZE AND VELLOMAR_TSAN)
  message(FATAL_ERROR "VELLOMAR_SANITIZE and VELLOMAR_TSAN are separate trees: turn on one of them")
endif()
if(VELLOMAR_SANITIZE OR VELLOMAR_TSAN)
  set(VELLOMAR_ANY_SANITIZER ON)
else()
  set(VELLOMAR_ANY_SANITIZER OFF)
endif()

if(VELLOMAR_SANITIZE)
  # Float-to-integer conversions out of range are undefined too, but not part of "undefined" itself.
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined,float-cast-overflow)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
  set(VELLOMAR_TEST_ENV
      # The sanitizer's tracking of the thread-local blocks of libraries loaded at run time (the GL
      # driver's) now and then records a bogus range, and the leak check at exit crashes scanning
      # it; those blocks are allocated on the heap, so the check still sees what they point to.
      "ASAN_OPTIONS=intercept_tls_get_addr=0"
      # Leaks inside the system's GL driver are not ours to fix; everything else is reported.
      "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tools/lsan.supp:print_suppressions=0"
      "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
elseif(VELLOMAR_TSAN)
  # -O1: unoptimised code under the race detector is several times slower still.
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer -O1)
  add_link_options(-fsanitize=thread)
  set(VELLOMAR_TEST_ENV
      # The software GL driver's own races are in tools/tsan.supp, with the reason. The lock-order
      # detector is off: our code holds one lock at a time (the picture decoder's), so it would only
      # watch the driver's, at a cost on every drawn frame.
      "TSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tools/tsan.supp:detect_deadlocks=0:halt_on_error=1:print_suppressions=0")
elseif(CMAKE_BUILD_TYPE STREQUAL "Debug")
  # Debug tests run on glibc's checking allocator, so a corrupted heap stops at the fault.
  find_library(VELLOMAR_MALLOC_DEBUG NAMES libc_malloc_debug.so.0 libc_malloc_debug.so)
  if(NOT VELLOMAR_MALLOC_DEBUG)
    message(FATAL_ERROR "glibc's libc_malloc_debug.so.0 not found; the debug tests run with it (glibc 2.34 or later)")
  endif()
  set(VELLOMAR_TEST_ENV "LD_PRELOAD=${VELLOMAR_MALLOC_DEBUG}" "GLIBC_TUNABLES=glibc.malloc.check=3")
else()
  set(VELLOMAR_TEST_ENV "")
endif()

set(_env_script "# Written by CMake (cmake/Sanitizers.cmake): the environment this tree's tests run with.\n")
foreach(_kv ${VELLOMAR_TEST_ENV})
  string(REGEX REPLACE "^([A-Z_]+)=(.*)$" "export \\1='\\2'\n" _line "${_kv}")
  string(APPEND _env_script "${_line}")
endforeach()
file(WRITE "${CMAKE_BINARY_DIR}/test-env.sh" "${_env_script}")

function(vellomar_test_env)
  if(VELLOMAR_TEST_ENV)
    set_property(TEST ${ARGN} APPEND PROPERTY ENVIRONMENT ${VELLOMAR_TEST_ENV})
  endif()
endfunction()

function(vellomar_gtest target label)
  # A discovered test's properties cannot carry a list (all but the first variable would be lost),
  # so the program is started through `cmake -E env` instead, its listing at build time too.
  if(VELLOMAR_TEST_ENV)
    set_target_properties(${target} PROPERTIES
      CROSSCOMPILING_EMULATOR "${CMAKE_COMMAND};-E;env;${VELLOMAR_TEST_ENV}")
  endif()
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${label})
endfunction()
