// Message boxes, the beep, the common dialogs and menus on Qt Widgets.
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <cstring>

#include "platform/core/backend_ui.h"
#include "platform/fs_names.h"
#include "platform/qt/qt_font_chooser.h"
#include "platform/qt/qt_menus.h"
#include "platform/qt/qt_peers.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_widgets.h"
#include "platform/win32_commdlg.h"
#include "platform/win32_dialog.h"
#include "platform/win32_menu.h"
#include "platform/win32_window.h"

namespace {

// The widget a modal box stands over: the owner's top-level window.
QWidget* OwnerWidget(HWND owner) {
  // Child windows and windows without a peer are passed over on the way up; with no top-level peer
  // found, the active window serves, which may be null.
  for (HWND at = owner; at != nullptr; at = GetParent(at)) {
    if (Peer* peer = PeerOf(at)) {
      if (peer->topLevel) return peer->outer;
    }
  }
  return QApplication::activeWindow();
}

QString Utf8(const char* text) { return QString::fromUtf8(text); }

QString NativeName(const std::string& cp932) {
  std::string native;
  // A name that has no native form is still shown, decoded as plain text.
  if (!Cp932PathToNative(cp932.c_str(), &native)) return FromCp932(cp932);
  return QString::fromStdString(native);
}

// "テキストファイル(*.TXT)" with "*.txt" becomes "テキストファイル (*.txt *.TXT)":
// the patterns match in either case, and "*.*" means every file.
QString FilterText(const FileFilter& filter) {
  QString description = FromCp932(filter.description);
  // Only a parenthesised group at the very end is dropped, since the real patterns are appended in
  // its place and Qt reads them from there.
  description.remove(QRegularExpression(QStringLiteral("\\s*\\([^()]*\\)\\s*$")));
  QStringList patterns;
  for (const QString& pattern : QString::fromStdString(filter.pattern).split(';', Qt::SkipEmptyParts)) {
    QString each = pattern.trimmed();
    if (each == QLatin1String("*.*")) each = QStringLiteral("*");
    // The list drops repeats: "*.txt" yields two forms, "*.Txt" three and "*" one.
    for (const QString& form : {each, each.toLower(), each.toUpper()}) {
      if (!patterns.contains(form)) patterns << form;
    }
  }
  // A filter without usable patterns shows every file instead of none.
  if (patterns.isEmpty()) patterns << QStringLiteral("*");
  return description + QStringLiteral(" (") + patterns.join(' ') + QStringLiteral(")");
}

int AnswerOf(QMessageBox::StandardButton button) {
  switch (button) {
    case QMessageBox::Ok: return IDOK;
    case QMessageBox::Cancel: return IDCANCEL;
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    case QMessageBox::Abort: return IDABORT;
    case QMessageBox::Retry: return IDRETRY;
    case QMessageBox::Ignore: return IDIGNORE;
    default: return IDCANCEL;
  }
}

struct ButtonSet {
  std::vector<QMessageBox::StandardButton> buttons;
  QMessageBox::StandardButton escape;  // what closing the box answers
};

// The order of the buttons matters, as the default button is picked by position. NoButton marks
// the sets without Cancel, for which ShowMessageBox names no escape button to Qt.
ButtonSet ButtonsOf(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{QMessageBox::Ok, QMessageBox::Cancel}, QMessageBox::Cancel};
    case MB_ABORTRETRYIGNORE: return {{QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore}, QMessageBox::NoButton};
    case MB_YESNOCANCEL: return {{QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}, QMessageBox::Cancel};
    case MB_YESNO: return {{QMessageBox::Yes, QMessageBox::No}, QMessageBox::NoButton};
    case MB_RETRYCANCEL: return {{QMessageBox::Retry, QMessageBox::Cancel}, QMessageBox::Cancel};
    default: return {{QMessageBox::Ok}, QMessageBox::Ok};
  }
}

// The buttons' own texts, in the language of the program.
QString ButtonText(QMessageBox::StandardButton button) {
  switch (button) {
    case QMessageBox::Ok: return QStringLiteral("OK");
    case QMessageBox::Cancel: return Utf8("キャンセル");
    case QMessageBox::Yes: return Utf8("はい(&Y)");
    case QMessageBox::No: return Utf8("いいえ(&N)");
    case QMessageBox::Abort: return Utf8("中止(&A)");
    case QMessageBox::Retry: return Utf8("再試行(&R)");
    case QMessageBox::Ignore: return Utf8("無視(&I)");
    default: return QString();
  }
}

