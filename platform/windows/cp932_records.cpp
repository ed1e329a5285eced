/*
 * Converts the records of the find, file, tool tip and font calls between CP932 and UTF-16. On the
 * way out, each Make function for a dialog fills a wide record whose pointers lead into strings
 * and buffers kept beside it, so that holder must stay in place while the record is in use. On the
 * way back, the Update functions convert strictly and report failure, so that a changed text does
 * not pass for the user's. Sizes are counted in bytes on the narrow side and in units on the wide
 * side, and the copy helpers cut between whole characters.
 */
#include "platform/windows/cp932_records.h"

#include <cstddef>
#include <cstring>

#include "platform/windows/cp932_text.h"
#include "platform/windows/wide_text.h"

namespace {

std::wstring WideOf(LPCSTR text) { return text == nullptr ? std::wstring() : Cp932ToWideLossy(text); }

// A resource name is either a number, passed on as it is, or a text, converted
// into keep (which must outlive the record).
LPCWSTR ResourceName(LPCSTR name, std::wstring* keep) {
  // A null name counts as a number here too and comes back as null.
  if (IS_INTRESOURCE(name)) return reinterpret_cast<LPCWSTR>(name);
  *keep = WideOf(name);
  return keep->c_str();
}

// Keeps a missing text apart from an empty one, since wide is an empty string in both cases.
LPCWSTR OrNull(LPCSTR narrow, const std::wstring& wide) { return narrow == nullptr ? nullptr : wide.c_str(); }

// A wide buffer of size units holding the CP932 text of narrow (at most size
// bytes read), cut to fit.
std::vector<WCHAR> WideBuffer(const char* narrow, size_t size) {
  // At least one unit, so that data() points to a NUL even when the program gave no buffer.
  std::vector<WCHAR> buffer(size == 0 ? 1 : size, L'\0');
  if (narrow != nullptr && size > 0) {
    // The program's buffer may be full with no NUL in it, so the search stops at its end.
    size_t length = strnlen(narrow, size);
    CopyWideWhole(Cp932ToWideLossy(std::string_view(narrow, length)), buffer.data(), buffer.size());
  }
  return buffer;
}

// A view of the text up to its NUL, or of the whole buffer if it has none. A null buffer reads as
// an empty text.
std::wstring_view WideIn(const WCHAR* buffer, size_t size) {
  if (buffer == nullptr) return {};
  size_t length = 0;
  while (length < size && buffer[length] != L'\0') ++length;
  return std::wstring_view(buffer, length);
}

// The bytes that the first units of text take in CP932 (text is known to have a
// CP932 form).
WORD Cp932Length(std::wstring_view text, size_t units) {
  std::string cp932;
  WideToCp932(text.substr(0, units), &cp932);
  return static_cast<WORD>(cp932.size());
}

}  // namespace

// Each replacement is one unit for one unit, so the length and every position in the text stay the
// same.
std::wstring FoldToCp932Forms(std::wstring_view text) {
  static const struct {
    WCHAR from, to;
  } kForms[] = {{0x301C, 0xFF5E}, {0x2016, 0x2225}, {0x2212, 0xFF0D}, {0x00A2, 0xFFE0},
                {0x00A3, 0xFFE1}, {0x00AC, 0xFFE2}, {0x2014, 0x2015}};
  std::wstring folded(text);
  for (WCHAR& unit : folded) {
    for (const auto& form : kForms) {
      // No replacement is itself in the from column, so going on through the table cannot change a
      // unit twice.
      if (unit == form.from) unit = form.to;
    }
  }
  return folded;
}

bool FoldedToCp932(std::wstring_view text, std::string* cp932) { return WideToCp932(FoldToCp932Forms(text), cp932); }

std::string FoldedToCp932Lossy(std::wstring_view text, size_t* replaced) {
  *replaced = 0;
  std::wstring folded = FoldToCp932Forms(text);
  std::string cp932;
  // The usual case: the whole text converts at once. The slow way below is needed only to find
  // which characters fail.
  if (WideToCp932(folded, &cp932)) return cp932;
  cp932.clear();
  // One character at a time, a surrogate pair being one.
  for (size_t at = 0; at < folded.size();) {
    // A pair is taken whole so that it gives one '?' and counts once: U+1F600, two units, adds 1
    // to *replaced.
    size_t units = folded[at] >= 0xD800 && folded[at] <= 0xDBFF && at + 1 < folded.size() ? 2 : 1;
    std::string one;
    if (WideToCp932(std::wstring_view(folded).substr(at, units), &one)) {
      cp932 += one;
    } else {
      cp932 += '?';
      ++*replaced;
    }
    at += units;
  }
  return cp932;
}

