// A program entry for tests that restart the program: the new run finds the
// registry store an earlier run left, in its own fresh home.
#pragma once

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/win32.h"

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The store the next RestartEntry puts in place.
inline std::string carriedStore;

inline int RestartEntry(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  std::string folder = std::string(getenv("XDG_CONFIG_HOME")) + "/ruvo";
  std::string make = "mkdir -p '" + folder + "'";
  if (std::system(make.c_str()) != 0) return 1;
  std::ofstream(folder + "/registry", std::ios::binary) << carriedStore;
  return WinMain(instance, previous, commandLine, show);
}
