/*
 * Answers a screen reader's questions about the core's windows, and tells it of changes by
 * comparing a document with what was last reported. Qt calls Factory for a widget and gets an
 * interface for a text view, one for a bar, or nothing. Changes arrive in AccessibleWindowChanged,
 * wait in Pending until the event loop runs again, and then pass through Announce, which reports
 * text before the caret. Both directions meet in CurrentText and the Seen map, so a question about
 * the text can itself announce a change. Requests to select or press go to the core through
 * Deliver.
 */
#include "platform/qt/qt_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "platform/accessible.h"
#include "platform/qt/qt_backend.h"
#include "platform/qt/qt_peers.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_widgets.h"

namespace {

QString NameOf(HWND window) { return FromCp932(AccessibleNameOf(window)); }

// Right and bottom are exclusive: left 10 and right 30 give a width of 20. An empty rectangle
// becomes a null QRect, which contains no point, so a hit test passes over it.
QRect ToGlobal(const QWidget* widget, const RECT& rect) {
  if (rect.right <= rect.left || rect.bottom <= rect.top) return QRect();
  QPoint origin = widget->mapToGlobal(QPoint(rect.left, rect.top));
  return QRect(origin, QSize(rect.right - rect.left, rect.bottom - rect.top));
}

// ---- The text view ------------------------------------------------------------------

// What a screen reader was last told of a document window, to tell it what changed.
struct TextSeen {
  QString text;
  // The core's version the text was built from; it is only compared for being different, never for
  // being newer.
  uint64_t version = 0;
  // Anchor and caret start at -1 so that the first real position counts as a change.
  int anchor = -1;
  int caret = -1;
  bool read = false;  // a reader has asked for the text
};

// An entry appears on first use and goes in Announce once the window has no text or widget.
// References to an entry stay valid while others are added, as std::map does not move its
// elements.
std::map<HWND, TextSeen>& Seen() {
  static std::map<HWND, TextSeen> seen;
  return seen;
}

// The text with every double-byte character as one character, as the core counts.
QString DocumentText(HWND window, const AccessibleTextAnswers& answers) {
  std::string bytes = answers.text(window);
  QString text;
  text.reserve(static_cast<qsizetype>(bytes.size()));
  // Line by line: a lead byte at a line's end stands alone, as in the document.
  size_t start = 0;
  // A text ending in a line feed gets one more round with an empty last line: for "a\n" the second
  // round starts at 2, finds nothing and ends the loop.
  for (;;) {
    size_t end = bytes.find('\n', start);
    size_t length = (end == std::string::npos ? bytes.size() : end) - start;
    const char* line = bytes.data() + start;
    ForEachCp932Char(line, static_cast<int>(length), [&](const Cp932Char& c) {
      // QString counts UTF-16 units, so only a character that is exactly one unit may be copied as
      // it is; a longer one would shift every offset after it.
      if (c.text != nullptr && c.text->size() == 1) {
        text += *c.text;
      } else if (c.length == 1 && line[c.offset] == '\t') {
        text += QChar(u'\t');
      } else {
        text += QChar(0xFFFD);  // one character, so that offsets stay the core's
      }
    });
    if (end == std::string::npos) break;
    text += QChar(u'\n');
    start = end + 1;
  }
  return text;
}

// Tells the readers how the text changed: the part between what stayed the same at
// both ends.
void AnnounceTextChange(QWidget* widget, const QString& old, const QString& now) {
  qsizetype prefix = 0;
  qsizetype most = std::min(old.size(), now.size());
  while (prefix < most && old[prefix] == now[prefix]) ++prefix;
  // The suffix may not reach into the prefix. From "aa" to "aaa" the prefix is 2, which leaves 0
  // for the suffix, and one "a" is inserted at 2. Without the bound the same letters would count
  // twice and the lengths below would turn negative.
  qsizetype suffix = 0;
  while (suffix < most - prefix && old[old.size() - 1 - suffix] == now[now.size() - 1 - suffix]) ++suffix;
  // From "abcd" to "abXd" the prefix is 2 and the suffix 1, so "c" is removed and "X" inserted at
  // 2.
  QString removed = old.mid(prefix, old.size() - prefix - suffix);
  QString inserted = now.mid(prefix, now.size() - prefix - suffix);
  int at = static_cast<int>(prefix);
  // A new version can hold the same text; then there is nothing to tell.
  if (removed.isEmpty() && inserted.isEmpty()) return;
  if (removed.isEmpty()) {
    QAccessibleTextInsertEvent event(widget, at, inserted);
    QAccessible::updateAccessibility(&event);
  } else if (inserted.isEmpty()) {
    QAccessibleTextRemoveEvent event(widget, at, removed);
    QAccessible::updateAccessibility(&event);
  } else {
    QAccessibleTextUpdateEvent event(widget, at, removed, inserted);
    QAccessible::updateAccessibility(&event);
  }
}

// The text as readers know it, brought up to date (and the change told) when the
// document changed since; built only once a reader asks for it.
const QString& CurrentText(HWND window, const AccessibleTextAnswers& answers, bool build) {
  TextSeen& seen = Seen()[window];
  uint64_t version = answers.version(window);
  if (!seen.read) {
    // Announce passes false, so a document no reader has asked for is not converted on each
    // change.
    if (!build) return seen.text;
    // The first reading sends no event, since the reader has no earlier text that could have
    // changed.
    seen.text = DocumentText(window, answers);
    seen.version = version;
    seen.read = true;
  } else if (seen.version != version) {
    QString now = DocumentText(window, answers);
    // Set before the event goes out: a question asked while it is handled finds equal versions and
    // does not announce the same change again.
    seen.version = version;
    if (QWidget* widget = ClientWidgetOf(window)) AnnounceTextChange(widget, seen.text, now);
    seen.text = now;
  }
  return seen.text;
}

// Keeps neither text nor selection of its own. Offsets pass between Qt and the core unconverted,
// which holds only because DocumentText yields one unit for each of the core's characters.
class ViewAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  ViewAccessible(QWidget* widget, HWND window, const AccessibleTextAnswers* answers)
      : QAccessibleWidget(widget, QAccessible::EditableText), window_(window), answers_(answers) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    // The cast matters because the result is a void pointer: the text interface is the second base
    // and lies at another address than the object's start.
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return NameOf(window_);
    if (t == QAccessible::Value) return Text();
    return QAccessibleWidget::text(t);
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.editable = true;
    s.multiLine = true;
    s.selectableText = true;
    s.focusable = true;
    return s;
  }

  // There is one selection at most, with index 0; another index gives 0 and 0. The ends are put in
  // order, so anchor 9 and caret 4 give 4 to 9.
  void selection(int index, int* start, int* end) const override {
    *start = *end = 0;
    int anchor = 0, caret = 0;
    answers_->selection(window_, &anchor, &caret);
    if (index != 0 || anchor == caret) return;
    *start = std::min(anchor, caret);
    *end = std::max(anchor, caret);
  }
  int selectionCount() const override {
    int anchor = 0, caret = 0;
    answers_->selection(window_, &anchor, &caret);
    return anchor == caret ? 0 : 1;
  }
  // The core has a single selection, so adding one replaces it.
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  void removeSelection(int) override {
    int caret = cursorPosition();
    Select(caret, caret);
  }
  void setSelection(int, int start, int end) override { Select(start, end); }
  int cursorPosition() const override {
    int anchor = 0, caret = 0;
    answers_->selection(window_, &anchor, &caret);
    return caret;
  }
  void setCursorPosition(int position) override { Select(position, position); }
  QString text(int start, int end) const override {
    QString all = Text();
    // The start is limited first because it is the lower bound for the end, and std::clamp needs
    // its bounds in order. With 10 characters, 4 to -1 gives 4 to 10, and 4 to 2 gives an empty
    // text.
    start = std::clamp(start, 0, static_cast<int>(all.size()));
    end = std::clamp(end < 0 ? static_cast<int>(all.size()) : end, start, static_cast<int>(all.size()));
    return all.mid(start, end - start);
  }
  int characterCount() const override { return static_cast<int>(Text().size()); }
  QRect characterRect(int offset) const override { return ToGlobal(widget(), answers_->characterCell(window_, offset)); }
  int offsetAtPoint(const QPoint& point) const override {
    QPoint client = widget()->mapFromGlobal(point);
    return answers_->offsetAt(window_, POINT{client.x(), client.y()});
  }
  // Works by moving the caret to the start, which also drops a selection; the end is not used.
  void scrollToSubstring(int start, int) override { Select(start, start); }
  QString attributes(int offset, int* start, int* end) const override {
    *start = *end = offset;
    return QString();
  }

 private:
  const QString& Text() const { return CurrentText(window_, *answers_, true); }
  void Select(int anchor, int caret) {
    // The core takes it when it is ready for input, as it takes the keyboard's.
    HWND window = window_;
    // Local copies, so that the delivered function holds no pointer to this object, which may be
    // gone by the time it runs.
    const AccessibleTextAnswers* answers = answers_;
    Deliver([=] { answers->select(window, anchor, caret); });
    WakeWait();
  }

  HWND window_;
  const AccessibleTextAnswers* answers_;
};