// Walks from the start, because a trail byte can have the value of a lead byte or of an ASCII
// character, so a cut cannot be judged from the bytes around it. With size 6 and three double-byte
// characters there is room for 5 bytes: the steps reach 2 and 4, 6 is too many, and 4 bytes are
// copied.
size_t CopyCp932Whole(std::string_view text, char* buffer, size_t size) {
  if (buffer == nullptr || size == 0) return 0;
  size_t length = 0;
  while (length < text.size()) {
    // A lead byte that ends the text counts as one byte, so the walk never passes the end.
    size_t step = Cp932IsLeadByte(static_cast<BYTE>(text[length])) && length + 1 < text.size() ? 2 : 1;
    if (length + step > size - 1) break;
    length += step;
  }
  std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
  return length;
}

size_t CopyWideWhole(std::wstring_view text, WCHAR* buffer, size_t size) {
  if (buffer == nullptr || size == 0) return 0;
  size_t length = text.size() < size - 1 ? text.size() : size - 1;
  // A high surrogate without its low one would stand for nothing.
  if (length > 0 && length < text.size() && text[length - 1] >= 0xD800 && text[length - 1] <= 0xDBFF) --length;
  std::memcpy(buffer, text.data(), length * sizeof(WCHAR));
  buffer[length] = L'\0';
  return length;
}

// The closing NUL is part of the string's size: "A\0B\0\0" gives 5 units. An empty list gives one
// NUL, and a null list an empty string.
std::wstring WideList(const char* list) {
  std::wstring wide;
  if (list == nullptr) return wide;
  for (const char* text = list; *text != '\0'; text += std::strlen(text) + 1) {
    wide += Cp932ToWideLossy(text);
    wide += L'\0';
  }
  wide += L'\0';
  return wide;
}

// The record points into the vectors and the string of *wide. A copy of *wide would still point
// into the first one's buffers.
void MakeWideFindRecord(const FINDREPLACEA& narrow, WideFindRecord* wide) {
  FINDREPLACEW& record = wide->record;
  record = FINDREPLACEW{};
  record.lStructSize = sizeof record;
  record.hwndOwner = narrow.hwndOwner;
  record.hInstance = narrow.hInstance;
  record.Flags = narrow.Flags;
  record.lCustData = narrow.lCustData;
  record.lpfnHook = narrow.lpfnHook;
  wide->findWhat = WideBuffer(narrow.lpstrFindWhat, narrow.wFindWhatLen);
  record.lpstrFindWhat = narrow.lpstrFindWhat == nullptr ? nullptr : wide->findWhat.data();
  record.wFindWhatLen = narrow.wFindWhatLen;
  wide->replaceWith = WideBuffer(narrow.lpstrReplaceWith, narrow.wReplaceWithLen);
  record.lpstrReplaceWith = narrow.lpstrReplaceWith == nullptr ? nullptr : wide->replaceWith.data();
  record.wReplaceWithLen = narrow.wReplaceWithLen;
  record.lpTemplateName = narrow.lpTemplateName == nullptr ? nullptr
                                                            : ResourceName(narrow.lpTemplateName, &wide->templateName);
}

bool UpdateNarrowFindRecord(const FINDREPLACEW& wide, FINDREPLACEA* narrow) {
  std::string findWhat;
  std::string replaceWith;
  // Both texts are converted before anything is written, so a failure in the second leaves the
  // program's record untouched as well.
  if (!FoldedToCp932(WideIn(wide.lpstrFindWhat, wide.wFindWhatLen), &findWhat)) return false;
  if (!FoldedToCp932(WideIn(wide.lpstrReplaceWith, wide.wReplaceWithLen), &replaceWith)) return false;
  narrow->Flags = wide.Flags;
  if (narrow->lpstrFindWhat != nullptr) CopyCp932Whole(findWhat, narrow->lpstrFindWhat, narrow->wFindWhatLen);
  if (narrow->lpstrReplaceWith != nullptr) {
    CopyCp932Whole(replaceWith, narrow->lpstrReplaceWith, narrow->wReplaceWithLen);
  }
  return true;
}

