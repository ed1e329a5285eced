// The wide forms of the records the program hands the system's dialogs and
// controls, and the way back: texts are CP932 on the program's side and UTF-16 on
// the system's. Plain functions on the records, so they can be tested without a
// window.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>

#include <string>
#include <string_view>
#include <vector>

// CP932 into a buffer of size bytes with its NUL, never cutting a character;
// returns the bytes copied.
size_t CopyCp932Whole(std::string_view text, char* buffer, size_t size);
// UTF-16 into a buffer of size units with its NUL, never cutting a surrogate pair.
size_t CopyWideWhole(std::wstring_view text, WCHAR* buffer, size_t size);

// Characters other programs often write for a CP932 code (U+301C WAVE DASH for
// 0x8160, U+2212 MINUS SIGN for 0x817C and the like) in the form that takes it.
std::wstring FoldToCp932Forms(std::wstring_view text);
// Strict, after the fold above.
bool FoldedToCp932(std::wstring_view text, std::string* cp932);
// After the fold, what has no CP932 code becomes '?'; *replaced counts them.
std::string FoldedToCp932Lossy(std::wstring_view text, size_t* replaced);

// A list of texts each ended by a NUL, the list by another NUL, in UTF-16.
std::wstring WideList(const char* list);

// The find and replace dialogs' record. The wide record's buffers hold as many
// units as the narrow one's hold bytes, which every CP932 text fits.
struct WideFindRecord {
  FINDREPLACEW record{};
  std::vector<WCHAR> findWhat;
  std::vector<WCHAR> replaceWith;
  std::wstring templateName;
};
void MakeWideFindRecord(const FINDREPLACEA& narrow, WideFindRecord* wide);
// Flags and texts into the program's record. A text with no CP932 form cannot
// occur in the document: false, and the program's texts stay as they were. A text
// too long for the program's buffer is cut after its last whole character.
bool UpdateNarrowFindRecord(const FINDREPLACEW& wide, FINDREPLACEA* narrow);

// The tool tip's question in the program's form, and its answer in the wide one.
// Texts given by string id are loaded by the tool tip itself, in UTF-16.
void MakeNarrowToolTip(const NMTTDISPINFOW& wide, NMTTDISPINFOA* narrow);
void AnswerWideToolTip(const NMTTDISPINFOA& narrow, NMTTDISPINFOW* wide);

// The open and save dialogs' record: the wide one owns its texts.
struct WideFileRecord {
  OPENFILENAMEW record{};
  std::wstring filter;
  std::wstring customFilter;
  std::vector<WCHAR> file;
  std::vector<WCHAR> fileTitle;
  std::wstring initialDir;
  std::wstring title;
  std::wstring defExt;
  std::wstring templateName;
};
void MakeWideFileRecord(const OPENFILENAMEA& narrow, WideFileRecord* wide);
// What the dialog wrote back, in the program's record. False when the chosen
// name has no CP932 form or does not fit the program's buffer; the program's
// name buffers are then left empty.
bool UpdateNarrowFileRecord(const OPENFILENAMEW& wide, OPENFILENAMEA* narrow);

// A font's description: the face name is CP932 on the program's side. A face
// name with no CP932 form is left empty (the font is then chosen by its other
// members, the character set first); false then.
void MakeWideLogFont(const LOGFONTA& narrow, LOGFONTW* wide);
bool MakeNarrowLogFont(const LOGFONTW& wide, LOGFONTA* narrow);
