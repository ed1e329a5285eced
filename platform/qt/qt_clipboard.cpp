// The system clipboard: Unicode text for other programs, and the editor's own CP932
// bytes as a private MIME type beside it, so that copy and paste inside the editor
// are byte-exact for every code.
#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include "platform/core/backend_sys.h"
#include "platform/core/cp932_convert.h"
#include "platform/qt/qt_backend.h"
#include "platform/win32_clipboard.h"

namespace {

// A clipboard format registered by name travels as "application/x-" + the name
// with blanks as '-'.
QString MimeOf(const std::string& name) {
  QString mime = QStringLiteral("application/x-") + QString::fromStdString(name);
  mime.replace(' ', '-');
  return mime;
}

// Set when the core opens the clipboard; the first read after it is a paste (or
// the check before one), which is when a lossy conversion beeps. Reads that only
// ask whether text is there (the Edit menu) stay quiet.
bool openedForReading = false;

// Other programs on this desktop end lines with LF alone; the editor's own text
// keeps CR LF, as the clipboard's text format has it.
QString UnixLineEnds(const std::string& utf8) {
  QString text = QString::fromStdString(utf8);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text;
}

class QtSysBackend : public SysBackend {
 public:
  bool CanOpenClipboard() override {
    openedForReading = true;
    return QGuiApplication::clipboard() != nullptr;
  }

  SystemClipboardData ReadClipboard() override {
    SystemClipboardData data;
    bool beepAllowed = openedForReading;
    openedForReading = false;
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* mime = clipboard ? clipboard->mimeData() : nullptr;
    if (mime == nullptr) return data;
    bool exact = false;
    for (const std::string& name : KnownNames()) {
      QString type = MimeOf(name);
      if (mime->hasFormat(type)) {
        QByteArray bytes = mime->data(type);
        data.namedFormats.emplace_back(name, std::string(bytes.constData(), bytes.size()));
        if (name == RUVO_CP932_CLIPBOARD_FORMAT) exact = true;
      }
    }
    if (mime->hasText()) {
      data.hasText = true;
      std::string utf8 = mime->text().toStdString();
      if (!Utf8ToCp932(utf8, &data.text)) {
        size_t replaced = 0;
        data.text = Utf8ToCp932Lossy(utf8, &replaced);
        // Our own exact bytes are pasted instead, so nothing was lost then.
        if (replaced > 0 && beepAllowed && !exact) QApplication::beep();
      }
    }
    return data;
  }

  void WriteClipboard(const SystemClipboardData& data) override {
    openedForReading = false;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) return;
    auto* mime = new QMimeData;
    if (data.hasText) {
      std::string text = data.text.substr(0, data.text.find('\0'));
      mime->setText(UnixLineEnds(Cp932ToUtf8Lossy(text)));
    }
    for (const auto& [name, bytes] : data.namedFormats) {
      Remember(name);
      mime->setData(MimeOf(name), QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    }
    clipboard->setMimeData(mime);
  }

 private:
  std::vector<std::string>& KnownNames() {
    static std::vector<std::string> names = {RUVO_CP932_CLIPBOARD_FORMAT};
    return names;
  }
  void Remember(const std::string& name) {
    for (const std::string& known : KnownNames()) {
      if (known == name) return;
    }
    KnownNames().push_back(name);
  }
};

}  // namespace

SysBackend& TheSysBackend() {
  static QtSysBackend backend;
  return backend;
}
