// The wide forms of the dialogs' and the tool tip's records and the way back to
// the program's CP932 ones, on whatever code page the system has.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/win32.h"
#include "platform/windows/cp932_records.h"

namespace {

// These tests build the program's narrow find, tool tip and file records, convert them to wide
// ones, play the dialog's or program's part by editing the fields, and convert back. They check
// both directions: texts become UTF-16 on the way out and CP932 on return, while lengths, flags
// and offsets keep their meaning in the other encoding. The refused cases pin down what the
// program's buffer holds when a name or text cannot be returned.
std::wstring Wide(const WCHAR* text) { return text == nullptr ? L"(null)" : std::wstring(text); }

// One row of the table below: bufferSize counts the program's bytes, taken is the expected return
// value, and programGets is the buffer's content afterwards.
struct FindBack {
  const wchar_t* typed;
  WORD bufferSize;
  bool taken;
  const char* programGets;
};

}  // namespace

TEST(FindRecord, TheDialogShowsTheProgramsTextsAndTheProgramGetsTheTypedOnes) {
  char findWhat[16] = "\x93\xfa\x96\x7b";  // 日本
  char replaceWith[16] = "x";
  FINDREPLACEA narrow{};
  narrow.lStructSize = sizeof narrow;
  narrow.Flags = FR_DOWN | FR_ENABLETEMPLATE;
  narrow.lpstrFindWhat = findWhat;
  narrow.wFindWhatLen = sizeof findWhat;
  narrow.lpstrReplaceWith = replaceWith;
  narrow.wReplaceWithLen = sizeof replaceWith;
  // An integer resource id travels in the pointer, so it must pass through as a value and never be
  // read as text.
  narrow.lpTemplateName = MAKEINTRESOURCEA(111);
  narrow.lCustData = 7;

  WideFindRecord wide;
  MakeWideFindRecord(narrow, &wide);
  EXPECT_EQ(Wide(wide.record.lpstrFindWhat), L"\u65e5\u672c");
  EXPECT_EQ(Wide(wide.record.lpstrReplaceWith), L"x");
  // The byte count is reused as a count of UTF-16 units: 16 bytes become room for 16 units.
  EXPECT_EQ(wide.record.wFindWhatLen, sizeof findWhat);
  EXPECT_EQ(wide.record.lpTemplateName, MAKEINTRESOURCEW(111));
  EXPECT_EQ(wide.record.lCustData, 7);

  std::wcscpy(wide.record.lpstrFindWhat, L"\u8a9e\uff71");  // 語ｱ
  // CP932 bytes 81 60 normally decode to U+FF5E on Windows, yet U+301C must also come back as
  // those bytes.
  std::wcscpy(wide.record.lpstrReplaceWith, L"\u301c");    // a wave dash from elsewhere
  wide.record.Flags = FR_DOWN | FR_FINDNEXT | FR_MATCHCASE;
  ASSERT_TRUE(UpdateNarrowFindRecord(wide.record, &narrow));
  EXPECT_STREQ(findWhat, "\x8c\xea\xb1");
  EXPECT_STREQ(replaceWith, "\x81\x60");
  // The flags are replaced, not merged: FR_ENABLETEMPLATE, set at the start, is gone.
  EXPECT_EQ(narrow.Flags, static_cast<DWORD>(FR_DOWN | FR_FINDNEXT | FR_MATCHCASE));
}

TEST(FindRecord, ATextWithNoCp932FormOrTooLongForTheProgramsBuffer) {
  // In the third row three characters need six bytes, but a buffer of 4 has three before the
  // terminator; the odd one stays unused rather than holding half a character.
  const FindBack cases[] = {
      {L"\u00e9", 8, false, "old"},                 // é is in no CP932 text
      {L"a\U0001F600", 8, false, "old"},            // nor is a character beyond the BMP
      {L"\u65e5\u672c\u8a9e", 4, true, "\x93\xfa"},  // cut after the last whole character
      {L"abcdefg", 4, true, "abc"},
  };
  for (const FindBack& one : cases) {
    char findWhat[16] = "old";
    FINDREPLACEA narrow{};
    narrow.lStructSize = sizeof narrow;
    narrow.lpstrFindWhat = findWhat;
    narrow.wFindWhatLen = one.bufferSize;
    WideFindRecord wide;
    MakeWideFindRecord(narrow, &wide);
    wide.findWhat.assign(one.typed, one.typed + std::wcslen(one.typed) + 1);
    // Assigning may move the vector's storage, so the record has to be pointed at it again.
    wide.record.lpstrFindWhat = wide.findWhat.data();
    wide.record.wFindWhatLen = static_cast<WORD>(wide.findWhat.size());
    wide.record.Flags = FR_FINDNEXT;
    EXPECT_EQ(UpdateNarrowFindRecord(wide.record, &narrow), one.taken) << one.programGets;
    EXPECT_STREQ(findWhat, one.programGets);
    // A refused text leaves the whole answer untaken: the flags stay 0 and the old text stays in
    // place.
    EXPECT_EQ(narrow.Flags, one.taken ? static_cast<DWORD>(FR_FINDNEXT) : 0u);
  }
}