// ---- The bars ---------------------------------------------------------------------

class BarAccessible;

// Knows its part only by index and asks the core again for each answer, so a changed name or state
// shows at once. It does not own the bar; the bar deletes its parts when it goes.
class PartAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  PartAccessible(BarAccessible* bar, int index) : bar_(bar), index_(index) {}
  bool isValid() const override;
  QObject* object() const override { return nullptr; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override;
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QString text(QAccessible::Text t) const override {
    return t == QAccessible::Name ? FromCp932(Part().name) : QString();
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override;
  QAccessible::Role role() const override { return Part().button ? QAccessible::Button : QAccessible::StaticText; }
  QAccessible::State state() const override {
    QAccessible::State s;
    AccessiblePart part = Part();
    s.disabled = !part.enabled;
    s.checked = part.checked;
    s.readOnly = !part.button;
    return s;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    // Only a button offers the press action; a plain part has no action interface.
    if (type == QAccessible::ActionInterface && Part().button) return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
  }
  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& name) override;
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  AccessiblePart Part() const;
  BarAccessible* bar_;
  int index_;
};

class BarAccessible : public QAccessibleWidget {
 public:
  BarAccessible(QWidget* widget, HWND window, AccessibleBar kind)
      : QAccessibleWidget(widget, kind == AccessibleBar::kToolBar ? QAccessible::ToolBar : QAccessible::StatusBar),
        window_(window) {}
  ~BarAccessible() override {
    // Registering a part handed it to Qt's accessibility registry, so it is deleted there by its
    // id.
    for (QAccessible::Id id : ids_) QAccessible::deleteAccessibleInterface(id);
  }
  QString text(QAccessible::Text t) const override {
    return t == QAccessible::Name ? NameOf(window_) : QAccessibleWidget::text(t);
  }
  int childCount() const override { return static_cast<int>(AccessiblePartsOf(window_).size()); }
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= childCount()) return nullptr;
    // Parts are made on demand but in order, so that the position in ids_ equals the part's index:
    // asking for 3 first makes 0 to 3. The list does not shrink; the range check above hides parts
    // the bar no longer has.
    while (static_cast<int>(ids_.size()) <= index) {
      auto* part = new PartAccessible(const_cast<BarAccessible*>(this), static_cast<int>(ids_.size()));
      ids_.push_back(QAccessible::registerAccessibleInterface(part));
    }
    return QAccessible::accessibleInterface(ids_[static_cast<size_t>(index)]);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    for (size_t i = 0; i < ids_.size(); ++i) {
      if (QAccessible::accessibleInterface(ids_[i]) == child) return static_cast<int>(i);
    }
    return -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    for (int i = 0; i < childCount(); ++i) {
      QAccessibleInterface* part = child(i);
      if (part != nullptr && part->rect().contains(x, y)) return part;
    }
    return nullptr;
  }
  HWND bar() const { return window_; }
  QWidget* barWidget() const { return widget(); }

 private:
  HWND window_;
  mutable std::vector<QAccessible::Id> ids_;
};

