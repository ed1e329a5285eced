// Writing a file so that a failure can never leave the old one truncated or half
// written: the content goes to a temporary file in the same folder, is flushed
// to disk and closed, and only then renamed over the target.
#pragma once

#include <cstdio>
#include <functional>

// path is a native (file-system) path; a symbolic link is followed and its
// target replaced. writeContent writes everything to the stream and returns
// true when every write succeeded. The target keeps its permission bits (and,
// where allowed, its owner); a new file gets the usual ones for the umask.
// Returns 1 when the new content is in place, else 0 with the old file as it
// was and no temporary file left behind.
int WriteFileAtomically(const char* path, const std::function<bool(FILE*)>& writeContent);
