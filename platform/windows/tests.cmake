# The test suites that need no window, cross-built and run under Wine by ctest:
# name, then its sources (globs, parted by |).
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

set(win_tests
  document_tests "tests/document/*.cpp"
  textfile_tests "tests/files/reader_counts_test.cpp|tests/files/textfile_fixture.cpp"
  files_tests "tests/files/name_helpers_test.cpp"
  tools_tests "tests/tools/tool_arguments_test.cpp"
  system_tests "platform/windows/tests/*_test.cpp")
while(win_tests)
  list(POP_FRONT win_tests name pattern)
  set(sources "")
  string(REPLACE "|" ";" patterns "${pattern}")
  foreach(one ${patterns})
    file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${one})
    list(APPEND sources ${found})
  endforeach()
  # Tests that drive the headless backend stay with the Linux build.
  list(FILTER sources EXCLUDE REGEX "clipboard_transfer_test")
  add_executable(win_${name} ${sources})
  target_link_libraries(win_${name} PRIVATE ruvo_win_system GTest::gtest_main)
  target_compile_options(win_${name} PRIVATE "SHELL:-include ${win_dir}/test_glue.h")
  add_test(NAME win_${name} COMMAND win_${name} --gtest_brief=1)
endwhile()
