/*
 * Records an opened file in the desktop's shared recent-files list, an XBEL document that other
 * programs write too. NoteDesktopRecentFile converts the path and finds the list, AddToRecentList
 * handles locking, reading and replacing, and MergedRecentList works on text alone. The merge
 * edits the document in place by string offsets rather than parsing and rewriting it, so content
 * from other programs stays as it was. When the document's structure isn't what the merge expects,
 * it yields nothing and the list is left untouched. Replacement goes through a temporary file and
 * a rename, and only if the list has not changed since it was read.
 */
#include "platform/desktop_recent.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/core/backend_sys.h"
#include "platform/fs_names.h"
#include "platform/private_files.h"

namespace {

// Also the key by which UpdatedBookmark finds this program's earlier entry; with another name it
// would add a second application element beside the old one.
constexpr const char* kProgram = "ruvo";
constexpr const char* kExec = "ruvo %f";
constexpr const char* kMimeType = "text/plain";
constexpr const char* kBookmarkNs = "http://www.freedesktop.org/standards/desktop-bookmarks";
constexpr const char* kMimeNs = "http://www.freedesktop.org/standards/shared-mime-info";
// A list larger than this is not ours to rewrite in one go.
constexpr off_t kMaxListBytes = 32 * 1024 * 1024;

// Formats the time in UTC, as the trailing Z says. The fraction is fixed at zeros because time_t
// has only whole seconds.
std::string Stamp(std::time_t now) {
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[40];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S.000000Z", &utc);
  return text;
}

// Works in one pass over the input, so the ampersands it adds are not escaped again.
std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += c;
    }
  }
  return out;
}

