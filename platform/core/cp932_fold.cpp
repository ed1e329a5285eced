// Letters-only case folding, apart from the iconv conversions so that the
// Windows build can take it alone.
#include "platform/core/cp932_convert.h"

std::string Cp932FoldAsciiCase(std::string_view text) {
  std::string folded(text);
  for (size_t i = 0; i < folded.size(); ++i) {
    unsigned char byte = static_cast<unsigned char>(folded[i]);
    if (IsCp932LeadByte(byte) && i + 1 < folded.size()) {
      ++i;
    } else if (byte >= 'A' && byte <= 'Z') {
      folded[i] = static_cast<char>(byte - 'A' + 'a');
    }
  }
  return folded;
}
