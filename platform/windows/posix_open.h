// Given to the one file that opens documents with the Linux open flags, in the
// Windows build: files have no FIFOs to guard against here, so the flags that
// keep a FIFO from blocking have nothing to do. The flag that is always given
// also asks for binary mode: the document's bytes are read exactly as they are.
#pragma once

#include <fcntl.h>
#include <io.h>

#ifndef O_NONBLOCK
#define O_NONBLOCK 0
#endif
#ifndef O_CLOEXEC
#define O_CLOEXEC (_O_NOINHERIT | _O_BINARY)
#endif
#define F_GETFL 3
#define F_SETFL 4
inline int fcntl(int, int, ...) { return 0; }
