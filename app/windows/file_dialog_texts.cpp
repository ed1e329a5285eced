// The program's strings for the Windows build's wide file dialogs.
#include "platform/win32.h"
#include "resources/resource.h"

const FileDialogTextIds fileDialogTextIds = {IDS_PROGRAM_NAME, IDS_NAME_NOT_CP932, IDS_SAVE_NAME_NOT_CP932};
