// Japanese text between the editor and the desktop's clipboard.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "platform/qt/qt_backend.h"
#include "platform/win32.h"
#include "tests/desktop/desktop_run.h"

namespace {

// 纊 as its NEC-selected code and as its IBM code, Ⅰ as its NEC and IBM codes: each
// pair is one Unicode character, so only the editor's own bytes keep them apart.
const std::string kTwins = "\xed\x40\xfa\x5c\x87\x54\xfa\x4a\r\n\x93\xfa\x96\x7b";

TEST(DesktopClipboard, CopyPublishesUnicodeAndTheExactBytesWhichPasteBackUnchanged) {
  TempFolder folder;
  const std::string& home = folder.path;
  std::string path = home + "/twins.txt";
  WriteBytes(path, kTwins);
  int result = RunProgram(
      {path},
      {
          Do([] {
            PressKey(Qt::Key_A, Qt::ControlModifier);
            PressKey(Qt::Key_C, Qt::ControlModifier);
          }),
          Do([home] {
            const QMimeData* data = QGuiApplication::clipboard()->mimeData();
            WriteBytes(home + "/unicode.txt", data->text().toStdString());
            QByteArray exact = data->data(QString::fromLatin1(kCp932ClipboardMime));
            WriteBytes(home + "/exact.bin", std::string(exact.constData(), exact.size()));
            PressKey(Qt::Key_End, Qt::ControlModifier);
            PressKey(Qt::Key_V, Qt::ControlModifier);
          }),
          Do([] { PressKey(Qt::Key_S, Qt::ControlModifier); }),
          Do([] { CloseMainWindow(); }),
      },
      home);
  ASSERT_EQ(result, 0);
  EXPECT_EQ(ReadBytes(home + "/unicode.txt"), "\u7e8a\u7e8a\u2160\u2160\n\u65e5\u672c");
  EXPECT_EQ(ReadBytes(home + "/exact.bin"), kTwins);
  EXPECT_EQ(ReadBytes(path), "\xed\x40\xfa\x5c\x87\x54\xfa\x4a\r\n\x93\xfa\x96\x7b"
                             "\xed\x40\xfa\x5c\x87\x54\xfa\x4a\r\n\x93\xfa\x96\x7b");
}

TEST(DesktopClipboard, TextOfOtherProgramsPastesWithTheUsualSubstitutesAndQuestionMarks) {
  TempFolder folder;
  const std::string& home = folder.path;
  std::string path = home + "/empty.txt";
  WriteBytes(path, "");
  int result = RunProgram(
      {path},
      {
          Do([] {
            // What other programs write for 0x8160, 0x817C, 0x8161, 0x8191, 0x8192 and
            // 0x81CA; then two characters that CP932 lacks, and a second line.
            QGuiApplication::clipboard()->setText(
                QString::fromUtf8("\u301c\u2212\u2016\u00a2\u00a3\u00ac \U00020bb7\u00e9\n\u6b21"));
            PressKey(Qt::Key_V, Qt::ControlModifier);
          }),
          Do([] { PressKey(Qt::Key_S, Qt::ControlModifier); }),
          Do([] { CloseMainWindow(); }),
      },
      home);
  ASSERT_EQ(result, 0);
  EXPECT_EQ(ReadBytes(path), "\x81\x60\x81\x7c\x81\x61\x81\x91\x81\x92\x81\xca ??\r\n\x8e\x9f");
}

}  // namespace
