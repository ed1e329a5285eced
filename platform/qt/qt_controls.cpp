// Native widgets for the core's standard controls. The core keeps every control's
// state; the widgets show it and hand the user's clicks and typing back.
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>

#include "platform/core/backend_ui.h"
#include "platform/qt/qt_peers.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_widgets.h"
#include "platform/win32_dialog.h"
#include "platform/win32_window.h"

namespace {

// Keys the dialog manager works with (next control, default button, cancel, and
// Alt with a letter for a mnemonic) go to the core instead of the widget: an edit
// box would type the letter of Alt+N.
bool IsDialogKey(const QKeyEvent* key) {
  switch (key->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Alt: return true;
    default: break;
  }
  Qt::KeyboardModifiers mods = key->modifiers();
  return (mods & Qt::AltModifier) && !(mods & Qt::ControlModifier);
}

class DialogKeys : public QObject {
 public:
  explicit DialogKeys(HWND control) : control_(control) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::FocusIn) {
      // A click (or Qt's own focus move) gives the control the program's focus too,
      // so that Tab and Enter go on from it.
      HWND control = control_;
      if (GetFocus() != control) {
        Deliver([control] {
          ReportActivate(control);
          if (IsWindow(control) && IsWindowEnabled(control) && GetFocus() != control) SetFocus(control);
        });
      }
      return false;
    }
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease &&
        event->type() != QEvent::ShortcutOverride) {
      return false;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    if (!IsDialogKey(key)) return false;
    if (event->type() == QEvent::ShortcutOverride) {
      event->accept();
    } else {
      ReportQtKey(key, event->type() == QEvent::KeyPress);
    }
    return true;
  }

 private:
  HWND control_;
};

// "&L" shows as an underlined L; "&&" is a plain ampersand.
QString LabelText(const std::string& cp932, bool prefix) {
  QString text = FromCp932(cp932);
  if (!prefix) text.replace(QLatin1String("&"), QLatin1String("&&"));
  return text;
}

// A label whose "&" marks its mnemonic letter, drawn underlined as the style draws
// those of buttons ("&&" is a plain ampersand). The core moves the focus on the key.
class MnemonicLabel : public QLabel {
 public:
  explicit MnemonicLabel(QWidget* parent) : QLabel(parent) {}
  bool mnemonics = true;

 protected:
  void paintEvent(QPaintEvent* event) override {
    if (!mnemonics || text().isEmpty()) {
      QLabel::paintEvent(event);
      return;
    }
    QPainter painter(this);
    int flags = static_cast<int>(alignment()) | (wordWrap() ? Qt::TextWordWrap : 0);
    QStyleOption option;
    option.initFrom(this);
    flags |= style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this) ? Qt::TextShowMnemonic
                                                                             : Qt::TextHideMnemonic;
    style()->drawItemText(&painter, contentsRect(), flags, palette(), isEnabled(), text(), foregroundRole());
  }
};

// Byte offsets of CP932 text as character offsets of the widget's text.
int CharsBefore(const std::string& text, DWORD bytes) {
  int chars = 0;
  ForEachCp932Char(text.data(), static_cast<int>(std::min<size_t>(bytes, text.size())),
                   [&](const Cp932Char&) { ++chars; });
  return chars;
}

void Show(HWND control, const ControlView& view, QWidget* widget) {
  QSignalBlocker quiet(widget);
  widget->setEnabled(IsWindowEnabled(control));
  bool prefix = !(view.style & SS_NOPREFIX);
  switch (view.kind) {
    case ControlKind::kPushButton: {
      auto* button = static_cast<QPushButton*>(widget);
      button->setText(LabelText(view.text, true));
      button->setDefault(view.isDefault);
      break;
    }
    case ControlKind::kCheckBox: {
      auto* box = static_cast<QCheckBox*>(widget);
      box->setText(LabelText(view.text, true));
      box->setTristate((view.style & BS_TYPEMASK) == BS_3STATE || (view.style & BS_TYPEMASK) == BS_AUTO3STATE);
      box->setCheckState(view.check == BST_CHECKED         ? Qt::Checked
                         : view.check == BST_INDETERMINATE ? Qt::PartiallyChecked
                                                           : Qt::Unchecked);
      break;
    }
    case ControlKind::kRadioButton: {
      auto* radio = static_cast<QRadioButton*>(widget);
      radio->setText(LabelText(view.text, true));
      radio->setChecked(view.check == BST_CHECKED);
      break;
    }
    case ControlKind::kGroupBox:
      static_cast<QGroupBox*>(widget)->setTitle(LabelText(view.text, true));
      break;
    case ControlKind::kEdit: {
      auto* edit = static_cast<QLineEdit*>(widget);
      QString text = FromCp932(view.text);
      if (edit->text() != text) edit->setText(text);
      edit->setReadOnly(view.style & ES_READONLY);
      edit->setEchoMode((view.style & ES_PASSWORD) ? QLineEdit::Password : QLineEdit::Normal);
      int start = CharsBefore(view.text, view.selStart);
      int end = CharsBefore(view.text, view.selEnd);
      if (start != end) {
        edit->setSelection(start, end - start);
      } else {
        edit->setCursorPosition(end);
      }
      break;
    }
    case ControlKind::kStatic: {
      auto* label = static_cast<MnemonicLabel*>(widget);
      label->setTextFormat(Qt::PlainText);
      label->mnemonics = prefix;
      label->setText(FromCp932(view.text));
      DWORD type = view.style & SS_TYPEMASK;
      label->setAlignment((type == SS_CENTER ? Qt::AlignHCenter : type == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft) |
                          Qt::AlignTop);
      label->setWordWrap(type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT);
      break;
    }
    case ControlKind::kIcon: {
      auto* label = static_cast<QLabel*>(widget);
      if (const IconImage* image = IconFromHandle(view.icon)) {
        QPixmap pixmap;
        pixmap.loadFromData(image->png, static_cast<uint>(image->size), "PNG");
        label->setPixmap(pixmap);
      }
      break;
    }
    case ControlKind::kNone: break;
  }
}