TEST(ToolTip, AnswersByStringIdByShortTextAndByPointerReachTheToolTipInUtf16) {
  NMTTDISPINFOW wide{};
  wide.hdr.code = TTN_GETDISPINFOW;
  wide.hdr.idFrom = 40001;
  wide.lpszText = wide.szText;
  NMTTDISPINFOA narrow;
  MakeNarrowToolTip(wide, &narrow);
  EXPECT_EQ(narrow.hdr.code, static_cast<UINT>(TTN_GETDISPINFOA));
  EXPECT_EQ(narrow.hdr.idFrom, 40001u);
  EXPECT_EQ(narrow.lpszText, narrow.szText);

  HINSTANCE module = GetModuleHandleW(nullptr);
  narrow.hinst = module;
  // With a module in hinst, lpszText carries string id 52 instead of an address.
  narrow.lpszText = MAKEINTRESOURCEA(52);
  AnswerWideToolTip(narrow, &wide);
  EXPECT_EQ(wide.hinst, module);
  EXPECT_EQ(wide.lpszText, MAKEINTRESOURCEW(52));

  // Asking again points lpszText back at szText, which the id answer had replaced.
  MakeNarrowToolTip(wide, &narrow);
  std::strcpy(narrow.szText, "\x95\xdb\x91\xb6");  // 保存
  AnswerWideToolTip(narrow, &wide);
  EXPECT_EQ(wide.lpszText, wide.szText);
  EXPECT_EQ(Wide(wide.lpszText), L"\u4fdd\u5b58");

  static char longer[] = "\x8c\x9f\x8d\xf5 (Ctrl+F)";  // 検索 (Ctrl+F)
  // This text lies outside the record, so it must be read through lpszText; szText was last filled
  // with the previous answer.
  narrow.lpszText = longer;
  AnswerWideToolTip(narrow, &wide);
  EXPECT_EQ(Wide(wide.lpszText), L"\u691c\u7d22 (Ctrl+F)");
}

TEST(FileRecord, TheFilterAndNameGoWideAndTheChosenNameComesBackInCp932) {
  static const char filter[] = "\x83\x65\x83\x4c\x83\x58\x83\x67 (*.txt)\0*.txt\0All\0*.*\0";  // テキスト
  char file[32] = "C:\\\x93\xfa\\a.txt";  // C:\日\a.txt
  char title[16] = "";
  OPENFILENAMEA narrow{};
  narrow.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
  narrow.lpstrFilter = filter;
  narrow.lpstrFile = file;
  narrow.nMaxFile = sizeof file;
  narrow.lpstrFileTitle = title;
  narrow.nMaxFileTitle = sizeof title;
  narrow.lpstrDefExt = "txt";
  narrow.Flags = OFN_FILEMUSTEXIST;

  WideFileRecord wide;
  MakeWideFileRecord(narrow, &wide);
  EXPECT_EQ(wide.record.lStructSize, static_cast<DWORD>(OPENFILENAME_SIZE_VERSION_400W));
  // The explicit length keeps the embedded nulls: 13 + 6 + 4 + 4 units for the four strings with
  // their terminators, plus the closing null, make 28.
  EXPECT_EQ(std::wstring(wide.record.lpstrFilter, wide.filter.size()),
            std::wstring(L"\u30c6\u30ad\u30b9\u30c8 (*.txt)\0*.txt\0All\0*.*\0\0", 28));
  EXPECT_EQ(Wide(wide.record.lpstrFile), L"C:\\\u65e5\\a.txt");
  EXPECT_EQ(Wide(wide.record.lpstrDefExt), L"txt");
  EXPECT_EQ(wide.record.nMaxFile, sizeof file);

  // The dialog's answer: C:\語\本.txt, the name at unit 5, its extension at 7.
  std::wcscpy(wide.record.lpstrFile, L"C:\\\u8a9e\\\u672c.txt");
  std::wcscpy(wide.record.lpstrFileTitle, L"\u672c.txt");
  wide.record.nFileOffset = 5;
  wide.record.nFileExtension = 7;
  wide.record.nFilterIndex = 2;
  wide.record.Flags |= OFN_READONLY;
  ASSERT_TRUE(UpdateNarrowFileRecord(wide.record, &narrow));
  EXPECT_STREQ(file, "C:\\\x8c\xea\\\x96\x7b.txt");
  EXPECT_STREQ(title, "\x96\x7b.txt");
  EXPECT_EQ(narrow.nFileOffset, 6);  // counted in CP932 bytes
  EXPECT_EQ(narrow.nFileExtension, 9);
  EXPECT_EQ(narrow.nFilterIndex, 2u);
  EXPECT_TRUE(narrow.Flags & OFN_READONLY);
}

TEST(FileRecord, ANameWithNoCp932FormOrTooLongIsNotPassedOn) {
  const wchar_t* const chosen[] = {L"C:\\\u00e9.txt", L"C:\\\u65e5\u65e5\u65e5\u65e5\u65e5.txt"};
  for (const wchar_t* name : chosen) {
    char file[16] = "C:\\a.txt";
    OPENFILENAMEA narrow{};
    narrow.lStructSize = sizeof narrow;
    narrow.lpstrFile = file;
    // The second name takes 13 units with its terminator, but 18 bytes in CP932.
    narrow.nMaxFile = sizeof file;  // 16 units fit the second name, 16 bytes do not
    WideFileRecord wide;
    MakeWideFileRecord(narrow, &wide);
    std::wcscpy(wide.record.lpstrFile, name);
    wide.record.nFileOffset = 3;
    EXPECT_FALSE(UpdateNarrowFileRecord(wide.record, &narrow));
    // Unlike a refused find text, a refused file name empties the buffer, so the old name cannot
    // pass for the choice.
    EXPECT_STREQ(file, "");
  }
}
