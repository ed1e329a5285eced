/*
 * Checks the order in which the message queue delivers messages, and what sending, timers, key
 * translation and window destruction add to it. Tests either fetch messages themselves or call
 * Pump and then read what the recording windows received. Time is a manual clock moved by
 * AdvanceHeadlessClock, so timer results do not depend on real time. Several tests pump and clear
 * the recorded messages first, to keep those of creation and focus out of the comparison.
 */
#include "tests/platform_window/window_test_support.h"

#include <string>

using MessageQueueTest = WindowTest;

TEST_F(MessageQueueTest, PostedMessagesComeFirstInOrderThenQuitThenPaintThenTimers) {
  HWND window = MakeWindow();
  Pump();
  InvalidateRect(window, nullptr, FALSE);
  SetTimer(window, 7, 100, nullptr);
  // The timer is already due before anything is posted, and the paint is pending too, so the order
  // below comes from message priority and not from arrival.
  AdvanceHeadlessClock(100);
  PostMessageA(window, WM_USER, 1, 0);
  PostMessageA(window, WM_USER + 1, 2, 0);
  PostQuitMessage(3);

  std::vector<UINT> fetched;
  MSG msg;
  // The loop goes on after a 0, which is what GetMessageA returns for WM_QUIT, because paint and
  // timer are expected after it. It stops only on -1 or after five messages.
  for (int i = 0; i < 5 && GetMessageA(&msg, nullptr, 0, 0) != -1; ++i) {
    fetched.push_back(msg.message);
    // Dispatching matters for WM_PAINT: a paint stays pending until the window validates its area,
    // and would be fetched again ahead of the timer.
    DispatchMessageA(&msg);
  }
  EXPECT_EQ(fetched, (std::vector<UINT>{WM_USER, WM_USER + 1, WM_QUIT, WM_PAINT, WM_TIMER}));
}

TEST_F(MessageQueueTest, QuitEndsTheLoopWithItsExitCode) {
  PostQuitMessage(42);
  MSG msg;
  EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), 0);
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(msg.wParam, 42u);
  // Delivered once; with nothing else that could come, the loop fails instead of hanging.
  EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), -1);
}

namespace {
// The window that NestingProc sends to while it is still handling a message for the outer one.
HWND inner = nullptr;
std::vector<std::string> trace;

LRESULT CALLBACK NestingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER) {
    trace.push_back("outer begins");
    LRESULT innerResult = SendMessageA(inner, WM_USER + 1, 0, 0);
    trace.push_back("outer sees " + std::to_string(innerResult));
    // Adding 1 to the inner result of 10 makes the outer result 11, so the two return values
    // cannot be confused.
    return innerResult + 1;
  }
  if (message == WM_USER + 1) {
    trace.push_back("inner runs");
    return 10;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}
}  // namespace

TEST_F(MessageQueueTest, SendRunsTheNestedHandlerToCompletionAndReturnsItsResult) {
  WNDCLASSEXA cls{};
  cls.cbSize = sizeof cls;
  cls.lpfnWndProc = NestingProc;
  cls.lpszClassName = "nesting";
  ASSERT_NE(RegisterClassExA(&cls), 0);
  HWND outer = CreateWindowExA(0, "nesting", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  inner = CreateWindowExA(0, "nesting", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  trace.clear();

  EXPECT_EQ(SendMessageA(outer, WM_USER, 0, 0), 11);
  EXPECT_EQ(trace, (std::vector<std::string>{"outer begins", "inner runs", "outer sees 10"}));
  // Once the outer send has returned, no handler may still be counted as running.
  EXPECT_EQ(MessageHandlerDepth(), 0);
}

TEST_F(MessageQueueTest, TimerTicksFollowTheManualClock) {
  HWND window = MakeWindow();
  Pump();
  SetTimer(window, 1, 100, nullptr);
  // Runs the loop, then counts the WM_TIMER messages recorded for the window so far. The count is
  // a running total, so the checks expect 1, 2, 3 and not the ticks of each step.
  auto ticks = [&] {
    Pump();
    size_t n = 0;
    for (UINT m : MessagesOf(window)) {
      n += m == WM_TIMER;
    }
    return n;
  };
  AdvanceHeadlessClock(99);
  EXPECT_EQ(ticks(), 0u);
  AdvanceHeadlessClock(1);
  EXPECT_EQ(ticks(), 1u);
  // A late loop gets one tick, not a burst, and the next comes an interval later.
  AdvanceHeadlessClock(350);
  // The clock stands at 450, and the times 200, 300 and 400 have passed unserved, yet one tick
  // arrives. The next is due 100 after this one: not at 549, but at 550. A timer tied to multiples
  // of 100 would already have fired at 500.
  EXPECT_EQ(ticks(), 2u);
  AdvanceHeadlessClock(99);
  EXPECT_EQ(ticks(), 2u);
  AdvanceHeadlessClock(1);
  EXPECT_EQ(ticks(), 3u);
  KillTimer(window, 1);
  AdvanceHeadlessClock(1000);
  EXPECT_EQ(ticks(), 3u);
}

TEST_F(MessageQueueTest, DoubleByteKeyBecomesLeadThenTrailCharacters) {
  HWND window = MakeWindow();
  SetFocus(window);
  Pump();
  ReceivedMessages().clear();
  // "あ" in CP932, typed as one key, then an ordinary key that must come after it.
  PressKey(VK_PROCESSKEY, {}, "\x82\xA0");
  // Both keys are pressed before the loop runs, so the two characters of the first must go ahead
  // of this key and not to the end of the queue.
  PressKey('B', {true, false, false});
  Pump();

  std::vector<std::pair<UINT, WPARAM>> seen;
  for (const Received& r : ReceivedMessages()) {
    // Shift arrives as a key down of its own and is filtered out, so the list holds just the two
    // typed keys and their characters.
    if (r.message == WM_CHAR || (r.message == WM_KEYDOWN && r.wParam != VK_SHIFT)) {
      seen.emplace_back(r.message, r.wParam);
    }
  }
  EXPECT_EQ(seen, (std::vector<std::pair<UINT, WPARAM>>{{WM_KEYDOWN, VK_PROCESSKEY},
                                                         {WM_CHAR, 0x82},
                                                         {WM_CHAR, 0xA0},
                                                         {WM_KEYDOWN, 'B'},
                                                         {WM_CHAR, 'B'}}));
}

TEST_F(MessageQueueTest, KeyStateIsTheOneOfTheMessageBeingHandled) {
  HWND window = MakeWindow();
  SetFocus(window);
  Pump();
  PressKey(VK_RETURN, {true, false, false});
  MSG msg;
  bool shiftSeenWithEnter = false;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN) {
      // The state is read after the message is fetched and before the next one. A negative value
      // means the key is down. The loop then drains the rest, after which Shift must read as up.
      shiftSeenWithEnter = GetKeyState(VK_SHIFT) < 0;
    }
    DispatchMessageA(&msg);
  }
  EXPECT_TRUE(shiftSeenWithEnter);
  EXPECT_FALSE(GetKeyState(VK_SHIFT) < 0);
}

