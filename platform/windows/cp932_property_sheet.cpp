// The property sheet in its wide form: the caption and any page titles given as
// texts are the program's CP932 texts, shown right on any code page. The pages'
// procedures are the program's; they see the same notices in either form.
#include <windows.h>
#include <commctrl.h>
#include <prsht.h>

#include <cstddef>
#include <list>
#include <string>
#include <vector>

#include "platform/windows/wide_text.h"

namespace {

// Every converted text lives as long as the sheet is shown.
struct SheetTexts {
  std::list<std::wstring> texts;
  LPCWSTR Name(LPCSTR name) {
    // A null name and a resource number are passed on as they stand. Only a real text is
    // converted, so Name can be called on a member without looking at it first.
    if (name == nullptr || IS_INTRESOURCE(name)) return reinterpret_cast<LPCWSTR>(name);
    texts.push_back(Cp932ToWideLossy(name));
    // The pointer must stay good while more texts are added. A list never moves its elements; a
    // vector would move the strings when it grew, and with them the short texts held inside them.
    return texts.back().c_str();
  }
};

// Tells whether a structure whose declared size is size reaches as far as end, the offset just
// past a member.
bool Covers(DWORD size, size_t end) { return size >= end; }

// The page returned points into texts, so texts must outlive it.
PROPSHEETPAGEW WidePage(const PROPSHEETPAGEA& narrow, SheetTexts* texts) {
  PROPSHEETPAGEW page{};
  page.dwSize = sizeof page;
  page.dwFlags = narrow.dwFlags;
  page.hInstance = narrow.hInstance;
  // pResource and pszTemplate share one place in the structure, and the flag says which is meant.
  // A template in memory read as a name would be converted as if it were text. The icon below
  // works the same way.
  if (narrow.dwFlags & PSP_DLGINDIRECT) {
    page.pResource = narrow.pResource;
  } else {
    page.pszTemplate = texts->Name(narrow.pszTemplate);
  }
  if (narrow.dwFlags & PSP_USEHICON) {
    page.hIcon = narrow.hIcon;
  } else {
    page.pszIcon = texts->Name(narrow.pszIcon);
  }
  page.pszTitle = texts->Name(narrow.pszTitle);
  page.pfnDlgProc = narrow.pfnDlgProc;
  page.lParam = narrow.lParam;
  page.pfnCallback = reinterpret_cast<LPFNPSPCALLBACKW>(narrow.pfnCallback);
  page.pcRefParent = narrow.pcRefParent;
  // A page declared with a shorter, older structure ends before these members, so they are read
  // only when its dwSize covers them. Otherwise they stay zero from the initialization above.
  if (Covers(narrow.dwSize, offsetof(PROPSHEETPAGEA, pszHeaderSubTitle) + sizeof(LPCSTR))) {
    page.pszHeaderTitle = texts->Name(narrow.pszHeaderTitle);
    page.pszHeaderSubTitle = texts->Name(narrow.pszHeaderSubTitle);
  }
  if (Covers(narrow.dwSize, offsetof(PROPSHEETPAGEA, hActCtx) + sizeof(HANDLE))) page.hActCtx = narrow.hActCtx;
  return page;
}

}  // namespace

INT_PTR Cp932PropertySheet(LPCPROPSHEETHEADERA narrow) {
  if (narrow == nullptr || narrow->dwSize < PROPSHEETHEADERA_V1_SIZE) return PropertySheetA(narrow);
  SheetTexts texts;
  PROPSHEETHEADERW header{};
  // A header shorter than the full structure is passed on in the first version's size, and its
  // later members are not read.
  header.dwSize = Covers(narrow->dwSize, sizeof *narrow) ? sizeof header : PROPSHEETHEADERW_V1_SIZE;
  header.dwFlags = narrow->dwFlags;
  header.hwndParent = narrow->hwndParent;
  header.hInstance = narrow->hInstance;
  if (narrow->dwFlags & PSH_USEHICON) {
    header.hIcon = narrow->hIcon;
  } else {
    header.pszIcon = texts.Name(narrow->pszIcon);
  }
  header.pszCaption = texts.Name(narrow->pszCaption);
  header.nPages = narrow->nPages;
  if (narrow->dwFlags & PSH_USEPSTARTPAGE) {
    header.pStartPage = texts.Name(narrow->pStartPage);
  } else {
    header.nStartPage = narrow->nStartPage;
  }
  std::vector<PROPSHEETPAGEW> pages;
  if (narrow->dwFlags & PSH_PROPSHEETPAGE) {
    // The pages follow each other by their own sizes.
    const BYTE* at = reinterpret_cast<const BYTE*>(narrow->ppsp);
    for (UINT i = 0; i < narrow->nPages && at != nullptr; ++i) {
      const auto* page = reinterpret_cast<const PROPSHEETPAGEA*>(at);
      pages.push_back(WidePage(*page, &texts));
      // The step is the page's own dwSize, which may be smaller than this build's structure. The
      // wide pages are all of one size, so they lie evenly in the vector.
      at += page->dwSize;
    }
    // Taken only after the loop, since each push_back may move the vector's storage.
    header.ppsp = pages.data();
  } else {
    header.phpage = narrow->phpage;
  }
  header.pfnCallback = narrow->pfnCallback;
  // The watermark and header bitmap members lie past the end of the first version's structure.
  if (header.dwSize == sizeof header) {
    if (narrow->dwFlags & PSH_USEHBMWATERMARK) {
      header.hbmWatermark = narrow->hbmWatermark;
    } else {
      header.pszbmWatermark = texts.Name(narrow->pszbmWatermark);
    }
    header.hplWatermark = narrow->hplWatermark;
    if (narrow->dwFlags & PSH_USEHBMHEADER) {
      header.hbmHeader = narrow->hbmHeader;
    } else {
      header.pszbmHeader = texts.Name(narrow->pszbmHeader);
    }
  }
  return PropertySheetW(&header);
}
