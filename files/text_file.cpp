#include "files/text_file.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "document/doc_alloc.h"
#include "document/fast_tab_width.h"
#include "document/line_texts.h"
#include "files/early_read.h"
#include "files/text_file_read.h"
#include "files/wait_cursor.h"
#include "platform/file_system.h"
#include "platform/fs_names.h"
#include "platform/win32_window.h"

namespace {

// The file is read a piece at a time, each piece scanned for line ends while
// it is still in the cache.
constexpr size_t kPieceBytes = 256 * 1024;
constexpr uint64_t kMaxLineBytes = UINT32_MAX - 1;

uint64_t lineLimit = kMaxLineBytes;
size_t pieceBytes = kPieceBytes;
uint64_t firstBlockRoom = 0;  // 0: as the reader chooses
std::string unrestoredCopy;

void LinkAfterLast(LineNode* line) {
  line->prev = document.lastLine;
  document.lastLine->next = line;
  document.lastLine = line;
}

bool WriteLines(FILE* stream) {
  for (const LineNode* line = document.firstLine; line != nullptr; line = line->next) {
    if (line->byteLength != 0 && std::fwrite(line->text, 1, line->byteLength, stream) != line->byteLength) {
      return false;
    }
    // No text mode here: the CR of every line end is written by hand.
    if (line->next != nullptr && std::fwrite("\r\n", 1, 2, stream) != 2) return false;
  }
  return true;
}

}  // namespace

LineNode* AppendToLine(LineNode* line, int continuing, const char* bytes, uint32_t len) {
  if (line == nullptr || !continuing) {
    LineNode* added = AllocLine();
    if (added == nullptr) return nullptr;
    added->text = static_cast<char*>(DocAlloc(static_cast<size_t>(len) + 1));
    if (added->text == nullptr) {
      FreeLine(added);
      return nullptr;
    }
    if (len != 0) std::memcpy(added->text, bytes, len);
    added->text[len] = '\0';
    added->byteLength = len;
    if (line == nullptr) {
      document.firstLine = added;
      document.lastLine = added;
    } else {
      LinkAfterLast(added);
    }
    return added;
  }
  if (len == 0) return line;
  const uint64_t length = static_cast<uint64_t>(line->byteLength) + len;
  if (length > kMaxLineBytes) return nullptr;
  // A text in the store has no room to grow: it moves to a block of its own.
  const bool stored = IsStoredText(line->text);
  char* grown = static_cast<char*>(stored ? DocAlloc(static_cast<size_t>(length) + 1)
                                          : DocRealloc(line->text, static_cast<size_t>(length) + 1));
  if (grown == nullptr) return nullptr;
  if (stored) std::memcpy(grown, line->text, line->byteLength);
  std::memcpy(grown + line->byteLength, bytes, len);
  grown[length] = '\0';
  line->text = grown;
  line->byteLength = static_cast<uint32_t>(length);
  ++documentChanges;
  return line;
}

int ReadTextFile(const char* path) {
  WaitCursor wait;
  std::string nativePath;
  if (path == nullptr || !Cp932PathToNative(path, &nativePath)) return 0;
  // Only a regular file is read: a folder, a FIFO, a device or a socket, like a
  // file that cannot be opened, must not cost the current document.
  uint64_t fileSize = 0;
  FILE* stream = OpenFileForReading(nativePath.c_str(), &fileSize);
  if (stream == nullptr) return 0;
  // The program may have read this very file while it started.
  if (TakeEarlyRead(stream)) {
    std::fclose(stream);
    return 1;
  }
  // The pieces go straight from the system into the document's block.
  std::setvbuf(stream, nullptr, _IONBF, 0);
  FreeAllLines();
  Document read{};
  int result = ReadLines(stream, fileSize, ChosenReadSizes(false), &read);
  InstallReadLines(read);
  std::fclose(stream);
  return result;
}

ReadSizes ChosenReadSizes(bool holdBlocks) {
  return ReadSizes{lineLimit, pieceBytes, firstBlockRoom, static_cast<unsigned>(CurrentTabWidth()), holdBlocks};
}

int IsSpecialFile(const char* path) {
  std::string nativePath;
  if (path == nullptr || !Cp932PathToNative(path, &nativePath)) return 0;
  return IsSpecialNativeFile(nativePath.c_str()) ? 1 : 0;
}

int WriteTextFile(const char* path) {
  WaitCursor wait;
  unrestoredCopy.clear();
  std::string nativePath;
  if (path == nullptr || !Cp932PathToNative(path, &nativePath)) return 0;
  std::string copy;
  int result = WriteFileAtomically(nativePath.c_str(), WriteLines, &copy);
  if (!copy.empty() && !NativePathToCp932(copy.c_str(), &unrestoredCopy)) unrestoredCopy = copy;
  return result;
}

const char* UnrestoredSaveCopy() { return unrestoredCopy.empty() ? nullptr : unrestoredCopy.c_str(); }

void SetReadLineLimit(uint64_t bytes) { lineLimit = bytes < kMaxLineBytes ? bytes : kMaxLineBytes; }

void SetReadSizes(size_t piece, uint64_t firstRoom) {
  pieceBytes = piece != 0 ? piece : kPieceBytes;
  firstBlockRoom = firstRoom;
}
