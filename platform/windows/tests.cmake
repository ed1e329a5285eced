# The test suites, cross-built and run under Wine by ctest: those that need no
# window, and one that starts the whole program on the system's windows.
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

# The test code builds unoptimised, which with the precompiled header below
# halves its build time; the library it tests keeps the build type's level.
set(win_test_optimisation -O0)
# So does the test framework, whose one source is the longest step of the build.
target_compile_options(gtest PRIVATE ${win_test_optimisation})
target_compile_options(gtest_main PRIVATE ${win_test_optimisation})

# What the test programs take of the system layer: its archive, headers and
# libraries, but not its forced include, which comes first in the test
# programs' precompiled header instead (GCC takes a precompiled header only
# before anything else is read).
set(win_tests_dir ${win_dir}/tests)
add_library(win_tested_system INTERFACE)
target_include_directories(win_tested_system INTERFACE ${win_tests_dir}/include
                           $<TARGET_PROPERTY:ruvo_win_system,INTERFACE_INCLUDE_DIRECTORIES>)
target_compile_definitions(win_tested_system INTERFACE
                           $<TARGET_PROPERTY:ruvo_win_system,INTERFACE_COMPILE_DEFINITIONS>)
target_link_libraries(win_tested_system INTERFACE $<TARGET_FILE:ruvo_win_system>
                      $<TARGET_PROPERTY:ruvo_win_system,INTERFACE_LINK_LIBRARIES>)
add_dependencies(win_tested_system ruvo_win_system)

# The Windows forms of the headless backend's test helpers (message boxes and
# cursors recorded instead of shown, the scenario) and of the C library's
# conversions. Objects, not an archive: every test program takes them, so no
# message box of any test is ever shown. They own the precompiled header.
file(GLOB win_test_support CONFIGURE_DEPENDS ${win_tests_dir}/support/*.cpp)
add_library(win_test_support OBJECT ${win_test_support})
target_link_libraries(win_test_support PUBLIC win_tested_system GTest::gtest)
target_compile_options(win_test_support PRIVATE ${win_test_optimisation})
target_precompile_headers(win_test_support PRIVATE ${win_dir}/posix_compat.h ${win_dir}/test_glue.h
                          <gtest/gtest.h>)

# A test program from its sources, with the helpers, the program's resources
# (its strings, menus and accelerators) and the shared precompiled header.
function(win_test_program target)
  add_executable(${target} ${ARGN} ${win_res})
  target_link_libraries(${target} PRIVATE win_test_support GTest::gtest_main)
  target_compile_options(${target} PRIVATE ${win_test_optimisation})
  target_precompile_headers(${target} REUSE_FROM win_test_support)
endfunction()

# Test files that stay with the Linux build, each with why.
set(win_tests_left_out
  # they drive the program's windows and dialogs through the headless backend
  tests/document/clipboard_transfer_test.cpp
  tests/search/dialogs_scenario_test.cpp
  tests/search/regex_dialogs_test.cpp
  # the headless open dialog, a recorder built for Linux, and names in Linux's form
  tests/tools/tool_launch_test.cpp
  # the POSIX regular expressions of the C library, which Windows has not
  tests/search/posix_names_test.cpp
  # a limit on address space, set with Linux's resource limits
  tests/document/line_pool_limit_test.cpp
  # FIFOs, sockets and devices as files: Linux's kinds of non-regular file
  tests/files/non_regular_input_test.cpp
  # Linux's save: owners, mode bits, hard links, resource limits, unnamed files
  # (the Windows save has its own test in platform/windows/tests/)
  tests/files/safe_save_test.cpp
  tests/files/save_identity_test.cpp
  # forked writers under the Linux backend's registry store and user lock
  tests/files/recent_list_test.cpp
  # the read while the toolkit starts, which only the desktop program does; its
  # test puts a file's time back to the nanosecond, which the C++ library here cannot
  tests/files/early_read_test.cpp
)

# Suites: name, then its sources (globs, parted by |).
set(win_tests
  document_tests "tests/document/*.cpp"
  textfile_tests "tests/files/*_test.cpp|tests/files/textfile_fixture.cpp"
  search_tests "tests/search/*_test.cpp"
  tools_tests "tests/tools/*_test.cpp"
  system_tests "platform/windows/tests/*_test.cpp")

# Test files that start the whole program through the scenario; those of the
# command line and the tools file run in the program suite below.
set(win_program_fixtures tests/app/program_fixture.h)
file(GLOB win_test_headers ${PROJECT_SOURCE_DIR}/tests/*/*.h)
foreach(header ${win_test_headers})
  file(READ ${header} text)
  if(text MATCHES "tests/app/program_fixture\\.h")
    file(RELATIVE_PATH name ${PROJECT_SOURCE_DIR} ${header})
    list(APPEND win_program_fixtures ${name})
  endif()