void MakeNarrowToolTip(const NMTTDISPINFOW& wide, NMTTDISPINFOA* narrow) {
  *narrow = NMTTDISPINFOA{};
  narrow->hdr = wide.hdr;
  narrow->hdr.code = TTN_GETDISPINFOA;
  // Points into the record itself, as the program expects to find it. AnswerWideToolTip compares
  // against this address, so the record must not be copied between the two calls.
  narrow->lpszText = narrow->szText;
  narrow->hinst = wide.hinst;
  narrow->uFlags = wide.uFlags;
  narrow->lParam = wide.lParam;
}

void AnswerWideToolTip(const NMTTDISPINFOA& narrow, NMTTDISPINFOW* wide) {
  // Kept for the tool tip to read after the answer: one text at a time is shown.
  static std::wstring longText;
  wide->hinst = narrow.hinst;
  wide->uFlags = narrow.uFlags;
  wide->lParam = narrow.lParam;
  // This constant is a pointer value and not a text, so it is sorted out before anything is read
  // through the pointer.
  if (narrow.lpszText == LPSTR_TEXTCALLBACKA) {
    wide->lpszText = LPSTR_TEXTCALLBACKW;
  } else if (IS_INTRESOURCE(narrow.lpszText)) {
    wide->lpszText = reinterpret_cast<LPWSTR>(narrow.lpszText);
  } else if (narrow.lpszText == narrow.szText) {
    // The program may have filled szText to its last byte without a NUL.
    std::wstring text = Cp932ToWideLossy(std::string_view(narrow.szText, strnlen(narrow.szText, sizeof narrow.szText)));
    CopyWideWhole(text, wide->szText, sizeof wide->szText / sizeof wide->szText[0]);
    wide->lpszText = wide->szText;
  } else {
    // A text elsewhere in the program's memory may be longer than szText holds. The next such
    // answer overwrites this one.
    longText = Cp932ToWideLossy(narrow.lpszText);
    wide->lpszText = longText.data();
  }
}

void MakeWideFileRecord(const OPENFILENAMEA& narrow, WideFileRecord* wide) {
  OPENFILENAMEW& record = wide->record;
  record = OPENFILENAMEW{};
  // The older, shorter structure has no FlagsEx, so it is neither read nor offered to the dialog.
  bool full = narrow.lStructSize >= sizeof(OPENFILENAMEA);
  record.lStructSize = full ? sizeof(OPENFILENAMEW) : OPENFILENAME_SIZE_VERSION_400W;
  record.hwndOwner = narrow.hwndOwner;
  record.hInstance = narrow.hInstance;
  wide->filter = WideList(narrow.lpstrFilter);
  record.lpstrFilter = OrNull(narrow.lpstrFilter, wide->filter);
  if (narrow.lpstrCustomFilter != nullptr && narrow.nMaxCustFilter > 0) {
    // The pair of the pattern the user typed: a description and a pattern.
    wide->customFilter.assign(narrow.nMaxCustFilter, L'\0');
    std::wstring pair = WideList(narrow.lpstrCustomFilter);
    // Cut to leave the last unit as NUL: with room for 40 units, a pair of 50 is cut to 39. The
    // string keeps its full length, because the dialog is told it may use nMaxCustFilter units.
    pair.resize(pair.size() < narrow.nMaxCustFilter ? pair.size() : narrow.nMaxCustFilter - 1);
    wide->customFilter.replace(0, pair.size(), pair);
    record.lpstrCustomFilter = wide->customFilter.data();
    record.nMaxCustFilter = narrow.nMaxCustFilter;
  }
  record.nFilterIndex = narrow.nFilterIndex;
  wide->file = WideBuffer(narrow.lpstrFile, narrow.nMaxFile);
  record.lpstrFile = narrow.lpstrFile == nullptr ? nullptr : wide->file.data();
  record.nMaxFile = narrow.nMaxFile;
  wide->fileTitle = WideBuffer(narrow.lpstrFileTitle, narrow.nMaxFileTitle);
  record.lpstrFileTitle = narrow.lpstrFileTitle == nullptr ? nullptr : wide->fileTitle.data();
  record.nMaxFileTitle = narrow.nMaxFileTitle;
  wide->initialDir = WideOf(narrow.lpstrInitialDir);
  record.lpstrInitialDir = OrNull(narrow.lpstrInitialDir, wide->initialDir);
  wide->title = WideOf(narrow.lpstrTitle);
  record.lpstrTitle = OrNull(narrow.lpstrTitle, wide->title);
  record.Flags = narrow.Flags;
  wide->defExt = WideOf(narrow.lpstrDefExt);
  record.lpstrDefExt = OrNull(narrow.lpstrDefExt, wide->defExt);
  record.lCustData = narrow.lCustData;
  record.lpfnHook = narrow.lpfnHook;
  record.lpTemplateName = narrow.lpTemplateName == nullptr ? nullptr
                                                            : ResourceName(narrow.lpTemplateName, &wide->templateName);
  if (full) record.FlagsEx = narrow.FlagsEx;
}

