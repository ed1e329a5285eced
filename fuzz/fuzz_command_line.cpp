// Feeds arbitrary command lines to the command-line opener: whatever it is given,
// it opens what can be opened or makes a new document, never overflows a buffer
// and never leaves a name longer than the path buffer.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#include "document/document.h"
#include "files/document_state.h"
#include "files/lifecycle.h"
#include "platform/win32.h"

namespace {

std::string MakeScratchFolder() {
  char pattern[] = "/tmp/ruvo-fuzz-cmdline-XXXXXX";
  const char* folder = mkdtemp(pattern);
  if (folder == nullptr) std::abort();
  return folder;
}

const std::string& ScratchFolder() {
  static const std::string folder = [] {
    std::string f = MakeScratchFolder();
    setenv("HOME", f.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (f + "/config").c_str(), 1);
    SetRegistryStorePath((f + "/registry").c_str());
    // A file the fuzzer can reach by a short name.
    std::string file = f + "/a.txt";
    if (FILE* out = std::fopen(file.c_str(), "wb")) {
      std::fputs("line one\r\n\x82\xa0\r\nthree", out);
      std::fclose(out);
    }
    if (chdir(f.c_str()) != 0) std::abort();
    return f;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ScratchFolder();
  std::string line(reinterpret_cast<const char*>(data), size);
  line = line.c_str();  // the platform hands over a NUL-terminated text
  if (document.firstLine == nullptr) ResetDocument();
  ParseCommandLine(nullptr, line.c_str());
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
  if (std::strlen(currentPath) >= DOCUMENT_PATH_SIZE) std::abort();
  if (document.firstLine == nullptr || document.lineCount < 1) std::abort();
  return 0;
}