// Moves past each entity once replaced, so text that was escaped twice loses only one layer:
// "&amp;lt;" gives "&lt;", not "<". References outside the table are copied unchanged.
std::string Unescaped(const std::string& text) {
  static const std::pair<const char*, char> kEntities[] = {
      {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
  std::string out;
  for (size_t i = 0; i < text.size();) {
    bool matched = false;
    for (const auto& [entity, c] : kEntities) {
      size_t n = std::strlen(entity);
      if (text.compare(i, n, entity) == 0) {
        out += c;
        i += n;
        matched = true;
        break;
      }
    }
    if (!matched) out += text[i++];
  }
  return out;
}

// Decodes %XX pairs and copies a stray or incomplete % as it is. MergedRecentList uses it only to
// compare addresses, so entries match even if another program chose to escape different
// characters.
std::string PercentDecoded(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
      out += static_cast<char>(std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// The end of the tag starting at `at` (the index of its '>'), quotes respected.
size_t TagEnd(const std::string& text, size_t at) {
  // Holds the quote character that is open, or 0 outside quotes; a '>' inside an attribute value
  // therefore does not end the tag. A tag that is never closed gives npos.
  char quote = 0;
  for (size_t i = at; i < text.size(); ++i) {
    char c = text[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      return i;
    }
  }
  return std::string::npos;
}

// The next start tag of element name at or after from, not one of a longer name.
size_t FindStartTag(const std::string& text, const std::string& name, size_t from, size_t until) {
  std::string open = "<" + name;
  for (size_t at = text.find(open, from); at != std::string::npos && at < until;
       at = text.find(open, at + 1)) {
    // The character after the name decides: a search for "bookmark" passes over
    // "<bookmark:applications" because a colon follows.
    char next = at + open.size() < text.size() ? text[at + open.size()] : '\0';
    if (next == ' ' || next == '\t' || next == '\r' || next == '\n' || next == '/' || next == '>') return at;
  }
  return std::string::npos;
}

// Where an attribute's value lies inside a tag: [first, last).
bool FindAttribute(const std::string& tag, const std::string& name, size_t* first, size_t* last) {
  for (size_t at = tag.find(name); at != std::string::npos; at = tag.find(name, at + 1)) {
    // Needs white space before the name, so that it isn't matched as the tail of a longer one, as
    // "mime" would be in "xmlns:mime".
    if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;
    size_t i = at + name.size();
    while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    if (i >= tag.size() || tag[i] != '=') continue;
    ++i;
    while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) return false;
    size_t end = tag.find(tag[i], i + 1);
    if (end == std::string::npos) return false;
    *first = i + 1;
    *last = end;
    return true;
  }
  return false;
}

// Gives the value with entities decoded, or nullopt when the attribute is absent or not quoted,
// which callers can tell from an empty value.
std::optional<std::string> Attribute(const std::string& tag, const std::string& name) {
  size_t first = 0, last = 0;
  if (!FindAttribute(tag, name, &first, &last)) return std::nullopt;
  return Unescaped(tag.substr(first, last - first));
}

// The tag with the attribute set to value (added before the tag's end when missing).
std::string WithAttribute(std::string tag, const std::string& name, const std::string& value) {
  size_t first = 0, last = 0;
  if (FindAttribute(tag, name, &first, &last)) return tag.replace(first, last - first, Escaped(value));
  // The tag must end with '>', whose index this is. In a self-closing tag the insertion point
  // moves before the slash, so <a/> becomes <a x="1"/>.
  size_t end = tag.size() - 1;
  if (end > 0 && tag[end - 1] == '/') --end;
  return tag.insert(end, " " + name + "=\"" + Escaped(value) + "\"");
}

std::string ApplicationTag(const std::string& stamp, long count) {
  return "<bookmark:application name=\"" + Escaped(kProgram) + "\" exec=\"" + Escaped(kExec) +
         "\" modified=\"" + stamp + "\" count=\"" + std::to_string(count) + "\"/>";
}

// The full metadata block for a bookmark that has none for applications yet, with this program's
// count starting at 1.
std::string Metadata(const std::string& stamp) {
  return std::string("<metadata owner=\"http://freedesktop.org\">\n") + "        <mime:mime-type type=\"" +
         kMimeType + "\"/>\n" + "        <bookmark:applications>\n          " + ApplicationTag(stamp, 1) +
         "\n        </bookmark:applications>\n      </metadata>";
}

// Starts with its own indentation and ends with a newline, so the caller can insert it at the
// start of a line.
std::string NewBookmark(const std::string& uri, const std::string& stamp) {
  return "  <bookmark href=\"" + Escaped(uri) + "\" added=\"" + stamp + "\" modified=\"" + stamp +
         "\" visited=\"" + stamp + "\">\n    <info>\n      " + Metadata(stamp) + "\n    </info>\n  </bookmark>\n";
}

// Brings an existing bookmark element [start, end) up to date for this program.
std::string UpdatedBookmark(const std::string& element, size_t tagEnd, const std::string& stamp) {
  // tagEnd counts from the start of the element, not of the whole document.
  std::string tag = element.substr(0, tagEnd + 1);
  std::string body = element.substr(tagEnd + 1);
  // A self-closing bookmark has no room for children: its slash is removed and a closing tag
  // becomes the body, so the steps below can treat it like the rest.
  bool empty = tag.size() >= 2 && tag[tag.size() - 2] == '/';
  if (empty) {
    tag.erase(tag.size() - 2, 1);
    body = "</bookmark>";
  }
  // The "added" stamp is left alone, since it tells when the entry first appeared.
  tag = WithAttribute(WithAttribute(tag, "modified", stamp), "visited", stamp);
  size_t mine = std::string::npos;
  for (size_t at = FindStartTag(body, "bookmark:application", 0, body.size()); at != std::string::npos;
       at = FindStartTag(body, "bookmark:application", at + 1, body.size())) {
    size_t end = TagEnd(body, at);
    if (end == std::string::npos) break;
    // An element without a name gives nullopt, which does not equal the program name, so it is
    // passed over.
    if (Attribute(body.substr(at, end - at + 1), "name") == std::string(kProgram)) {
      mine = at;
      break;
    }
  }
  if (mine != std::string::npos) {
    size_t end = TagEnd(body, mine);
    std::string old = body.substr(mine, end - mine + 1);
    // A missing or non-numeric count reads as 0 and so becomes 1; an old count of 4 becomes 5. The
    // whole tag is rebuilt, which also refreshes its exec and modified values.
    long count = std::strtol(Attribute(old, "count").value_or("0").c_str(), nullptr, 10);
    body.replace(mine, end - mine + 1, ApplicationTag(stamp, count + 1));
  } else if (size_t at = body.find("</bookmark:applications>"); at != std::string::npos) {
    // Other programs have registered this file: join their list inside the existing applications
    // element.
    body.insert(at, "  " + ApplicationTag(stamp, 1) + "\n        ");
  } else if (size_t info = body.find("</info>"); info != std::string::npos) {
    // There is an info element but no closing tag of an applications list, so a whole metadata
    // block goes in at its end.
    body.insert(info, "  " + Metadata(stamp) + "\n    ");
  } else {
    size_t close = body.rfind("</bookmark>");
    if (close == std::string::npos) return element;
    body.insert(close, "  <info>\n      " + Metadata(stamp) + "\n    </info>\n  ");
  }
  return tag + body;
}

// The root's start tag declares both name spaces the entries use.
std::string WithNamespaces(std::string text, size_t root) {
  // root was found before the bookmark edit but is still valid, because edits are made after the
  // root's start tag. The caller has already checked that this tag is closed.
  size_t end = TagEnd(text, root);
  std::string tag = text.substr(root, end - root + 1);
  if (!Attribute(tag, "xmlns:bookmark")) tag = WithAttribute(tag, "xmlns:bookmark", kBookmarkNs);
  if (!Attribute(tag, "xmlns:mime")) tag = WithAttribute(tag, "xmlns:mime", kMimeNs);
  return text.replace(root, end - root + 1, tag);
}

// Appends until end of file. A read interrupted by a signal is repeated; on other errors the text
// may hold a part and must not be used.
bool ReadWhole(int fd, std::string* text) {
  char buffer[65536];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    text->append(buffer, static_cast<size_t>(n));
  }
}

// A single write may take only part of the data, so it goes on from where the last one stopped.
bool WriteWhole(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// What the list file looked like at one moment, for noticing a change between reading and
// replacing. The defaults describe a missing file, and the mode 0600 is what a newly made list
// gets.
struct ListState {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec changed{};
  mode_t mode = 0600;
};

// A missing file is a success with exists false. lstat does not follow links, so a symbolic link
// counts as not regular and is refused, as is a list above 32 MiB.
bool StateOf(const std::string& path, ListState* state) {
  struct stat info{};
  if (lstat(path.c_str(), &info) != 0) {
    *state = ListState{};
    return errno == ENOENT;
  }
  if (!S_ISREG(info.st_mode) || info.st_size > kMaxListBytes) return false;
  *state = {true, info.st_dev, info.st_ino, info.st_size, info.st_mtim, static_cast<mode_t>(info.st_mode & 0777)};
  return true;
}

// Compares identity, size and modification time to the nanosecond. A replaced file shows by its
// inode even when the size is the same.
bool SameState(const ListState& a, const ListState& b) {
  return a.exists == b.exists && a.device == b.device && a.inode == b.inode && a.size == b.size &&
         a.changed.tv_sec == b.changed.tv_sec && a.changed.tv_nsec == b.changed.tv_nsec;
}

}  // namespace

std::string FileUriOf(const std::string& nativePath) {
  static const char kKept[] = "!$&'()*+,;=:@/-._~";
  std::string uri = "file://";
  for (unsigned char c : nativePath) {
    if (std::isalnum(c) || std::strchr(kKept, c) != nullptr) {
      uri += static_cast<char>(c);
    } else {
      char escape[4];
      std::snprintf(escape, sizeof escape, "%%%02X", c);
      uri += escape;
    }
  }
  return uri;
}

std::optional<std::string> MergedRecentList(const std::string& text, const std::string& nativePath,
                                            std::time_t now) {
  std::string stamp = Stamp(now);
  std::string uri = FileUriOf(nativePath);
  // A missing or blank list gets a complete new document with this one bookmark.
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xbel version=\"1.0\"\n      xmlns:bookmark=\"") +
           kBookmarkNs + "\"\n      xmlns:mime=\"" + kMimeNs + "\"\n>\n" + NewBookmark(uri, stamp) + "</xbel>\n";
  }
  size_t root = FindStartTag(text, "xbel", 0, text.size());
  size_t close = text.rfind("</xbel>");
  // Without a root that has both its tags there is no sure place to insert, so nothing is changed.
  if (root == std::string::npos || close == std::string::npos || close < root) return std::nullopt;
  size_t rootEnd = TagEnd(text, root);
  if (rootEnd == std::string::npos || rootEnd > close || text[rootEnd - 1] == '/') return std::nullopt;
  for (size_t at = FindStartTag(text, "bookmark", rootEnd, close); at != std::string::npos;
       at = FindStartTag(text, "bookmark", at + 1, close)) {
    size_t tagEnd = TagEnd(text, at);
    if (tagEnd == std::string::npos || tagEnd > close) return std::nullopt;
    std::string tag = text.substr(at, tagEnd - at + 1);
    bool empty = text[tagEnd - 1] == '/';
    size_t end = tagEnd + 1;
    if (!empty) {
      size_t closing = text.find("</bookmark>", tagEnd);
      if (closing == std::string::npos || closing > close) return std::nullopt;
      end = closing + std::strlen("</bookmark>");
    }
    std::optional<std::string> href = Attribute(tag, "href");
    // Attribute has undone the XML escaping and PercentDecoded undoes the URI escaping, the
    // reverse of the order in which NewBookmark's value was built.
    if (!href || PercentDecoded(*href) != "file://" + nativePath) {
      // Steps to the element's last character; the loop adds one and resumes right after it,
      // without searching inside.
      at = end - 1;
      continue;
    }
    std::string merged = text;
    merged.replace(at, end - at, UpdatedBookmark(text.substr(at, end - at), tagEnd - at, stamp));
    return WithNamespaces(merged, root);
  }
  std::string merged = text;
  // If only blanks stand before </xbel> on its line, the entry goes in at the start of that line
  // and the closing tag keeps its indentation. Otherwise a newline is put first.
  size_t lineStart = merged.rfind('\n', close);
  bool ownLine = lineStart != std::string::npos &&
                 merged.find_first_not_of(" \t", lineStart + 1) == close;
  merged.insert(ownLine ? lineStart + 1 : close, (ownLine ? "" : "\n") + NewBookmark(uri, stamp));
  return WithNamespaces(merged, root);
}

