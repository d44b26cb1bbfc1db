# Cross build for 32-bit Windows: Velmor.exe, the Win32 tests (run under Wine
# through the emulator below) and the end-to-end tests.
enable_language(RC)
set(CMAKE_RC_FLAGS "${CMAKE_RC_FLAGS} -I${CMAKE_SOURCE_DIR}/src/resources")

set(VELMOR_TESTENV ${CMAKE_BINARY_DIR}/testenv)
set(VELMOR_WINEENV ${CMAKE_SOURCE_DIR}/tests/wineenv.sh)
set(CMAKE_CROSSCOMPILING_EMULATOR ${VELMOR_WINEENV} --state ${VELMOR_TESTENV} run wine)

set(WIN32_LIBS comctl32 comdlg32 gdi32 user32 kernel32 advapi32 shell32 shlwapi ole32 oleaut32 uuid)

# Libraries the program loads only at the first call of one of their
# functions (src/base/LateLibraries.h), never at start; the test
# build.imports checks that the program does not import them.
set(LATE_DLLS comdlg32 shell32 shlwapi bcrypt crypt32)

set(WARN -Wall -Wextra -Wno-unused-parameter -Wno-cast-function-type -Wno-missing-field-initializers)

file(GLOB_RECURSE APP_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp)
list(FILTER APP_SOURCES EXCLUDE REGEX "src/shell/Main\\.cpp$")

