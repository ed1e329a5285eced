/*
 * Hosts the text view in a small window tree so that tests can drive it without the rest of the
 * program. SetUp clears the shared document and undo state, then starts a Scenario on
 * ViewOnlyEntry, which builds the windows and pumps messages until its loop ends. The helpers hand
 * their work to Run while that loop is alive, and share the global viewState, document and
 * settings with the view. TearDown ends the scenario before it frees the lines, because viewState
 * holds pointers into them.
 */
#include "tests/view/view_fixture.h"

#include <cstring>

int ViewOnlyEntry(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  viewState = {};
  WNDCLASSEXA viewClass{};
  viewClass.cbSize = sizeof viewClass;
  viewClass.style = CS_DBLCLKS;
  viewClass.lpfnWndProc = ViewWindowProc;
  viewClass.hInstance = instance;
  viewClass.hCursor = LoadCursorA(nullptr, IDC_IBEAM);
  // Windows takes a system colour index in place of a brush, raised by one so that index 0 differs
  // from a null brush.
  viewClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
  viewClass.lpszClassName = "ruvo client";
  RegisterClassExA(&viewClass);
  WNDCLASSEXA mainClass{};
  mainClass.cbSize = sizeof mainClass;
  mainClass.lpfnWndProc = DefWindowProcA;
  mainClass.hInstance = instance;
  mainClass.lpszClassName = "view test parent";
  RegisterClassExA(&mainClass);

  appInstance = instance;
  mainWindow = CreateWindowExA(0, "view test parent", "ruvo", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600,
                               nullptr, nullptr, instance, nullptr);
  viewWindow = CreateWindowExA(WS_EX_CLIENTEDGE, "ruvo client", nullptr, WS_CHILD | WS_VISIBLE, 0, 0,
                               0, 0, mainWindow, reinterpret_cast<HMENU>(static_cast<INT_PTR>(4)),
                               instance, nullptr);
  // The client area, inside the view's edge, is 80 columns by 30 rows.
  MoveWindow(viewWindow, 0, 0, kViewCols * kCw, kViewRows * kLh, TRUE);
  RECT client{};
  GetClientRect(viewWindow, &client);
  // The first move gave the outer size W and left a client area of W minus the edge, so 2W minus
  // the client is W plus the edge. With W = 640 and 4 pixels of edge the client is 636, and the
  // new width 644 leaves 640 inside.
  MoveWindow(viewWindow, 0, 0, 2 * kViewCols * kCw - client.right, 2 * kViewRows * kLh - client.bottom,
             TRUE);
  ShowWindow(mainWindow, SW_SHOWNORMAL);
  SetFocus(viewWindow);
  if (!document.firstLine) ResetDocument();
  SendMessageA(viewWindow, VM_RESETVIEW, 0, 0);

  MSG message;
  // GetMessageA returns 0 for WM_QUIT and -1 on an error, so the comparison with 0 ends the loop
  // on both.
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  // Destroying the parent destroys the view too, and a class can be unregistered only once its
  // windows are gone.
  DestroyWindow(mainWindow);
  UnregisterClassA("ruvo client", instance);
  UnregisterClassA("view test parent", instance);
  mainWindow = viewWindow = nullptr;
  return 0;
}

void ViewScenario::SetUp() {
  // Saved before a test can change anything, since settings is global and TearDown copies this
  // back.
  savedSettings = settings;
  modified = 0;
  readOnly = 0;
  ClearUndoLog();
  FreeAllLines();
  SetHeadlessClipboardOpenFails(false);
  scenario = std::make_unique<Scenario>("", &ViewOnlyEntry);
  ASSERT_NE(viewWindow, nullptr);
}

void ViewScenario::TearDown() {
  scenario.reset();
  ClearUndoLog();
  FreeAllLines();
  settings = savedSettings;
  SetHeadlessClipboardOpenFails(false);
}

void ViewScenario::Load(const std::vector<std::string>& lines) {
  Run([&] {
    BuildDocument(lines);
    SendMessageA(viewWindow, VM_RESETVIEW, 0, 0);
  });
}

std::vector<DrawOp> ViewScenario::Repaint() {
  // Earlier drawing is dropped first, so the result holds only this repaint; UpdateWindow then
  // paints at once instead of waiting for the queue.
  scenario->ClearDrawing(viewWindow);
  Run([] {
    InvalidateRect(viewWindow, nullptr, TRUE);
    UpdateWindow(viewWindow);
  });
  return scenario->Drawing(viewWindow);
}

void ViewScenario::ExpectConsistent() const {
  ASSERT_NE(viewState.caretLine, nullptr);
  EXPECT_EQ(viewState.caretLine, LineAt(viewState.caretLineNo));
  EXPECT_EQ(viewState.topLine, LineAt(viewState.topLineNo));
  EXPECT_GE(viewState.caretCol, 0);
  EXPECT_LE(viewState.caretCol, viewState.caretLine->charCount);
  ASSERT_GE(viewState.anchorLineNo, 0);
  ASSERT_LT(viewState.anchorLineNo, document.lineCount);
  EXPECT_LE(viewState.anchorCol, LineAt(viewState.anchorLineNo)->charCount);
  EXPECT_EQ(viewState.caretScreenRow, viewState.caretLineNo - viewState.topLineNo);
  // The screen column is the width of the text before the caret less the columns scrolled off: 85
  // columns of text with leftColumn 10 gives 75.
  EXPECT_EQ(viewState.caretScreenCol,
            DisplayWidth(viewState.caretLine->text, viewState.caretCol) - viewState.leftColumn);
}

void ViewScenario::PutClipboard(const std::string& text) {
  Run([&] {
    // The extra zeroed byte ends the text. The block is not freed here, because the clipboard owns
    // it once SetClipboardData succeeds.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, text.size() + 1);
    std::memcpy(GlobalLock(block), text.data(), text.size());
    GlobalUnlock(block);
    OpenClipboard(nullptr);
    EmptyClipboard();
    SetClipboardData(CF_TEXT, block);
    CloseClipboard();
  });
}

std::string ViewScenario::ClipboardText() const {
  std::string text;
  scenario->Run([&] {
    if (!OpenClipboard(nullptr)) return;
    HANDLE block = GetClipboardData(CF_TEXT);
    if (block) {
      const char* bytes = static_cast<const char*>(GlobalLock(block));
      // The length is bounded by the block's size, so a block with no terminator is not read past
      // its end.
      text.assign(bytes, strnlen(bytes, GlobalSize(block)));
      GlobalUnlock(block);
    }
    CloseClipboard();
  });
  return text;
}

void ViewScenario::PlaceCaret(int col, int lineNo) {
  Run([=] {
    viewState.caretLine = LineAt(lineNo);
    viewState.caretLineNo = lineNo;
    viewState.caretCol = viewState.anchorCol = col;
    viewState.anchorLineNo = lineNo;
    SendMessageA(viewWindow, VM_SCROLLCARET, 0, 0);
    // Read after the scroll, which can change both terms; their sum is the column counted from the
    // start of the line.
    viewState.desiredColumn = viewState.caretScreenCol + viewState.leftColumn;
  });
}