bool PartAccessible::isValid() const { return bar_ != nullptr && index_ < bar_->childCount(); }
QAccessibleInterface* PartAccessible::parent() const { return bar_; }
AccessiblePart PartAccessible::Part() const {
  std::vector<AccessiblePart> parts = AccessiblePartsOf(bar_->bar());
  // The bar may have fewer parts than when this one was made; then an empty part answers.
  return index_ < static_cast<int>(parts.size()) ? parts[static_cast<size_t>(index_)] : AccessiblePart{};
}
QRect PartAccessible::rect() const { return ToGlobal(bar_->barWidget(), Part().rect); }
void PartAccessible::doAction(const QString& name) {
  if (name != pressAction()) return;
  HWND bar = bar_->bar();
  int index = index_;
  Deliver([=] { PressAccessiblePart(bar, index); });
  WakeWait();
}

QAccessibleInterface* Factory(const QString&, QObject* object) {
  auto* client = dynamic_cast<ClientWidget*>(object);
  if (client == nullptr) return nullptr;
  HWND window = client->window();
  if (const AccessibleTextAnswers* answers = AccessibleTextOf(window)) {
    return new ViewAccessible(client, window, answers);
  }
  AccessibleBar kind = AccessibleBarOf(window);
  if (kind != AccessibleBar::kNone) return new BarAccessible(client, window, kind);
  // Null lets Qt go on to its other factories, so ordinary widgets keep their usual interfaces.
  return nullptr;
}

