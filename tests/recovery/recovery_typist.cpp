// The whole program on the headless backend, in a process of its own, for the
// recovery kill loop.
//
//   recovery_typist type FOLDER FILE SEED   opens FILE and types for ever: one
//       character of "abcdefghij..." at a time, each followed by a pause of
//       0.2 to 3.5 s on the program's clock, so recovery files are written
//       again and again; the loop kills it.
//   recovery_typist check FOLDER FILE       looks at what a killed typist left in
//       FOLDER, then starts the program, restores it and ends without saving;
//       prints one line of counts.
#include <dirent.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "app/shell.h"
#include "document/document.h"
#include "files/document_state.h"
#include "files/recovery_store.h"
#include "platform/headless/scenario.h"
#include "platform/headless/ui_script.h"
#include "resources/resource.h"

namespace {

const char kTyped[] = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr size_t kTypedCycle = sizeof kTyped - 1;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What the typist's document can hold: k typed characters, then the file.
bool IsTypedPrefixOf(const std::string& bytes, const std::string& original) {
  if (bytes.size() < original.size()) return false;
  size_t typed = bytes.size() - original.size();
  if (bytes.compare(typed, std::string::npos, original) != 0) return false;
  for (size_t i = 0; i < typed; ++i) {
    if (bytes[i] != kTyped[i % kTypedCycle]) return false;
  }
  return true;
}

std::string DocumentBytes() {
  std::string bytes;
  for (const LineNode* line = document.firstLine; line != nullptr; line = line->next) {
    bytes.append(line->text, line->byteLength);
    if (line->next != nullptr) bytes += "\r\n";
  }
  return bytes;
}

std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return names;
  while (dirent* entry = readdir(dir)) {
    if (entry->d_name[0] != '.') names.emplace_back(entry->d_name);
  }
  closedir(dir);
  return names;
}

bool EndsWith(const std::string& text, const char* end) {
  size_t n = std::strlen(end);
  return text.size() >= n && text.compare(text.size() - n, n, end) == 0;
}

int Type(const std::string& file, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> pause(200, 3500);
  Scenario s(file);
  for (size_t i = 0;; ++i) {
    char typed[2] = {kTyped[i % kTypedCycle], '\0'};
    s.Type(typed);
    s.AdvanceClock(static_cast<DWORD>(pause(random)));
  }
}

int Check(const std::string& folder, const std::string& file) {
  const std::string original = ReadAll(file);
  int whole = 0, damaged = 0, mixed = 0, temporary = 0, other = 0;
  std::string kept;
  for (const std::string& name : Names(folder)) {
    const std::string path = folder + "/" + name;
    if (EndsWith(name, ".tmp")) {
      ++temporary;
    } else if (EndsWith(name, ".rec")) {
      LeftRecovery left{};
      if (!ReadRecoveryHeader(path, &left)) {
        ++damaged;
        continue;
      }
      std::string bytes = ReadAll(path).substr(left.byteOffset);
      if (left.path != file || !IsTypedPrefixOf(bytes, original)) {
        ++mixed;
        continue;
      }
      ++whole;
      kept = bytes;
    } else {
      ++other;
    }
  }

  // The next start: offered, restored, then ended without saving.
  QueueMessageBoxAnswer(IDYES);
  QueueMessageBoxAnswer(IDNO);
  int offered = 0, exact = 0;
  {
    Scenario s("");
    offered = static_cast<int>(ShownMessageBoxes().size());
    exact = whole == 1 && modified && DocumentBytes() == kept && std::strcmp(currentPath, file.c_str()) == 0;
    s.CloseBox(mainWindow);
  }
  int left = static_cast<int>(Names(folder).size());
  std::printf("whole=%d damaged=%d mixed=%d temporary=%d other=%d offered=%d exact=%d left=%d typed=%zu\n", whole,
              damaged, mixed, temporary, other, offered, exact, left,
              kept.size() >= original.size() ? kept.size() - original.size() : 0);
  return ReadAll(file) == original ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: recovery_typist type FOLDER FILE SEED | check FOLDER FILE\n");
    return 2;
  }
  SetRecoveryFolder(argv[2]);
  if (std::strcmp(argv[1], "type") == 0 && argc >= 5) {
    return Type(argv[3], static_cast<unsigned>(std::strtoul(argv[4], nullptr, 10)));
  }
  if (std::strcmp(argv[1], "check") == 0) return Check(argv[2], argv[3]);
  return 2;
}