add_library(velmor_app STATIC ${APP_SOURCES})
target_include_directories(velmor_app PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_compile_definitions(velmor_app PUBLIC WINVER=0x0601 _WIN32_WINNT=0x0601 _WIN32_IE=0x0600)
target_compile_options(velmor_app PRIVATE ${WARN})
target_link_libraries(velmor_app PUBLIC ${WIN32_LIBS})

add_library(velmor_resources OBJECT ${CMAKE_SOURCE_DIR}/src/resources/Velmor.rc)
file(GLOB RC_FRAGMENTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/resources/dialogs/*.rc)
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/resources/Velmor.rc PROPERTIES
  OBJECT_DEPENDS "${RC_FRAGMENTS};${CMAKE_SOURCE_DIR}/src/resources/resource.h;${CMAKE_SOURCE_DIR}/src/resources/Velmor.ico;${CMAKE_SOURCE_DIR}/src/resources/toolbar.bmp;${CMAKE_SOURCE_DIR}/src/resources/Velmor.manifest")

set(STATIC_LINK -static -static-libgcc -static-libstdc++ -Wl,--large-address-aware)

add_executable(Velmor WIN32 ${CMAKE_SOURCE_DIR}/src/shell/Main.cpp $<TARGET_OBJECTS:velmor_resources>)
target_link_libraries(Velmor PRIVATE velmor_app)
target_link_options(Velmor PRIVATE ${STATIC_LINK})
set_target_properties(Velmor PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
# The program is shipped without its debug information (6 MB of it, which
# Wine reads into memory at every start); Velmor.debug beside it keeps it
# for a debugger, found through the program's debug link.
add_custom_command(TARGET Velmor POST_BUILD
  COMMAND ${CMAKE_OBJCOPY} --only-keep-debug Velmor.exe Velmor.debug
  COMMAND ${CMAKE_STRIP} --strip-all Velmor.exe
  COMMAND ${CMAKE_OBJCOPY} --add-gnu-debuglink=Velmor.debug Velmor.exe
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  COMMENT "Moving the debug information of Velmor.exe into Velmor.debug")

# Help file, compiled from the HTML pages under help/.
find_program(CHMCMD chmcmd)
if(CHMCMD AND EXISTS ${CMAKE_SOURCE_DIR}/help/Velmor.hhp)
  file(GLOB HELP_PAGES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/help/*)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/Velmor.chm
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${CMAKE_BINARY_DIR}/helpsrc
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/help ${CMAKE_BINARY_DIR}/helpsrc
    COMMAND ${CMAKE_COMMAND} -E chdir ${CMAKE_BINARY_DIR}/helpsrc ${CHMCMD} --no-html-scan Velmor.hhp > ${CMAKE_BINARY_DIR}/chmcmd.log
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/helpsrc/Velmor.chm ${CMAKE_BINARY_DIR}/Velmor.chm
    DEPENDS ${HELP_PAGES})
  add_custom_target(velmor_help ALL DEPENDS ${CMAKE_BINARY_DIR}/Velmor.chm)
endif()

# Win32 benchmarks: programs run by hand under Wine, built into <build>/bench.
# Each bench/win32/*.cpp is one program; bench/win32/support/ is what they
# share, linked into each.
file(GLOB WIN32_BENCH_SUPPORT CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/win32/support/*.cpp)
add_library(velmor_bench_support STATIC ${WIN32_BENCH_SUPPORT})
target_include_directories(velmor_bench_support PUBLIC ${CMAKE_SOURCE_DIR}/bench/win32)
target_compile_options(velmor_bench_support PRIVATE ${WARN} -O2)
target_link_libraries(velmor_bench_support PUBLIC velmor_app)
file(GLOB WIN32_BENCH_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/win32/*.cpp)
foreach(src ${WIN32_BENCH_SOURCES})
  get_filename_component(name ${src} NAME_WE)
  add_executable(${name} ${src} $<TARGET_OBJECTS:velmor_resources>)
  target_compile_options(${name} PRIVATE ${WARN} -O2)
  target_link_libraries(${name} PRIVATE velmor_bench_support)
  target_link_options(${name} PRIVATE ${STATIC_LINK})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endforeach()

# The trivial window bench_startup measures against: USER32 and GDI32 only.
add_executable(bench_trivial_window WIN32 ${CMAKE_SOURCE_DIR}/bench/win32/trivial/trivial_window.cpp)
target_link_options(bench_trivial_window PRIVATE ${STATIC_LINK})
target_link_libraries(bench_trivial_window PRIVATE user32 gdi32)
set_target_properties(bench_trivial_window PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
# The same window with Velmor's manifest and common controls (version 6, the
# bar classes) initialised: what any program with Velmor's toolbar and status
# bar pays before its first window.
add_executable(bench_trivial_window_cc6 WIN32 ${CMAKE_SOURCE_DIR}/bench/win32/trivial/trivial_window.cpp
               ${CMAKE_SOURCE_DIR}/bench/win32/trivial/trivial_common_controls.rc)
target_compile_definitions(bench_trivial_window_cc6 PRIVATE TRIVIAL_COMMON_CONTROLS)
target_include_directories(bench_trivial_window_cc6 PRIVATE ${CMAKE_SOURCE_DIR}/src/resources)
set_source_files_properties(${CMAKE_SOURCE_DIR}/bench/win32/trivial/trivial_common_controls.rc PROPERTIES
  OBJECT_DEPENDS ${CMAKE_SOURCE_DIR}/src/resources/Velmor.manifest)
target_link_options(bench_trivial_window_cc6 PRIVATE ${STATIC_LINK})
target_link_libraries(bench_trivial_window_cc6 PRIVATE comctl32 user32 gdi32)
set_target_properties(bench_trivial_window_cc6 PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
# The same again with Velmor's bars drawn by the system (menu, toolbar,
# status bar, scroll bar): the part of Velmor's start that is not its own.
add_executable(bench_trivial_window_bars WIN32 ${CMAKE_SOURCE_DIR}/bench/win32/trivial/trivial_window.cpp
               ${CMAKE_SOURCE_DIR}/bench/win32/trivial/trivial_bars.rc)
target_compile_definitions(bench_trivial_window_bars PRIVATE TRIVIAL_COMMON_CONTROLS TRIVIAL_BARS)
set_source_files_properties(${CMAKE_SOURCE_DIR}/bench/win32/trivial/trivial_bars.rc PROPERTIES
  OBJECT_DEPENDS "${CMAKE_SOURCE_DIR}/src/resources/Velmor.manifest;${CMAKE_SOURCE_DIR}/src/resources/toolbar.bmp")
target_include_directories(bench_trivial_window_bars PRIVATE ${CMAKE_SOURCE_DIR}/src/resources)
target_link_options(bench_trivial_window_bars PRIVATE ${STATIC_LINK})
target_link_libraries(bench_trivial_window_bars PRIVATE comctl32 user32 gdi32)
set_target_properties(bench_trivial_window_bars PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
# The floor of the hexdump export as a whole run: writing the finished text.
add_executable(bench_write_text ${CMAKE_SOURCE_DIR}/bench/win32/trivial/write_text.cpp)
target_link_options(bench_write_text PRIVATE ${STATIC_LINK})
set_target_properties(bench_write_text PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)

# ---- tests ----
set(GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources, built for Win32")
if(NOT EXISTS ${GTEST_SOURCE_DIR}/CMakeLists.txt)
  message(STATUS "No GoogleTest sources in ${GTEST_SOURCE_DIR}: building the program only")
  return()
endif()
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(${GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

file(GLOB HARNESS_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/win32/harness/*.cpp)
add_library(velmor_harness STATIC ${HARNESS_SOURCES})
target_include_directories(velmor_harness PUBLIC ${CMAKE_SOURCE_DIR}/tests/win32)
target_link_libraries(velmor_harness PUBLIC velmor_app gtest)

add_test(NAME wine.start COMMAND ${VELMOR_WINEENV} --state ${VELMOR_TESTENV} start)
set_tests_properties(wine.start PROPERTIES FIXTURES_SETUP wine)
add_test(NAME wine.stop COMMAND ${VELMOR_WINEENV} --state ${VELMOR_TESTENV} stop)
set_tests_properties(wine.stop PROPERTIES FIXTURES_CLEANUP wine)

file(GLOB WIN32_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/win32/test_*.cpp)
foreach(src ${WIN32_TEST_SOURCES})
  get_filename_component(name ${src} NAME_WE)
  string(REGEX REPLACE "^test_" "" short ${name})
  add_executable(${name} ${src} $<TARGET_OBJECTS:velmor_resources>)
  target_compile_options(${name} PRIVATE ${WARN})
  target_link_libraries(${name} PRIVATE velmor_harness)
  target_link_options(${name} PRIVATE ${STATIC_LINK})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME win32.${short} COMMAND ${name})
  # One at a time: several tests use the keyboard focus and the pointer of the
  # shared display.
  set_tests_properties(win32.${short} PROPERTIES FIXTURES_REQUIRED wine TIMEOUT 300 RESOURCE_LOCK display
    ENVIRONMENT "VELMOR_BUILD=${CMAKE_BINARY_DIR};VELMOR_SOURCE=${CMAKE_SOURCE_DIR}")
endforeach()

# win32.checksums compares with digests of random files that the system's
# tools compute natively, made afresh for each run.
add_test(NAME win32.checksums.files COMMAND bash ${CMAKE_SOURCE_DIR}/tests/win32/checksum_files.sh
  ${CMAKE_BINARY_DIR}/checksum-files)
set_tests_properties(win32.checksums.files PROPERTIES FIXTURES_SETUP checksum_files)
set_tests_properties(win32.checksums PROPERTIES FIXTURES_REQUIRED "wine;checksum_files")

# Window-free unit tests, built natively (with the sanitizers) beside this build.
set(VELMOR_NATIVE_DIR "" CACHE PATH "Build folder of the native unit tests")
if(VELMOR_NATIVE_DIR)
  add_test(NAME unit.native COMMAND ${VELMOR_NATIVE_DIR}/velmor_unit_tests)
  # The fuzz targets, each for a bounded run (tests/fuzz/run.sh), when the
  # native build could make them with clang.
  find_program(VELMOR_CLANGXX NAMES clang++-14 clang++)
  if(VELMOR_CLANGXX)
    file(GLOB FUZZ_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/fuzz_*.cpp)
    foreach(src ${FUZZ_SOURCES})
      get_filename_component(name ${src} NAME_WE)
      string(REGEX REPLACE "^fuzz_" "" short ${name})
      add_test(NAME fuzz.${short} COMMAND bash ${CMAKE_SOURCE_DIR}/tests/fuzz/run.sh ${VELMOR_NATIVE_DIR}/fuzz/${name})
      set_tests_properties(fuzz.${short} PROPERTIES TIMEOUT 120)
    endforeach()
  endif()
endif()

if(NOT CMAKE_CROSSCOMPILING)
  return()  # on Windows itself: the Win32 tests only
endif()

# The libraries meant to load at their first call stay out of the program's
# import table.
add_test(NAME build.imports COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP} -DEXE=$<TARGET_FILE:Velmor>
  "-DLATE=${LATE_DLLS}" -P ${CMAKE_SOURCE_DIR}/cmake/CheckImports.cmake)

# End-to-end tests: the real Velmor.exe driven from outside with xdotool,
# and a probe that reads the texts of its windows and message boxes.
add_executable(velmor_probe ${CMAKE_SOURCE_DIR}/tests/e2e/probe/probe.cpp)
target_link_options(velmor_probe PRIVATE ${STATIC_LINK})
target_link_libraries(velmor_probe PRIVATE ole32 uuid shell32)
set_target_properties(velmor_probe PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
find_program(PYTHON3 python3 REQUIRED)
file(GLOB E2E_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/e2e/test_*.py)
# The crash campaigns start the program a few hundred times and mostly wait
# for it, and the large-file test mostly waits for the disk: they get a Wine
# environment and display of their own, so that they run beside the other
# end-to-end tests instead of after them.
set(VELMOR_CAMPAIGN_TESTENV ${CMAKE_BINARY_DIR}/testenv-campaigns)
add_test(NAME wine.campaigns.start COMMAND ${VELMOR_WINEENV} --state ${VELMOR_CAMPAIGN_TESTENV} start)
set_tests_properties(wine.campaigns.start PROPERTIES FIXTURES_SETUP wine_campaigns)
add_test(NAME wine.campaigns.stop COMMAND ${VELMOR_WINEENV} --state ${VELMOR_CAMPAIGN_TESTENV} stop)
set_tests_properties(wine.campaigns.stop PROPERTIES FIXTURES_CLEANUP wine_campaigns)
foreach(src ${E2E_TESTS})
  get_filename_component(name ${src} NAME_WE)
  string(REGEX REPLACE "^test_" "" short ${name})
  if(short MATCHES "crash|large_files")
    set(state ${VELMOR_CAMPAIGN_TESTENV})
    set(fixture wine_campaigns)
    set(lock campaign_display)
  else()
    set(state ${VELMOR_TESTENV})
    set(fixture wine)
    set(lock display)
  endif()
  add_test(NAME e2e.${short} COMMAND ${VELMOR_WINEENV} --state ${state} run ${PYTHON3} ${src})
  # One at a time on each display: the tests use its keyboard focus and pointer.
  set_tests_properties(e2e.${short} PROPERTIES FIXTURES_REQUIRED ${fixture} RESOURCE_LOCK ${lock} TIMEOUT 300
    ENVIRONMENT "VELMOR_BUILD=${CMAKE_BINARY_DIR};VELMOR_SOURCE=${CMAKE_SOURCE_DIR};PYTHONDONTWRITEBYTECODE=1")
endforeach()