// Tells the readers what changed in a document window since they last heard.
void Announce(HWND window) {
  auto found = Seen().find(window);
  const AccessibleTextAnswers* answers = AccessibleTextOf(window);
  QWidget* widget = ClientWidgetOf(window);
  if (answers == nullptr || widget == nullptr) {
    // Forgetting the entry makes a later document with the same handle start as unread.
    if (found != Seen().end()) Seen().erase(found);
    return;
  }
  // Before the caret, so that the caret's offset refers to text the reader has already heard of.
  CurrentText(window, *answers, false);
  TextSeen& seen = Seen()[window];
  int anchor = 0, caret = 0;
  answers->selection(window, &anchor, &caret);
  if (anchor != seen.anchor || caret != seen.caret) {
    // The old selection counts too, so that its end is reported: from 3 and 7 to 7 and 7 sends an
    // empty selection. It has to be worked out before the old values are overwritten.
    bool selectionChanged = anchor != caret || seen.anchor != seen.caret;
    seen.anchor = anchor;
    seen.caret = caret;
    if (selectionChanged) {
      QAccessibleTextSelectionEvent event(widget, std::min(anchor, caret), std::max(anchor, caret));
      // The ordered range no longer shows at which end the caret stands.
      event.setCursorPosition(caret);
      QAccessible::updateAccessibility(&event);
    } else {
      QAccessibleTextCursorEvent event(widget, caret);
      QAccessible::updateAccessibility(&event);
    }
  }
}

// Windows waiting to be announced; a list that is not empty also means that the timer is already
// set.
std::vector<HWND>& Pending() {
  static std::vector<HWND> pending;
  return pending;
}

}  // namespace

void InstallAccessibility() { QAccessible::installFactory(Factory); }

void AccessibleWindowChanged(HWND window) {
  if (!QAccessible::isActive() || AccessibleTextOf(window) == nullptr) return;
  // Gathered: one announcement for all the changes of one step of the program.
  if (Pending().empty()) {
    QTimer::singleShot(0, [] {
      // Taken out first, so that a change reported during an announcement starts a new list and
      // timer instead of growing the one being walked.
      std::vector<HWND> windows = std::move(Pending());
      // A moved-from vector is not guaranteed to be empty, and a leftover entry would keep the
      // next timer from being set.
      Pending().clear();
      for (HWND w : windows) Announce(w);
    });
  }
  // Once is enough for a window, as Announce compares its latest state with the last one told.
  if (std::find(Pending().begin(), Pending().end(), window) == Pending().end()) Pending().push_back(window);
}
