// Qt's keys as virtual-key codes with the CP932 bytes they type.
#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>

#include "platform/core/backend_ui.h"
#include "platform/qt/qt_peers.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_widgets.h"
#include "platform/win32_dialog.h"
#include "platform/win32_window.h"

namespace {

constexpr int kCharacterOnlyKey = 0xE7;  // VK_PACKET

int KeypadKey(int key) {
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return VK_NUMPAD0 + (key - Qt::Key_0);
  switch (key) {
    case Qt::Key_Asterisk: return VK_MULTIPLY;
    case Qt::Key_Plus: return VK_ADD;
    case Qt::Key_Minus: return VK_SUBTRACT;
    case Qt::Key_Period: return VK_DECIMAL;
    case Qt::Key_Comma: return VK_SEPARATOR;
    case Qt::Key_Slash: return VK_DIVIDE;
    default: return 0;
  }
}

// Alt went down with no other key since: its release alone opens the menu bar.
bool altAlone = false;

// F10, or Alt pressed and released alone, opens the first pop-up of the menu bar
// of the active window, when it has one. False when there is none.
bool OpenMenuBarFromKeyboard() {
  Peer* peer = PeerOf(GetActiveWindow());
  QMenuBar* bar = peer ? peer->menuBar : nullptr;
  if (bar == nullptr || !bar->isVisible() || !bar->isEnabled()) return false;
  for (QAction* action : bar->actions()) {
    if (action->isVisible() && action->isEnabled() && !action->isSeparator()) {
      bar->setActiveAction(action);
      return true;
    }
  }
  return false;
}

// Whether a key event is one of the menu bar's own keys, acted on here: F10 on its
// own, or the release of an Alt that was pressed alone. The keyboard mode some
// styles give the bar on Alt only highlights a title; both keys open the first
// pop-up here, whatever the style.
bool OpensMenuBar(QKeyEvent* event, int vk, bool down) {
  Qt::KeyboardModifiers others = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::MetaModifier);
  if (vk == VK_MENU) {
    if (down) {
      if (!event->isAutoRepeat()) altAlone = others == Qt::NoModifier;
      return false;
    }
    bool alone = altAlone;
    altAlone = false;
    // The release still reaches the program, which must see Alt come up.
    if (alone) OpenMenuBarFromKeyboard();
    return false;
  }
  if (down) altAlone = false;
  return down && vk == VK_F10 && others == Qt::NoModifier && !(event->modifiers() & Qt::AltModifier) &&
         OpenMenuBarFromKeyboard();
}

}  // namespace

int VirtualKeyOf(int key, Qt::KeyboardModifiers modifiers) {
  if (modifiers & Qt::KeypadModifier) {
    if (int keypad = KeypadKey(key)) return keypad;
  }
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return '0' + (key - Qt::Key_0);
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return VK_F1 + (key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_End: return VK_END;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt:
    case Qt::Key_AltGr: return VK_MENU;
    case Qt::Key_Meta:
    case Qt::Key_Super_L: return VK_LWIN;
    case Qt::Key_Super_R: return VK_RWIN;
    case Qt::Key_Menu: return VK_APPS;
    case Qt::Key_Pause: return VK_PAUSE;
    case Qt::Key_Print: return VK_SNAPSHOT;
    case Qt::Key_CapsLock: return VK_CAPITAL;
    case Qt::Key_NumLock: return VK_NUMLOCK;
    case Qt::Key_ScrollLock: return VK_SCROLL;
    case Qt::Key_Clear: return VK_CLEAR;
    case Qt::Key_Help: return VK_HELP;
    case Qt::Key_Henkan: return VK_CONVERT;
    case Qt::Key_Muhenkan: return VK_NONCONVERT;
    case Qt::Key_Zenkaku_Hankaku:
    case Qt::Key_Kanji: return VK_KANJI;
    case Qt::Key_Hiragana_Katakana:
    case Qt::Key_Katakana:
    case Qt::Key_Hiragana: return VK_KANA;
    // Shifted digits of the usual layouts reach Qt as their symbols.
    case Qt::Key_Exclam: return '1';
    case Qt::Key_At: return '2';
    case Qt::Key_NumberSign: return '3';
    case Qt::Key_Dollar: return '4';
    case Qt::Key_Percent: return '5';
    case Qt::Key_AsciiCircum: return '6';
    case Qt::Key_Ampersand: return '7';
    case Qt::Key_ParenLeft: return '9';
    case Qt::Key_ParenRight: return '0';
    case Qt::Key_Semicolon:
    case Qt::Key_Colon: return VK_OEM_1;
    case Qt::Key_Equal:
    case Qt::Key_Plus: return VK_OEM_PLUS;
    case Qt::Key_Comma:
    case Qt::Key_Less: return VK_OEM_COMMA;
    case Qt::Key_Minus:
    case Qt::Key_Underscore: return VK_OEM_MINUS;
    case Qt::Key_Period:
    case Qt::Key_Greater: return VK_OEM_PERIOD;
    case Qt::Key_Slash:
    case Qt::Key_Question: return VK_OEM_2;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde: return VK_OEM_3;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft: return VK_OEM_4;
    case Qt::Key_Backslash:
    case Qt::Key_Bar:
    case Qt::Key_yen: return VK_OEM_5;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight: return VK_OEM_6;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl: return VK_OEM_7;
    case Qt::Key_Asterisk: return VK_MULTIPLY;
    default: return 0;
  }
}

void ReportQtKey(QKeyEvent* event, bool down) {
  // Held keys repeat as further key-downs; the releases in between are dropped.
  if (!down && event->isAutoRepeat()) return;
  int vk = VirtualKeyOf(event->key(), event->modifiers());
  // A character with no key of its own (a kana layout, a compose sequence) still
  // types: it travels on the code that stands for injected characters.
  if (vk == 0 && !event->text().isEmpty() && event->text().at(0).unicode() >= 0x20) vk = kCharacterOnlyKey;
  if (vk == 0) return;
  if (OpensMenuBar(event, vk, down)) return;
  Qt::KeyboardModifiers mods = event->modifiers();
  KeyModifiers modifiers{(mods & Qt::ShiftModifier) != 0, (mods & Qt::ControlModifier) != 0,
                         (mods & Qt::AltModifier) != 0};
  // A modifier key's own event carries the state after it; the key itself counts.
  if (vk == VK_SHIFT) modifiers.shift = down;
  if (vk == VK_CONTROL) modifiers.control = down;
  if (vk == VK_MENU) modifiers.alt = down;

  // Printable text the key types goes as CP932 bytes; control characters and
  // the Ctrl forms are left to the core's own rules for the key.
  bool hasChars = false;
  std::string chars;
  QString text = event->text();
  if (down && !text.isEmpty() && !modifiers.control && text.at(0).unicode() >= 0x20 &&
      text.at(0).unicode() != 0x7F) {
    size_t replaced = 0;
    chars = ToCp932(text, &replaced);
    hasChars = true;
    if (replaced > 0) QApplication::beep();
  }
  NoteKey(vk, down);
  Deliver([=] { ReportKey(down, vk, modifiers, hasChars ? chars.c_str() : nullptr); });
}
