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
