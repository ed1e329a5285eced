// The byte classes of CP932 text that every folder walks.
#pragma once

// The lead bytes of CP932: 0x81-0x9F and 0xE0-0xFC.
inline bool IsCp932LeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}
