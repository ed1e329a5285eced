// The system's accessibility reads the windows' own texts and the standard
// controls; the names and document answers the program registers are kept for
// nothing here.
#include "platform/accessible.h"

void SetAccessibleName(HWND, const char*) {}
void RegisterAccessibleText(const char*, const AccessibleTextAnswers&) {}
