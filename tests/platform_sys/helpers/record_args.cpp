// Started by the process tests: writes its arguments, working folder and HWND_RUVO
// to the file named by its first argument, one per line, then renames it into place
// so the test never reads half a record.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  std::string target = argv[1];
  std::string temp = target + ".part";
  FILE* out = std::fopen(temp.c_str(), "wb");
  if (!out) return 3;
  char folder[PATH_MAX + 1];
  std::fprintf(out, "cwd=%s\n", getcwd(folder, sizeof folder) ? folder : "?");
  const char* handle = std::getenv("HWND_RUVO");
  std::fprintf(out, "HWND_RUVO=%s\n", handle ? handle : "(unset)");
  std::fprintf(out, "argc=%d\n", argc);
  for (int i = 2; i < argc; ++i) std::fprintf(out, "arg=%s\n", argv[i]);
  std::fclose(out);
  return std::rename(temp.c_str(), target.c_str()) == 0 ? 0 : 4;
}