bool UpdateNarrowFileRecord(const OPENFILENAMEW& wide, OPENFILENAMEA* narrow) {
  narrow->Flags = wide.Flags;
  narrow->nFilterIndex = wide.nFilterIndex;
  // Every failure ends here, so no half-made name or stale offset is left behind. The flags and
  // the filter index set above stay.
  auto clear = [narrow] {
    if (narrow->lpstrFile != nullptr && narrow->nMaxFile > 0) narrow->lpstrFile[0] = '\0';
    if (narrow->lpstrFileTitle != nullptr && narrow->nMaxFileTitle > 0) narrow->lpstrFileTitle[0] = '\0';
    narrow->nFileOffset = 0;
    narrow->nFileExtension = 0;
    return false;
  };
  if (narrow->lpstrFile == nullptr || narrow->nMaxFile == 0) return clear();
  // Several names chosen at once come as a folder and names, each ended by a NUL.
  std::wstring_view names;
  if (wide.Flags & OFN_ALLOWMULTISELECT) {
    // Stops at the first of two NULs in a row, and the view then includes that one. "D\0a\0b\0\0"
    // gives end 5 and a view of 6 units; the second NUL is added again after the copy.
    size_t end = 0;
    while (end + 1 < wide.nMaxFile && !(wide.lpstrFile[end] == L'\0' && wide.lpstrFile[end + 1] == L'\0')) ++end;
    names = std::wstring_view(wide.lpstrFile, end + 1);
  } else {
    names = WideIn(wide.lpstrFile, wide.nMaxFile);
  }
  std::string file;
  // Not folded and not cut, unlike the find texts: a changed or shortened name would be the name
  // of another file.
  if (!WideToCp932(names, &file) || file.size() + 1 > narrow->nMaxFile) return clear();
  std::memcpy(narrow->lpstrFile, file.data(), file.size());
  narrow->lpstrFile[file.size()] = '\0';
  if ((wide.Flags & OFN_ALLOWMULTISELECT) && file.size() + 1 < narrow->nMaxFile) narrow->lpstrFile[file.size() + 1] = '\0';
  // The dialog counts units and the program counts bytes. In C:\日本\a.txt the file name starts at
  // unit 6, but at byte 8, since the two kanji take two bytes each.
  narrow->nFileOffset = Cp932Length(names, wide.nFileOffset);
  narrow->nFileExtension = wide.nFileExtension == 0 ? 0 : Cp932Length(names, wide.nFileExtension);
  if (narrow->lpstrFileTitle != nullptr && narrow->nMaxFileTitle > 0) {
    std::string title;
    if (!WideToCp932(WideIn(wide.lpstrFileTitle, wide.nMaxFileTitle), &title) ||
        title.size() + 1 > narrow->nMaxFileTitle) {
      // The path is already written by now, so it is cleared again: the program gets both names or
      // neither.
      return clear();
    }
    std::memcpy(narrow->lpstrFileTitle, title.data(), title.size() + 1);
  }
  return true;
}

void MakeWideLogFont(const LOGFONTA& narrow, LOGFONTW* wide) {
  // Every member before the face name is the same in both forms.
  std::memcpy(wide, &narrow, offsetof(LOGFONTA, lfFaceName));
  // A face name may fill all of its bytes without a NUL, so the read is bounded.
  std::wstring face = Cp932ToWideLossy(std::string_view(narrow.lfFaceName, strnlen(narrow.lfFaceName, LF_FACESIZE)));
  CopyWideWhole(face, wide->lfFaceName, LF_FACESIZE);
}

bool MakeNarrowLogFont(const LOGFONTW& wide, LOGFONTA* narrow) {
  std::memcpy(narrow, &wide, offsetof(LOGFONTA, lfFaceName));
  std::string face;
  // The name must leave room for its NUL: 15 double-byte characters take 30 bytes and fit, 16 take
  // 32 and do not. A name that is too long is dropped whole, since a cut one would not name the
  // same face.
  bool exact = WideToCp932(WideIn(wide.lfFaceName, LF_FACESIZE), &face) && face.size() < LF_FACESIZE;
  std::memset(narrow->lfFaceName, 0, LF_FACESIZE);
  if (exact) std::memcpy(narrow->lfFaceName, face.data(), face.size());
  return exact;
}
