// A tool started by the launching tests. Writes its working folder, HWND_RUVO
// and every argument, each ended by a NUL, to the file named by the variable
// RUVO_TOOL_RECORD, then renames it into place so no half record is read.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  const char* target = std::getenv("RUVO_TOOL_RECORD");
  if (target == nullptr) return 2;
  std::string temp = std::string(target) + ".part";
  FILE* out = std::fopen(temp.c_str(), "wb");
  if (out == nullptr) return 3;
  char folder[PATH_MAX + 1];
  const char* handle = std::getenv("HWND_RUVO");
  std::fprintf(out, "%s%c%s%c", getcwd(folder, sizeof folder) ? folder : "?", 0, handle ? handle : "(unset)", 0);
  for (int i = 0; i < argc; ++i) std::fprintf(out, "%s%c", argv[i], 0);
  std::fclose(out);
  return std::rename(temp.c_str(), target) == 0 ? 0 : 4;
}