bool AddToRecentList(const std::string& listPath, const std::string& nativePath, std::time_t now) {
  size_t slash = listPath.rfind('/');
  // A bare file name means the current folder, and "/name" gives "/" rather than an empty string.
  // The folder is locked, not the list, because the rename replaces the list and a lock on the old
  // file would no longer guard it.
  std::string folder = slash == std::string::npos ? "." : listPath.substr(0, slash == 0 ? 1 : slash);
  if (!MakePrivateFolders(folder)) return false;
  // Our own editors take turns; the check before the rename catches a writer that
  // does not lock, and the merge is made again from what it wrote.
  int lock = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (lock < 0) return false;
  while (flock(lock, LOCK_EX) != 0 && errno == EINTR) {
  }
  bool written = false;
  // A list that changed meanwhile, or a failed write, gets another try, up to three. The breaks
  // are for cases such as an unreadable list or a refused merge.
  for (int attempt = 0; attempt < 3 && !written; ++attempt) {
    ListState before;
    // Taken before the read, so that a change made during the read is noticed as well.
    if (!StateOf(listPath, &before)) break;
    std::string text;
    if (before.exists) {
      int fd = open(listPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
      if (fd < 0) break;
      bool read = ReadWhole(fd, &text);
      close(fd);
      if (!read) break;
    }
    std::optional<std::string> merged = MergedRecentList(text, nativePath, now);
    if (!merged) break;
    // Beside the list, because rename can only replace a file within one file system. mkstemp
    // fills in the Xs in this string, which later serves for the rename and the removal.
    std::string temporary = listPath + ".XXXXXX";
    int fd = mkstemp(temporary.data());
    if (fd < 0) break;
    // The new file takes over the old permissions, and its data is synced before the rename, so a
    // crash should not leave the list's name on half-written content.
    bool ok = fchmod(fd, before.mode) == 0 && WriteWhole(fd, *merged) && fsync(fd) == 0;
    // close comes first in the expression so that it runs even after a failure.
    ok = close(fd) == 0 && ok;
    ListState after;
    if (ok && StateOf(listPath, &after) && SameState(before, after)) {
      written = rename(temporary.c_str(), listPath.c_str()) == 0;
      ok = written;
    } else {
      ok = false;
    }
    if (!ok) unlink(temporary.c_str());
  }
  flock(lock, LOCK_UN);
  close(lock);
  return written;
}

// Takes XDG_DATA_HOME, then HOME, then the user database, accepting only absolute paths. An empty
// result means no place was found, and the caller then does nothing.
std::string DesktopRecentListPath() {
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data != nullptr && data[0] == '/') return std::string(data) + "/recently-used.xbel";
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/') {
    const passwd* user = getpwuid(getuid());
    home = user != nullptr ? user->pw_dir : nullptr;
  }
  if (home == nullptr || home[0] != '/') return {};
  return std::string(home) + "/.local/share/recently-used.xbel";
}

void NoteDesktopRecentFile(const char* cp932Path) {
  if (cp932Path == nullptr || cp932Path[0] == '\0' || !TheSysBackend().SharesRecentFiles()) return;
  std::string native;
  // A relative path could not form a valid file URI, so it is not recorded.
  if (!Cp932PathToNative(cp932Path, &native) || native.empty() || native[0] != '/') return;
  std::string list = DesktopRecentListPath();
  // The result is ignored: failing to note a recent file does not disturb the caller.
  if (!list.empty()) AddToRecentList(list, native, std::time(nullptr));
}
