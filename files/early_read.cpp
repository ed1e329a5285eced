#include "files/early_read.h"

#include <system_error>
#include <thread>

#include "document/fast_tab_width.h"
#include "document/line_list.h"
#include "document/line_pool.h"
#include "document/line_texts.h"
#include "files/file_identity.h"
#include "files/text_file_read.h"
#include "platform/file_system.h"

namespace {

struct EarlyRead {
  std::thread thread;
  FileIdentity identity{};
  ReadSizes sizes{};
  Document lines{};
  int result = 0;
  bool pending = false;  // lines wait for an open
  // A program that ends before it opens anything still waits for the thread.
  ~EarlyRead() {
    if (thread.joinable()) thread.join();
  }
};

EarlyRead early;

void Read(FILE* stream, uint64_t size) {
  early.identity = IdentityOfStream(stream);
  std::setvbuf(stream, nullptr, _IONBF, 0);
  early.result = ReadLines(stream, size, early.sizes, &early.lines);
  std::fclose(stream);
}

bool NamesRegularFile(const char* path) {
  FILE* stream = OpenFileForReading(path);
  if (stream == nullptr) return false;
  std::fclose(stream);
  return true;
}

}  // namespace

void StartEarlyRead(const char* nativePath) {
  if (early.thread.joinable() || early.pending) return;
  uint64_t size = 0;
  FILE* stream = OpenFileForReading(nativePath, &size);
  if (stream == nullptr) return;
  early.sizes = ChosenReadSizes(true);
  early.lines = {};
  early.result = 0;
  early.pending = true;
  try {
    early.thread = std::thread(Read, stream, size);
  } catch (const std::system_error&) {
    // The open reads the file as it always did.
    early.pending = false;
    std::fclose(stream);
  }
}

void StartEarlyReadOfArguments(int argc, char** argv) {
  const char* named = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (!NamesRegularFile(argv[i])) continue;
    if (named != nullptr) return;
    named = argv[i];
  }
  if (named != nullptr) StartEarlyRead(named);
}

void FinishEarlyRead() {
  if (early.thread.joinable()) early.thread.join();
}

bool TakeEarlyRead(FILE* stream) {
  FinishEarlyRead();
  if (!early.pending) return false;
  if (early.result != 1 || !SameFileState(IdentityOfStream(stream), early.identity)) {
    DropEarlyRead();
    return false;
  }
  FreeAllLines();
  KeepHeldBlocks();
  InstallReadLines(early.lines);
  early.lines = {};
  early.pending = false;
  // Settings read since may have changed the tab width the widest line was measured with.
  const int tab = CurrentTabWidth();
  if (static_cast<unsigned>(tab) != early.sizes.tabWidth) RecomputeWidestLine(tab);
  return true;
}

void DropEarlyRead() {
  FinishEarlyRead();
  if (!early.pending) return;
  // Every text lies in the held blocks: the records go back, the blocks are freed.
  for (LineNode* line = early.lines.firstLine; line != nullptr;) {
    LineNode* next = line->next;
    ReturnLineNode(line);
    line = next;
  }
  early.lines = {};
  early.pending = false;
  FreeHeldBlocks();
}
