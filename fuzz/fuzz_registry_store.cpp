// The registry store's parser on arbitrary bytes: it must never crash, and whatever
// it accepts must write back to a text that reads as the same store.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/core/registry_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  RegistryTree tree;
  if (ParseRegistryStore(text, &tree).error != RegistryParseError::None) return 0;
  std::string written = SerializeRegistryStore(tree);
  RegistryTree again;
  if (ParseRegistryStore(written, &again).error != RegistryParseError::None) std::abort();
  if (SerializeRegistryStore(again) != written) std::abort();
  return 0;
}