TEST_F(MessageQueueTest, CommittedImeStringArrivesAsCharactersLeadBeforeTrail) {
  HWND window = MakeWindow();
  SetFocus(window);
  Pump();
  ReceivedMessages().clear();
  ImeCommit("a\x93\xFA\x96\x7B");  // "a日本"
  Pump();

  std::vector<UINT> messages;
  std::string bytes;
  for (const Received& r : ReceivedMessages()) {
    messages.push_back(r.message);
    if (r.message == WM_CHAR) {
      bytes.push_back(static_cast<char>(r.wParam));
    }
  }
  EXPECT_EQ(bytes, "a\x93\xFA\x96\x7B");
  // Five WM_CHAR messages stand for the five bytes: one for "a" and two for each of the other
  // characters.
  EXPECT_EQ(messages, (std::vector<UINT>{WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION, WM_CHAR, WM_CHAR,
                                         WM_CHAR, WM_CHAR, WM_CHAR, WM_IME_ENDCOMPOSITION}));
  HIMC context = ImmGetContext(window);
  // A null buffer of size 0 asks for the length in bytes, which the second call returns again
  // along with the text.
  EXPECT_EQ(ImmGetCompositionStringA(context, GCS_RESULTSTR, nullptr, 0), 5);
  char buffer[8] = {};
  EXPECT_EQ(ImmGetCompositionStringA(context, GCS_RESULTSTR, buffer, sizeof buffer), 5);
  EXPECT_STREQ(buffer, "a\x93\xFA\x96\x7B");
  ImmReleaseContext(window, context);
}

TEST_F(MessageQueueTest, RegisteredMessagesAreStablePerText) {
  UINT first = RegisterWindowMessageA("commdlg_FindReplace");
  // Registered messages start at 0xC000, above the ranges for system and private window messages.
  EXPECT_GE(first, 0xC000u);
  EXPECT_EQ(RegisterWindowMessageA("commdlg_FindReplace"), first);
  EXPECT_NE(RegisterWindowMessageA("another"), first);
}

TEST_F(MessageQueueTest, DestroySendsDestroyParentFirstAndFinalMessagesChildFirst) {
  HWND child = MakeWindow();
  HWND frame = GetParent(child);
  ReceivedMessages().clear();
  DestroyWindow(frame);

  std::vector<std::pair<HWND, UINT>> order;
  for (const Received& r : ReceivedMessages()) {
    order.emplace_back(r.window, r.message);
  }
  // WM_DESTROY goes from parent to child, so the frame still has its child when it hears of the
  // destruction; WM_NCDESTROY goes the other way. The whole list is compared, so no other message
  // may be recorded among these.
  EXPECT_EQ(order, (std::vector<std::pair<HWND, UINT>>{
                       {frame, WM_DESTROY}, {child, WM_DESTROY}, {child, WM_NCDESTROY}, {frame, WM_NCDESTROY}}));
  EXPECT_FALSE(IsWindow(child));
  EXPECT_FALSE(IsWindow(frame));
}