// Holds no state of its own: each call builds its dialog on the stack, blocks until it closes and
// translates the result back to Win32 terms. The menu bar and control calls just pass on to the
// peer and control functions.
class QtUiBackend : public UiBackend {
 public:
  int ShowMessageBox(const MessageBoxRequest& request) override {
    // Declared before the box so that it outlives it. While exec runs Qt's loop, this scope has
    // queued reports and posted messages delivered; its destructor ends that on every return path.
    NativeModalScope modal;
    QMessageBox box(OwnerWidget(request.owner));
    box.setWindowTitle(FromCp932(request.caption));
    box.setText(FromCp932(request.text));
    switch (request.type & MB_ICONMASK) {
      case MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
      case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
      case MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
      case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
      default: box.setIcon(QMessageBox::NoIcon); break;
    }
    ButtonSet set = ButtonsOf(request.type);
    std::vector<QPushButton*> made;
    for (QMessageBox::StandardButton button : set.buttons) {
      // Adding by standard code lets standardButton map the click back later, even though the text
      // is replaced.
      QPushButton* pushButton = box.addButton(button);
      pushButton->setText(ButtonText(button));
      made.push_back(pushButton);
    }
    // The default button is a number in bits 8 to 11: MB_DEFBUTTON2 is 0x100 and gives index 1. A
    // number beyond the buttons present leaves the default to Qt.
    size_t defaultIndex = (request.type & MB_DEFMASK) >> 8;
    if (defaultIndex < made.size()) box.setDefaultButton(made[defaultIndex]);
    if (set.escape != QMessageBox::NoButton) box.setEscapeButton(box.button(set.escape));
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    // No clicked button means the box was closed some other way; sets without an escape button
    // then answer IDCANCEL.
    if (clicked == nullptr) return AnswerOf(set.escape == QMessageBox::NoButton ? QMessageBox::Cancel : set.escape);
    return AnswerOf(box.standardButton(clicked));
  }

  void Beep(UINT) override { QApplication::beep(); }

