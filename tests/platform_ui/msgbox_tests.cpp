/*
 * Checks how message boxes are answered and recorded when nobody is there to click. A box takes
 * the next queued answer or action, and with none queued it answers with its default button. Both
 * have to be queued first, because MessageBoxA returns only when the box has been answered.
 */
#include <gtest/gtest.h>

#include "platform/headless/ui_script.h"
#include "platform/win32.h"
#include "tests/platform_ui/recording_window.h"

namespace {

class MessageBoxes : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetUiScript();
    owner_ = MakeRecordingWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  }
  void TearDown() override { DestroyWindow(owner_); }
  HWND owner_ = nullptr;
};

TEST_F(MessageBoxes, UnscriptedBoxesAnswerTheirDefaultButton) {
  const struct {
    UINT type;
    int answer;
  } cases[] = {
      {MB_OK | MB_ICONERROR, IDOK},
      {MB_OKCANCEL, IDOK},
      {MB_YESNO | MB_ICONQUESTION, IDYES},
      {MB_YESNOCANCEL | MB_ICONQUESTION, IDYES},
      {MB_YESNOCANCEL | MB_DEFBUTTON2, IDNO},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
      {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MessageBoxA(owner_, "text", "ruvo", c.type), c.answer) << "type " << c.type;
  }
}

TEST_F(MessageBoxes, ScriptedAnswersComeInOrderAndEveryBoxIsRecorded) {
  QueueMessageBoxAnswer(IDNO);
  QueueMessageBoxAnswer(IDCANCEL);
  EXPECT_EQ(MessageBoxA(owner_, "\x95\xdb\x91\xb6\n2", "ruvo", MB_YESNOCANCEL | MB_ICONQUESTION), IDNO);
  EXPECT_EQ(MessageBoxA(owner_, "b", "ruvo", MB_YESNOCANCEL), IDCANCEL);
  // Both queued answers are used up, so this box answers with its default button.
  EXPECT_EQ(MessageBoxA(owner_, "c", nullptr, MB_OK), IDOK);
  const std::vector<ShownMessageBox>& boxes = ShownMessageBoxes();
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].owner, owner_);
  EXPECT_EQ(boxes[0].text, "\x95\xdb\x91\xb6\n2");
  EXPECT_EQ(boxes[0].caption, "ruvo");
  EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_YESNOCANCEL | MB_ICONQUESTION));
  EXPECT_EQ(boxes[2].caption, "\x83\x47\x83\x89\x81\x5b");  // the caption of a box given none
}

TEST_F(MessageBoxes, OwnerIsDisabledWhileTheBoxIsUp) {
  // Starts as true, so the test also fails if the action never runs.
  bool enabledDuring = true;
  // Runs while the box is up; the value it returns becomes the answer.
  QueueMessageBoxAction([&](const ShownMessageBox& box) {
    enabledDuring = IsWindowEnabled(box.owner) != FALSE;
    return IDOK;
  });
  MessageBoxA(owner_, "x", "ruvo", MB_OK);
  EXPECT_FALSE(enabledDuring);
  EXPECT_TRUE(IsWindowEnabled(owner_));
}

TEST_F(MessageBoxes, QueuedMessagesAreHandledWhileTheBoxIsUp) {
  PostMessageA(owner_, WM_USER + 7, 0, 0);
  // Empties the list of received messages, not the queue, so the posted message is still waiting
  // when the box opens. No DispatchPending follows: the box itself has to deliver it.
  ReceivedMessages().clear();
  MessageBoxA(owner_, "x", "ruvo", MB_OK);
  EXPECT_EQ(ReceivedOf(WM_USER + 7).size(), 1u);
}

TEST_F(MessageBoxes, BeepsAreCounted) {
  MessageBeep(MB_OK);
  MessageBeep(MB_ICONERROR);
  EXPECT_EQ(BeepCount(), 2);
  EXPECT_EQ(Beeps()[1], static_cast<UINT>(MB_ICONERROR));
}

}  // namespace