QWidget* Make(HWND control, const ControlView& view, QWidget* parent) {
  QWidget* widget = nullptr;
  switch (view.kind) {
    case ControlKind::kPushButton: {
      auto* button = new QPushButton(parent);
      button->setAutoDefault(false);
      QObject::connect(button, &QPushButton::clicked, [control] { Deliver([control] { ControlClicked(control); }); });
      widget = button;
      break;
    }
    case ControlKind::kCheckBox: {
      auto* box = new QCheckBox(parent);
      QObject::connect(box, &QCheckBox::clicked, [control, box] {
        // The core decides the new state; show the old one until it says.
        UpdateNativeControl(control);
        (void)box;
        Deliver([control] { ControlClicked(control); });
      });
      widget = box;
      break;
    }
    case ControlKind::kRadioButton: {
      auto* radio = new QRadioButton(parent);
      radio->setAutoExclusive(false);
      QObject::connect(radio, &QRadioButton::clicked, [control] {
        UpdateNativeControl(control);
        Deliver([control] { ControlClicked(control); });
      });
      widget = radio;
      break;
    }
    case ControlKind::kGroupBox: {
      auto* group = new QGroupBox(parent);
      group->setFocusPolicy(Qt::NoFocus);
      group->setAttribute(Qt::WA_TransparentForMouseEvents);
      widget = group;
      break;
    }
    case ControlKind::kEdit: {
      auto* edit = new QLineEdit(parent);
      edit->setFrame(true);
      QObject::connect(edit, &QLineEdit::textEdited, [control](const QString& text) {
        size_t replaced = 0;
        std::string bytes = ToCp932(text, &replaced);
        if (replaced > 0) QApplication::beep();
        Deliver([control, bytes] { ControlTextEdited(control, bytes.c_str()); });
      });
      widget = edit;
      break;
    }
    case ControlKind::kStatic: {
      auto* label = new MnemonicLabel(parent);
      label->setAttribute(Qt::WA_TransparentForMouseEvents);
      widget = label;
      break;
    }
    case ControlKind::kIcon: {
      auto* label = new QLabel(parent);
      label->setAttribute(Qt::WA_TransparentForMouseEvents);
      widget = label;
      break;
    }
    case ControlKind::kNone: return nullptr;
  }
  widget->installEventFilter(new DialogKeys(control));
  return widget;
}

// The font the dialog gave the control (WM_SETFONT), else the dialogs' usual one.
LOGFONTA ControlFont(HWND control) {
  LOGFONTA font = GuiFontDescription();
  auto handle = reinterpret_cast<HGDIOBJ>(SendMessageA(control, WM_GETFONT, 0, 0));
  LOGFONTA given{};
  if (handle != nullptr && GetObjectA(handle, sizeof given, &given) == sizeof given) font = given;
  return font;
}

}  // namespace

void CreateNativeControl(HWND control) {
  Peer* peer = PeerOf(control);
  if (peer == nullptr) return;
  ControlView view = DescribeControl(control);
  if (peer->control == nullptr) {
    peer->control = Make(control, view, peer->outer);
    if (peer->control == nullptr) return;
    // The widget speaks for the whole window, border included. Its own picture
    // and frame are not shown, so that it stands on its parent's background (a
    // check box inside a group box takes the group box's shade).
    peer->client->hide();
    peer->outer->setAutoFillBackground(false);
    peer->control->setFont(FontFor(ControlFont(control)).font);
    LayOutPeer(*peer);
    peer->control->show();
    peer->control->raise();
  }
  Show(control, view, peer->control);
}

void UpdateNativeControl(HWND control) {
  Peer* peer = PeerOf(control);
  if (peer == nullptr) return;
  if (peer->control == nullptr) {
    CreateNativeControl(control);
    return;
  }
  Show(control, DescribeControl(control), peer->control);
}

void DestroyNativeControl(HWND control) {
  Peer* peer = PeerOf(control);
  if (peer == nullptr || peer->control == nullptr) return;
  peer->control->hide();
  peer->control->deleteLater();
  peer->control = nullptr;
}
