// Small text helpers of the tools code.
#pragma once

#include <string>

// A text cut by a byte-limited copy may end in the lead byte of a double-byte
// character whose trail byte was lost: that half character is dropped.
void DropCutLeadByte(char* text);
// A message text from the string table.
std::string ToolMessage(unsigned int stringId);
