# The native Windows build (cmake/mingw-w64-x86_64.cmake): the subsystem folders
# compiled against the system's own headers and libraries, with the few services
# of ours that the system has no form of from platform/windows/.
set(win_dir ${PROJECT_SOURCE_DIR}/platform/windows)
set(win_system_libs user32 gdi32 comdlg32 comctl32 imm32 shell32 advapi32)

# Files whose Linux mechanism the Windows build replaces by a form in windows/.
set(win_replaced files/long_path.cpp)

set(win_sources "")
# A folder's windows/ holds the Windows build's own forms of its files.
foreach(dir shared document files view search settings tools app)
  file(GLOB dir_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp
       ${PROJECT_SOURCE_DIR}/${dir}/windows/*.cpp)
  list(APPEND win_sources ${dir_sources})
endforeach()
foreach(replaced ${win_replaced})
  list(REMOVE_ITEM win_sources ${PROJECT_SOURCE_DIR}/${replaced})
endforeach()
list(REMOVE_ITEM win_sources ${PROJECT_SOURCE_DIR}/app/win_main.cpp)
file(GLOB win_own_sources CONFIGURE_DEPENDS ${win_dir}/*.cpp)
list(REMOVE_ITEM win_own_sources ${win_dir}/ruvo_send_windows.cpp ${win_dir}/wide_entry.cpp)

add_compile_options(-Wall -Wextra)
# The portable parts of our own layer the Windows build takes: the command-line
# split and the tools file's reader (the system's reads it in the user's code page).
set(win_core_sources process_command_line.cpp profile_api.cpp profile_parse.cpp cp932_fold.cpp)
list(TRANSFORM win_core_sources PREPEND ${PROJECT_SOURCE_DIR}/platform/core/)
add_library(ruvo_win_system STATIC ${win_sources} ${win_own_sources} ${win_core_sources})
# The shim folder comes first: its platform/win32*.h stand for the project's own.
target_include_directories(ruvo_win_system BEFORE PUBLIC ${win_dir}/include)
target_include_directories(ruvo_win_system PUBLIC ${PROJECT_SOURCE_DIR})
target_compile_options(ruvo_win_system INTERFACE "SHELL:-include ${win_dir}/posix_compat.h")
# Its own sources take the same first in a precompiled header with the system's
# headers, which are most of their build time (their macros as the shim sets them).
target_compile_definitions(ruvo_win_system PRIVATE NOMINMAX STRICT)
target_precompile_headers(ruvo_win_system PRIVATE ${win_dir}/posix_compat.h <windows.h> <commctrl.h>
                          <commdlg.h> <imm.h> <shellapi.h>)
target_compile_definitions(ruvo_win_system PUBLIC WINVER=0x0601 _WIN32_WINNT=0x0601 _WIN32_IE=0x0600)
target_link_libraries(ruvo_win_system PUBLIC ${win_system_libs})
# Regular expressions: the same library as on Linux, built here for Windows.
include(${PROJECT_SOURCE_DIR}/cmake/oniguruma-mingw.cmake)
target_link_libraries(ruvo_win_system PUBLIC onig_static)

# Resources: the UTF-8 script in CP932, compiled by windres for code page 932.
set(win_rc ${CMAKE_CURRENT_BINARY_DIR}/ruvo_cp932.rc)
set(win_res ${CMAKE_CURRENT_BINARY_DIR}/ruvo_rc.o)
file(GLOB win_icons CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/icons/*.ico)
add_custom_command(
  OUTPUT ${win_res}
  COMMAND sh -c "sed 's/^#pragma code_page(65001)/#pragma code_page(932)/' \"$0\" | iconv -f UTF-8 -t CP932 > \"$1\""
          ${PROJECT_SOURCE_DIR}/resources/ruvo.rc ${win_rc}
  COMMAND ${CMAKE_RC_COMPILER} -c 932 -I ${PROJECT_SOURCE_DIR}/resources -I ${PROJECT_SOURCE_DIR}
          -i ${win_rc} -o ${win_res}
  DEPENDS ${PROJECT_SOURCE_DIR}/resources/ruvo.rc ${PROJECT_SOURCE_DIR}/resources/resource.h ${win_icons}
  COMMENT "Compiling the resource script for Windows"
  VERBATIM)

add_executable(ruvo WIN32 ${PROJECT_SOURCE_DIR}/app/win_main.cpp ${win_dir}/wide_entry.cpp ${win_res})
target_link_libraries(ruvo PRIVATE ruvo_win_system)
# The entry is wWinMain (platform/windows/wide_entry.cpp): the command line in UTF-16.
target_link_options(ruvo PRIVATE -mwindows -municode)

add_executable(ruvo-send ${PROJECT_SOURCE_DIR}/tools/ruvo_send/ruvo_send.cpp)
target_link_libraries(ruvo-send PRIVATE ruvo_win_system)

enable_testing()
if(EXISTS ${win_dir}/tests.cmake)
  include(${win_dir}/tests.cmake)
endif()
# The system tests run once on the Japanese code page and once on a Western one:
# file names must reach the system the same on both. The recovery store's Windows
# test runs with them (its folder is Japanese); it lives with the files tests.
if(TEST win_system_tests)
  target_sources(win_system_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/files/windows/recovery_store_test.cpp)
  set_tests_properties(win_system_tests PROPERTIES ENVIRONMENT "LANG=ja_JP.UTF-8;LC_ALL=ja_JP.UTF-8;RUVO_EXPECT_ACP=932")
  add_test(NAME win_system_tests_western COMMAND win_system_tests --gtest_brief=1)
  set_tests_properties(win_system_tests_western PROPERTIES
                       ENVIRONMENT "LANG=en_US.UTF-8;LC_ALL=en_US.UTF-8;RUVO_EXPECT_ACP=1252")
  # The two runs share Wine's one clipboard: never at the same time.
  set_tests_properties(win_system_tests win_system_tests_western PROPERTIES RESOURCE_LOCK wine_clipboard)
  # The real dialogs want windows, so a display: they run with the whole-program
  # suite on the display scripts/test-windows starts, on the Western code page.
  add_test(NAME win_dialog_tests
           COMMAND sh -c "DISPLAY=\"\${RUVO_TEST_DISPLAY:-$DISPLAY}\"; [ -n \"$DISPLAY\" ] || { echo 'no display: skipped'; exit 77; }; export DISPLAY; exec \"$@\"" sh
                   ${RUVO_WINE} $<TARGET_FILE:win_system_tests> --gtest_brief=1 --gtest_filter=WideDialogs.*)
  set_tests_properties(win_dialog_tests PROPERTIES SKIP_RETURN_CODE 77
                       ENVIRONMENT "LANG=en_US.UTF-8;LC_ALL=en_US.UTF-8;RUVO_EXPECT_ACP=1252")
endif()

install(TARGETS ruvo ruvo-send RUNTIME DESTINATION .)
install(FILES ${win_dir}/ruvo.ini DESTINATION .)
