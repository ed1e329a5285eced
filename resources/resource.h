// Ids of the program's resources, shared by ruvo.rc and the C++ code. Plain
// #define lines only, so that the resource compiler can read them too.
#ifndef RUVO_RESOURCES_RESOURCE_H
#define RUVO_RESOURCES_RESOURCE_H

// Menu bar, accelerator table, icons and dialog templates
#define IDR_MENU 101
#define IDR_ACCEL 103
#define IDI_RUVO 104
#define IDD_ABOUT 105
#define IDD_OPTIONS_DISPLAY 106
#define IDI_RUVO_SMALL 107
#define IDD_JUMP 108
#define IDD_OPTIONS_BEHAVIOUR 109
// The find and replace dialogs: the platform's own, with the regular-expression box added
#define IDD_FIND 111
#define IDD_REPLACE 112

// Commands. The menu help text of a command is the string with the command's id.
#define IDM_FILE_NEW 40001
#define IDM_FILE_OPEN 40002
#define IDM_FILE_SAVE 40003
#define IDM_FILE_SAVE_AS 40004
#define IDM_FILE_EXIT 40005
#define IDM_EDIT_UNDO 40006
#define IDM_EDIT_REDO 40007
#define IDM_EDIT_CUT 40008
#define IDM_EDIT_COPY 40009
#define IDM_EDIT_PASTE 40010
#define IDM_EDIT_DELETE 40011
#define IDM_EDIT_SELECT_ALL 40012
#define IDM_VIEW_TOOLBAR_NONE 40013
#define IDM_VIEW_TOOLBAR_LARGE 40014
#define IDM_VIEW_TOOLBAR_SMALL 40015
#define IDM_VIEW_TOOLBAR_TEXT 40016
#define IDM_VIEW_TOOLBAR_CUSTOMIZE 40017
#define IDM_VIEW_STATUSBAR 40018
#define IDM_VIEW_FONT 40019
#define IDM_TOOLS_OPTIONS 40020
#define IDM_SEARCH_FIND 40021
#define IDM_SEARCH_FIND_NEXT 40022
#define IDM_SEARCH_FIND_PREV 40023
#define IDM_SEARCH_JUMP 40024
#define IDM_SEARCH_REPLACE 40025
#define IDM_SEARCH_REPLACE_NEXT 40026
#define IDM_HELP_ABOUT 40027
// Wrapping long lines at the window's edge, after the recently used files
#define IDM_VIEW_WRAP 40033
// The five recently used files, most recent first
#define IDM_FILE_MRU_FIRST 40028
#define IDM_FILE_MRU_LAST 40032
// The ten external tools
#define IDM_TOOL_FIRST 40100
#define IDM_TOOL_LAST 40109

// Controls. Dialogs give -1 to the controls that are never addressed.
#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif
// Display page (106)
#define IDC_SHOW_TAB 1000
#define IDC_SHOW_CRLF 1001
#define IDC_SHOW_EOF 1002
#define IDC_SHOW_DBSP 1003
#define IDC_TAB_COUNT 1004
#define IDC_TAB_COUNT_UPDOWN 1005
#define IDC_MARK_COLOR 1006
#define IDC_FULL_PATH_NAME 1011
#define IDC_WRAP_LINES 1012
// Jump dialog (108)
#define IDC_JUMP_LINE 1007
// Behaviour page (109)
#define IDC_AUTO_INDENT 1008
#define IDC_AUTO_DELETE_SPACES 1009
#define IDC_AUTO_IM_OPEN 1010
// Find and replace dialogs (110, 111). The platform fills in and reads the
// controls with its own ids; the templates keep them.
#define IDC_FIND_WHAT 0x480
#define IDC_REPLACE_WITH 0x481
#define IDC_FIND_WHAT_LABEL 0x440
#define IDC_REPLACE_WITH_LABEL 0x441
#define IDC_MATCH_CASE 0x411
#define IDC_DIRECTION 0x430
#define IDC_UP 0x420
#define IDC_DOWN 0x421
#define IDC_REPLACE_ONE 0x400
#define IDC_REPLACE_ALL 0x401
#define IDC_REGEX 1100

// Strings
#define IDS_UNTITLED 1
#define IDS_MODIFIED_MARK 2
#define IDS_READONLY_MARK 3
#define IDS_PROGRAM_NAME 4
#define IDS_FILTER_TEXT 5
#define IDS_FILTER_ALL 6
#define IDS_ASK_SAVE 7
#define IDS_SAVE_FAILED 8
#define IDS_READ_FAILED 9
#define IDS_RECENT_REMOVED 10
#define IDS_DROP_MANY 11
#define IDS_REPLACED_COUNT 12
#define IDS_OPTIONS_CAPTION 13
#define IDS_CARET_POSITION 20
#define IDS_CHAR_CODE_SINGLE 21
#define IDS_CHAR_CODE_DOUBLE 22
#define IDS_READY 23
#define IDS_RECENT_NONE 24
// A file name from the file system that has no Shift-JIS form.
#define IDS_NAME_NOT_CP932 30
#define IDS_SAVE_NAME_NOT_CP932 108
// Problems with the tools file and with starting a tool.
#define IDS_TOOL_NO_FOLDER 31
#define IDS_TOOL_CANNOT_START 32
#define IDS_TOOLS_FILE_PROBLEMS 33
#define IDS_TOOL_VALUE_TOO_LONG 34
#define IDS_TOOL_NO_MENU 35
#define IDS_TOOL_POSITION_OUT 36
#define IDS_TOOL_SHORTCUT_CLASH 37
#define IDS_TOOL_SHORTCUT_UNREADABLE 38

// The file changed on disk, recovery after a crash, files that are not Shift-JIS.
#define IDS_CHANGED_BEFORE_SAVE 80
#define IDS_CHANGED_OFFER_RELOAD 81
#define IDS_RECOVERY_OFFER 82
#define IDS_NOT_SHIFT_JIS 83
// Said at start on a system whose code page is not 932.
// Names a screen reader says for the text view and the bars.
#define IDS_ACCESSIBLE_VIEW 95
#define IDS_ACCESSIBLE_TOOLBAR 96
#define IDS_ACCESSIBLE_STATUSBAR 97
// Tool bar button texts, one per entry of the customize list
#define IDS_BUTTON_FIRST 50
#define IDS_BUTTON_NEW 50
#define IDS_BUTTON_OPEN 51
#define IDS_BUTTON_SAVE 52
#define IDS_BUTTON_CUT 53
#define IDS_BUTTON_COPY 54
#define IDS_BUTTON_PASTE 55
#define IDS_BUTTON_UNDO 56
#define IDS_BUTTON_REDO 57
#define IDS_BUTTON_FIND 58
#define IDS_BUTTON_DELETE 59
#define IDS_BUTTON_REPLACE 60
#define IDS_BUTTON_LAST 60
// Files that are not what they seem, and saves that could not be undone
#define IDS_NOT_A_FILE 70
#define IDS_SAVE_COPY_KEPT 71
#define IDS_TOOLS_FILE_REFUSED 72
// Regular-expression search: a bad pattern or replacement, a runaway match
#define IDS_REGEX_BAD_PATTERN 100
#define IDS_REGEX_BAD_GROUP 101
#define IDS_REGEX_TOO_LONG 102
#define IDS_REGEX_NO_MEMORY 103
// The tools file's place has a name with no Shift-JIS form
#define IDS_TOOLS_PATH_NOT_CP932 106
// Menu help of pop-up items: a string that is deliberately absent, so the text is empty
#define IDS_POPUP_HELP 50000

#endif
