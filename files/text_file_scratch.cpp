#include "files/text_file_scratch.h"

#include <cstring>

#include "document/doc_alloc.h"

TextFileScratch::~TextFileScratch() { DocFree(data_); }

bool TextFileScratch::Append(const char* bytes, size_t length) {
  if (length == 0) return true;
  if (size_ + length > capacity_) {
    size_t capacity = capacity_ < 1024 ? 1024 : capacity_;
    while (capacity < size_ + length) capacity *= 2;
    char* grown = static_cast<char*>(DocRealloc(data_, capacity));
    if (grown == nullptr) return false;
    data_ = grown;
    capacity_ = capacity;
  }
  std::memcpy(data_ + size_, bytes, length);
  size_ += length;
  return true;
}
