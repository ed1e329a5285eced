// What a backend gives the system services: the system clipboard. Text crosses this
// interface as CP932 bytes; the backend converts to and from the system's Unicode text.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct SystemClipboardData {
  bool hasText = false;
  std::string text;  // CF_TEXT: CP932 bytes, without the NUL
  // Formats registered by name (RegisterClipboardFormatA), carried byte for byte. The
  // editor puts RUVO_CP932_CLIPBOARD_FORMAT here beside every text it publishes and
  // prefers it over the text when reading, so a backend only has to carry them (for
  // example as the MIME type "application/x-" + name with blanks as '-').
  std::vector<std::pair<std::string, std::string>> namedFormats;
};

class SysBackend {
 public:
  virtual ~SysBackend() = default;
  // False when the system clipboard cannot be used now (OpenClipboard then fails).
  virtual bool CanOpenClipboard() = 0;
  // The system clipboard's current content; text converted to CP932.
  virtual SystemClipboardData ReadClipboard() = 0;
  // Replaces the system clipboard's content.
  virtual void WriteClipboard(const SystemClipboardData& data) = 0;
  // Whether files the program opens and saves go into the desktop's shared list
  // of recent files.
  virtual bool SharesRecentFiles() { return true; }
};

// Defined by each backend library; chosen at link time.
SysBackend& TheSysBackend();
