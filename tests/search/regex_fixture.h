// The engine fixture with the regular-expression option on; texts are
// written in UTF-8 and converted to Shift-JIS by the C library.
#pragma once

#include "search/regex_search.h"
#include "settings/settings.h"
#include "tests/support/expect_cp932.h"
#include "tests/search/engine_fixture.h"

class RegexTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    settings.regexSearch = 1;
  }
  void TearDown() override {
    settings.regexSearch = 0;
    regexTimeLimitMs = 10000;
    EngineTest::TearDown();
  }
  void LoadUtf8(const std::vector<std::string>& lines) {
    std::vector<std::string> converted;
    for (const std::string& line : lines) converted.push_back(Cp932(line));
    Load(converted);
  }
  std::vector<std::string> LinesUtf8() const;
};

// The document's lines back in UTF-8 (for messages of failing checks).
inline std::string Utf8(const std::string& cp932) {
  iconv_t cd = iconv_open("UTF-8", "CP932");
  std::string out(cp932.size() * 3 + 1, '\0');
  char* in = const_cast<char*>(cp932.data());
  size_t inLeft = cp932.size();
  char* to = out.data();
  size_t outLeft = out.size();
  iconv(cd, &in, &inLeft, &to, &outLeft);
  iconv_close(cd);
  out.resize(out.size() - outLeft);
  return out;
}

inline std::vector<std::string> RegexTest::LinesUtf8() const {
  std::vector<std::string> lines;
  for (const std::string& line : DocumentLines()) lines.push_back(Utf8(line));
  return lines;
}
