// Reading the file the command line names while the desktop toolkit starts:
// the first frame needs both, and neither needs the other. The read runs on a
// thread of its own into lines kept apart from the document; the open of that
// same file, unchanged since, takes them instead of reading it again.
#pragma once

#include <cstdio>

// Starts reading the regular file at the native path. From then until
// FinishEarlyRead nothing else may make or free lines or use the text store.
void StartEarlyRead(const char* nativePath);
// The program's entry before the toolkit starts: reads early the one argument
// that names a regular file, if exactly one does. The open that follows
// decides by the file itself whether the lines are its own, so an argument the
// command line means otherwise costs only the read.
void StartEarlyReadOfArguments(int argc, char** argv);
// Waits for the read to end; its lines wait for TakeEarlyRead.
void FinishEarlyRead();
// When a finished early read holds the file behind stream as it is now, its
// lines become the document, as ReadTextFile's would, and the result is true;
// otherwise the early lines, if any, are let go and the result is false.
bool TakeEarlyRead(FILE* stream);
// Lets the lines of an early read that no open took go.
void DropEarlyRead();