  bool ChooseFile(const FileDialogRequest& request, FileDialogAnswer* answer) override {
    NativeModalScope modal;
    QFileDialog dialog(OwnerWidget(request.owner));
    // The read-only box below is placed in the dialog's own layout, which a native dialog would
    // not show.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setWindowTitle(request.title.empty() ? (request.save ? Utf8("名前を付けて保存") : Utf8("開く"))
                                                : FromCp932(request.title));
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving may name a new file; opening insists on an existing one only with OFN_FILEMUSTEXIST.
    dialog.setFileMode(request.save ? QFileDialog::AnyFile
                                    : ((request.flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile
                                                                           : QFileDialog::AnyFile));
    // Qt asks before overwriting unless told not to, the reverse of the Win32 flag.
    if (request.save && !(request.flags & OFN_OVERWRITEPROMPT)) {
      dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    }
    QStringList filters;
    for (const FileFilter& filter : request.filters) filters << FilterText(filter);
    if (!filters.isEmpty()) {
      dialog.setNameFilters(filters);
      // The request counts filters from 1. Out-of-range values are clamped: with three filters, 0
      // selects the first and 5 the last.
      int index = std::clamp(request.filterIndex, 1, static_cast<int>(filters.size())) - 1;
      dialog.selectNameFilter(filters[index]);
    }
    if (!request.defaultExtension.empty()) dialog.setDefaultSuffix(FromCp932(request.defaultExtension));
    if (!request.initialFolder.empty()) dialog.setDirectory(NativeName(request.initialFolder));
    // Comes after the folder is set, because a full path moves the dialog to its own directory.
    if (!request.proposedPath.empty()) dialog.selectFile(NativeName(request.proposedPath));
    QCheckBox* readOnly = nullptr;
    if (!request.save && !(request.flags & OFN_HIDEREADONLY)) {
      readOnly = new QCheckBox(Utf8("読み取り専用(&R)"), &dialog);
      readOnly->setChecked(request.flags & OFN_READONLY);
      // The box goes in a new row under the existing ones, across all columns. The dialog is its
      // parent and deletes it.
      if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
        grid->addWidget(readOnly, grid->rowCount(), 0, 1, grid->columnCount());
      }
    }
    // A refused name runs the same dialog again, so the folder, filter and check box stay as the
    // user left them.
    for (;;) {
      if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
      std::string native = dialog.selectedFiles().first().toStdString();
      std::string path;
      // The length is counted in CP932 bytes, two for a double-byte character, and MAX_PATH
      // includes the terminator, so 259 bytes is the longest path accepted.
      if (!NativePathToCp932(native.c_str(), &path) || path.size() >= MAX_PATH) {
        // The program's paths are CP932: a name outside it cannot be opened or saved.
        QMessageBox box(QMessageBox::Warning, FromCp932("ruvo"),
                        Utf8("このファイル名は使えません。シフトJISで書ける名前を選んでください。"),
                        QMessageBox::Ok, &dialog);
        box.exec();
        continue;
      }
      // The answer is written only here, so a cancelled dialog leaves the caller's values
      // untouched.
      answer->path = path;
      answer->readOnly = readOnly && readOnly->isChecked();
      int chosen = filters.indexOf(dialog.selectedNameFilter());
      // Back to counting from 1; if the selected filter is not in the list, the requested index is
      // returned, raised to at least 1.
      answer->filterIndex = chosen >= 0 ? chosen + 1 : std::max(request.filterIndex, 1);
      return true;
    }
  }

  bool ChooseFont(const FontDialogRequest& request, LOGFONTA* chosen) override {
    NativeModalScope modal;
    // Going through FontFor starts the chooser with the same face and pixel size the backend draws
    // with.
    QFont initial = request.hasInitial ? FontFor(request.initial).font : FontFor(FixedFontDescription()).font;
    QFont font;
    if (!ChooseFontModally(OwnerWidget(request.owner), initial, request.flags & CF_FIXEDPITCHONLY, &font)) {
      return false;
    }
    *chosen = DescriptionOf(font, true);
    return true;
  }

  bool ChooseColor(ColorDialogRequest* request, COLORREF* chosen) override {
    NativeModalScope modal;
    // Qt keeps custom colours for the whole application, not per dialog, so the caller's sixteen
    // are loaded before the dialog is built.
    for (int i = 0; i < 16; ++i) QColorDialog::setCustomColor(i, ColourOf(request->custom[i]));
    QColorDialog dialog(request->hasInitial ? ColourOf(request->initial) : QColor(Qt::black),
                        OwnerWidget(request->owner));
    dialog.setOption(QColorDialog::DontUseNativeDialog, true);
    dialog.setWindowTitle(Utf8("色の設定"));
    bool accepted = dialog.exec() == QDialog::Accepted;
    // Read back before the result is checked, so edits to the custom colours survive a cancel.
    for (int i = 0; i < 16; ++i) request->custom[i] = ColourRefOf(QColorDialog::customColor(i));
    if (!accepted) return false;
    *chosen = ColourRefOf(dialog.selectedColor());
    return true;
  }

  void ShowMenuBar(HWND window, HMENU menu) override {
    Peer* peer = PeerOf(window);
    if (peer && peer->topLevel) BuildMenuBar(*peer, menu);
  }

  UINT TrackPopup(HWND owner, HMENU popup, int x, int y, UINT) override {
    NativeModalScope modal;
    QMenu menu(OwnerWidget(owner));
    FillMenu(&menu, owner, popup, false);
    // The position is in screen coordinates. Each action's data carries its command number, and 0
    // means the menu was dismissed.
    QAction* chosen = menu.exec(QPoint(x, y));
    return chosen ? chosen->data().toUInt() : 0;
  }

  void DialogBaseUnits(const char* faceName, int pointSize, int* width, int* height) override {
    LOGFONTA description = GuiFontDescription();
    if (faceName && *faceName) {
      // strncpy fills the rest with zeros, so nothing of the default face name lingers in the
      // description or in FontFor's key.
      std::strncpy(description.lfFaceName, faceName, LF_FACESIZE - 1);
      description.lfFaceName[LF_FACESIZE - 1] = '\0';
    }
    // Uses a fixed 96 dpi, not the screen's, and drops fractions: 9 points give 12 pixels, 10 give
    // 13. The minus sign asks for character height instead of cell height.
    description.lfHeight = -std::max(1, (pointSize > 0 ? pointSize : 9) * 96 / 72);
    QFontMetrics metrics(FontFor(description).font);
    // The average of the Latin letters, as dialog units are defined.
    static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // One pixel more than the letters need: Qt's widgets pad their texts more
    // than the templates were laid out for.
    *width = std::max(1, (metrics.horizontalAdvance(letters) / 26 + 1) / 2) + 1;
    *height = std::max(1, metrics.height());
  }

  void ControlCreated(HWND control) override { CreateNativeControl(control); }
  void ControlChanged(HWND control) override { UpdateNativeControl(control); }
  void ControlDestroyed(HWND control) override { DestroyNativeControl(control); }
};

}  // namespace

// The one backend is built on the first call and shared by all callers, who do not own it.
UiBackend& TheUiBackend() {
  static QtUiBackend backend;
  return backend;
}
