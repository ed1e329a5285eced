// The desktop's shared list of recently used files ($XDG_DATA_HOME/recently-used.xbel),
// which file managers and file choosers show. Other programs write the same file, so
// an entry is merged into what is there and the file replaced in one step.
#pragma once

#include <ctime>
#include <optional>
#include <string>

// Adds a file the program opened or saved (CP932 full path) to the desktop's list.
// Nothing happens where the backend keeps to itself (tests) or the list cannot be
// written; the program's own recent files are not touched.
void NoteDesktopRecentFile(const char* cp932Path);

// Where the desktop's list lies for this user; empty when no home is known.
std::string DesktopRecentListPath();

// Merges the file (native absolute path) into the list file at listPath, with now as
// the time of use, under a lock and with an atomic replace. False when nothing was
// written (a damaged list is left as it is).
bool AddToRecentList(const std::string& listPath, const std::string& nativePath, std::time_t now);

// The list text with the file's entry added or brought up to date; empty text makes
// a new list. nullopt when the text is not a list this can safely change.
std::optional<std::string> MergedRecentList(const std::string& text, const std::string& nativePath,
                                            std::time_t now);

// The file: URI of a native absolute path, escaped as the desktop writes it.
std::string FileUriOf(const std::string& nativePath);
