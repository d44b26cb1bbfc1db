# Native build: the window-free code, its unit tests (ASan + UBSan) and the
# benchmarks.
find_package(GTest REQUIRED)
set(SAN_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)

# The list is derived from the includes of src/ (cmake/CoreSources.cmake), so
# configure again whenever a source or header there changes.
file(GLOB_RECURSE _velmor_src_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_velmor_src_files})

add_library(velmor_core STATIC ${VELMOR_CORE_SOURCES})
target_include_directories(velmor_core PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_compile_options(velmor_core PRIVATE -Wall -Wextra ${SAN_FLAGS})
target_link_options(velmor_core PUBLIC ${SAN_FLAGS})

file(GLOB UNIT_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/unit/*.cpp)
add_executable(velmor_unit_tests ${UNIT_TEST_SOURCES})
target_compile_options(velmor_unit_tests PRIVATE -Wall ${SAN_FLAGS})
target_include_directories(velmor_unit_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_compile_definitions(velmor_unit_tests PRIVATE VELMOR_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
target_link_libraries(velmor_unit_tests PRIVATE velmor_core GTest::gtest GTest::gtest_main)
add_test(NAME unit COMMAND velmor_unit_tests)

# Benchmarks are built without sanitizers, optimised.
find_package(benchmark QUIET)
if(benchmark_FOUND)
  add_library(velmor_core_fast STATIC ${VELMOR_CORE_SOURCES})
  target_include_directories(velmor_core_fast PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_compile_options(velmor_core_fast PRIVATE -O2)
  file(GLOB NATIVE_BENCH_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/native/*.cpp)
  foreach(src ${NATIVE_BENCH_SOURCES})
    get_filename_component(name ${src} NAME_WE)
    add_executable(${name} ${src})
    target_compile_options(${name} PRIVATE -O2)
    target_link_libraries(${name} PRIVATE velmor_core_fast benchmark::benchmark)
  endforeach()
endif()

# Fuzz targets (tests/fuzz/fuzz_*.cpp) need clang's libFuzzer: a build of
# their own with clang, beside this one in <build>/fuzz.
find_program(VELMOR_CLANGXX NAMES clang++-14 clang++)
if(VELMOR_CLANGXX)
  include(ExternalProject)
  # The window-free sources as this build derived them, handed over as one
  # argument.
  string(REPLACE ";" "|" _velmor_fuzz_core "${VELMOR_CORE_SOURCES}")
  ExternalProject_Add(velmor_fuzz
    SOURCE_DIR ${CMAKE_SOURCE_DIR}/tests/fuzz
    BINARY_DIR ${CMAKE_BINARY_DIR}/fuzz
    LIST_SEPARATOR |
    CMAKE_ARGS -DCMAKE_CXX_COMPILER=${VELMOR_CLANGXX} -DCMAKE_BUILD_TYPE=RelWithDebInfo
               -DVELMOR_ROOT=${CMAKE_SOURCE_DIR} "-DVELMOR_CORE_SOURCES=${_velmor_fuzz_core}"
    INSTALL_COMMAND ""
    BUILD_ALWAYS 1)
endif()