endforeach()

while(win_tests)
  list(POP_FRONT win_tests name pattern)
  set(sources "")
  string(REPLACE "|" ";" patterns "${pattern}")
  foreach(one ${patterns})
    file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${one})
    list(APPEND sources ${found})
  endforeach()
  foreach(left ${win_tests_left_out})
    list(REMOVE_ITEM sources ${PROJECT_SOURCE_DIR}/${left})
  endforeach()
  foreach(source ${sources})
    file(READ ${source} text)
    foreach(fixture ${win_program_fixtures})
      string(FIND "${text}" "#include \"${fixture}\"" at)
      if(NOT at EQUAL -1)
        list(REMOVE_ITEM sources ${source})
      endif()
    endforeach()
  endforeach()
  if(NOT sources)
    continue()
  endif()
  win_test_program(win_${name} ${sources})
  add_test(NAME win_${name} COMMAND win_${name} --gtest_brief=1)
endwhile()

# The whole program on the system's windows (the scenario's Windows form): the
# command line and the tools file. It needs a display (under Wine an X server;
# scripts/test-windows starts one and names it in RUVO_TEST_DISPLAY, for this
# suite alone, run in a Wine session of its own: Wine's session keeps the display
# it started with, and the clipboard tests want none) and the Japanese code
# page, as a user has it.
set(win_program_sources ${PROJECT_SOURCE_DIR}/tests/files/command_line_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/tools/tool_menu_test.cpp)
win_test_program(win_program_tests ${win_program_sources} ${PROJECT_SOURCE_DIR}/app/win_main.cpp)
# Cases left out, each with why.
set(win_program_left_out
  # the tools file's fallback is the Linux user's configuration folder
  ToolsFile.BesideTheProgramElseInTheUsersConfiguration
  # they expect the names as given (/tmp/...); Windows names a file by its full path (Z:\tmp\...)
  CommandLine.TableOfNamesQuotesAndOptions
  CommandLine.NameThatCannotBeReadIsReportedWithItsFullPath
  # its folder is deeper than the C++ library of Windows can remove
  CommandLine.RelativeNameWhoseFullPathIsTooLongIsAFailedOpen
)
string(REPLACE ";" ":" win_program_left_out "${win_program_left_out}")
add_test(NAME win_program_tests
         COMMAND sh -c "DISPLAY=\"\${RUVO_TEST_DISPLAY:-$DISPLAY}\"; [ -n \"$DISPLAY\" ] || { echo 'no display: skipped'; exit 77; }; export DISPLAY; exec \"$@\"" sh
                 ${RUVO_WINE} $<TARGET_FILE:win_program_tests> --gtest_brief=1 --gtest_filter=-${win_program_left_out})
set_tests_properties(win_program_tests PROPERTIES SKIP_RETURN_CODE 77 ENVIRONMENT LANG=ja_JP.UTF-8)

# Replace all beside a plain model in Python: the Linux system's own (not a
# user's shim, which runs only in their shell), started from the test under Wine
# through a small launcher, named with the drive Wine gives the root folder, as
# the test's command goes through cmd.
find_program(RUVO_HOST_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
add_executable(win_run_host_program ${win_tests_dir}/helpers/run_host_program.cpp)
target_compile_options(win_run_host_program PRIVATE ${win_test_optimisation})
add_dependencies(win_search_tests win_run_host_program)
target_compile_definitions(win_search_tests PRIVATE
  RUVO_PYTHON="Z:$<TARGET_FILE:win_run_host_program> ${RUVO_HOST_PYTHON}"
  RUVO_REGEX_MODEL="${PROJECT_SOURCE_DIR}/tests/search/regex_model.py")
