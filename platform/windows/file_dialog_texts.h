// The strings the wide forms of the file dialogs show, defined by the program: the
// caption, and what is said when the chosen name has no CP932 form.
#pragma once

#include <windows.h>

struct FileDialogTextIds {
  UINT caption;
  UINT openNameNotCp932;
  UINT saveNameNotCp932;
};
extern const FileDialogTextIds fileDialogTextIds;
