// The font chooser: fixed-pitch faces only when asked, Japanese ones included (they
// declare two cell widths, so Qt's own monospace filter leaves them out).
#pragma once

#include <QFont>

class QWidget;

// Whether every half-width character of the face takes one and the same width.
bool IsFixedFamily(const QString& family);
// Runs the chooser modally; false when cancelled.
bool ChooseFontModally(QWidget* owner, const QFont& initial, bool fixedOnly, QFont* chosen);
