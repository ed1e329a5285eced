// The menu bar on the desktop: pop-ups readied by the program, commands chosen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>

#include "platform/qt/qt_backend.h"
#include "platform/win32.h"
#include "resources/resource.h"
#include "tests/desktop/desktop_run.h"

namespace {

// Opens the second entry of the menu bar and presses menu keys in a running program, to see which
// pop-up appears and which items it enables. Each test hands RunProgram a list of steps. One step
// opens or triggers something and a later one reads the outcome. Findings go into files in the
// temporary folder, which the test compares once the run has ended.
QMenu* EditMenu() {
  QMenuBar* bar = TopWidgetOf(MainWindowOfProgram())->findChild<QMenuBar*>();
  return bar ? bar->actions().value(1)->menu() : nullptr;
}

// Matches on the command number kept in the action's data, so captions can change freely. An
// action without data reads as 0, so command 0 would match one of those.
QAction* ItemOf(QMenu* menu, UINT command) {
  for (QAction* action : menu->actions()) {
    if (action->data().toUInt() == command) return action;
  }
  return nullptr;
}

TEST(DesktopMenus, TheEditPopUpIsReadiedBeforeItOpensAndItsCommandsReachTheProgram) {
  TempFolder folder;
  const std::string& home = folder.path;
  WriteBytes(home + "/menu.txt", "\x93\xfa\x96\x7b\r\nend");
  std::string states;
  int result = RunProgram(
      {home + "/menu.txt"},
      {
          Do([&] {
            // The "no-paste" expected below depends on an empty clipboard.
            QGuiApplication::clipboard()->clear();
            EditMenu()->popup(QPoint(10, 10));
          }),
          Do([&] {
            // Nothing to undo yet, nothing to paste.
            states += ItemOf(EditMenu(), IDM_EDIT_UNDO)->isEnabled() ? "undo " : "no-undo ";
            states += ItemOf(EditMenu(), IDM_EDIT_PASTE)->isEnabled() ? "paste " : "no-paste ";
            // The selection feeds the next two steps: Ctrl+C copies the whole text, then "x"
            // replaces it. That is why the second look expects both undo and paste.
            ItemOf(EditMenu(), IDM_EDIT_SELECT_ALL)->trigger();
            EditMenu()->hide();
          }),
          Do([&] { PressKey(Qt::Key_C, Qt::ControlModifier); }),
          Do([&] { TypeKeys("x"); }),
          Do([&] { EditMenu()->popup(QPoint(10, 10)); }),
          Do([&] {
            states += ItemOf(EditMenu(), IDM_EDIT_UNDO)->isEnabled() ? "undo " : "no-undo ";
            states += ItemOf(EditMenu(), IDM_EDIT_PASTE)->isEnabled() ? "paste" : "no-paste";
            EditMenu()->hide();
            WriteBytes(home + "/states.txt", states);
            WriteBytes(home + "/copied.txt", QGuiApplication::clipboard()->text().toStdString());
          }),
          Do([] { PressKey(Qt::Key_S, Qt::ControlModifier); }),
          Do([] { CloseMainWindow(); }),
      },
      home);
  ASSERT_EQ(result, 0);
  EXPECT_EQ(ReadBytes(home + "/states.txt"), "no-undo no-paste undo paste");
  EXPECT_EQ(ReadBytes(home + "/copied.txt"), "日本\nend");
}

struct MenuKeyCase {
  const char* name;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  const char* opened;  // the title of the pop-up that opens, empty: none
};

TEST(DesktopMenus, F10AndAltAloneOpenTheMenuBarButAltWithAKeyDoesNot) {
  const MenuKeyCase cases[] = {
      {"F10", Qt::Key_F10, Qt::NoModifier, "ファイル(&F)"},
      {"Alt alone", Qt::Key_Alt, Qt::NoModifier, "ファイル(&F)"},
      {"Alt with BackSpace", Qt::Key_Backspace, Qt::AltModifier, ""},
      {"Shift+F10", Qt::Key_F10, Qt::ShiftModifier, ""},
  };
  for (const MenuKeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh folder and a fresh run for each key, so a menu left open by one case cannot affect
    // the next.
    TempFolder folder;
    const std::string& home = folder.path;
    int result = RunProgram(
        {},
        {
            Do([&] { PressKey(c.key, c.modifiers); }),
            Do([&] {
              auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
              // With no pop-up open the file is left empty, which equals the "" of the cases that
              // expect none.
              WriteBytes(home + "/opened.txt", popup ? popup->title().toStdString() : std::string());
              if (popup) popup->hide();
            }),
            Do([] { CloseMainWindow(); }),
        },
        home);
    ASSERT_EQ(result, 0);
    EXPECT_EQ(ReadBytes(home + "/opened.txt"), c.opened);
  }
}

}  // namespace
