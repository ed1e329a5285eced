// Text at the edge of the desktop backend: CP932 bytes to Qt strings and back,
// fonts from LOGFONTA descriptions and the column grid they are drawn on.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <string>
#include <string_view>

#include "platform/win32_gdi.h"
#include "platform/win32_types.h"

// CP932 to a Qt string for labels and captions; bytes that are not CP932 become U+FFFD.
QString FromCp932(std::string_view cp932);
// A Qt string to CP932; characters without a CP932 code become '?' and are counted.
std::string ToCp932(const QString& text, size_t* replaced = nullptr);

QColor ColourOf(COLORREF colour);
COLORREF ColourRefOf(const QColor& colour);

// A font as the backend draws it. Grid fonts put every single-byte character in one
// column (cellWidth pixels) and every double-byte character in doubleAdvance pixels,
// which together with the view's extra spacing makes exactly two columns.
struct DeskFont {
  QFont font;
  bool grid = false;
  int cellWidth = 1;
  int doubleAdvance = 2;
  int ascent = 1;
  TEXTMETRICA metrics{};
};

// Cached by the whole LOGFONTA; the reference stays valid for the program's life.
const DeskFont& FontFor(const LOGFONTA& font);
// The face the stock fixed font maps to, and the one for dialogs.
inline constexpr const char* kFixedFace = "IPAGothic";
inline constexpr const char* kGuiFace = "IPAPGothic";
LOGFONTA FixedFontDescription();
LOGFONTA GuiFontDescription();
// A LOGFONTA for a font chosen in a dialog (the pixel height from the point size).
LOGFONTA DescriptionOf(const QFont& font, bool shiftJis);
// The extra spacing the view puts after double-byte characters of a font with these
// metrics; the grid's double advance takes it back.
int DoubleByteExtra(const TEXTMETRICA& metrics);

// One character of a CP932 run: where it starts, how many bytes, and its text
// (empty when the bytes are not a printable CP932 character).
struct Cp932Char {
  int offset;
  int length;
  const QString* text;  // null: draw a replacement mark
};
// Splits at character boundaries the way the document counts characters: a lead byte
// takes the next byte with it.
template <typename Visit>
void ForEachCp932Char(const char* bytes, int length, Visit visit);
const QString* DecodeCp932Char(unsigned char lead, unsigned char trail, int length);

template <typename Visit>
void ForEachCp932Char(const char* bytes, int length, Visit visit) {
  int i = 0;
  while (i < length) {
    unsigned char lead = static_cast<unsigned char>(bytes[i]);
    bool pair = ((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC)) && i + 1 < length &&
                bytes[i + 1] != '\0';
    int n = pair ? 2 : 1;
    unsigned char trail = pair ? static_cast<unsigned char>(bytes[i + 1]) : 0;
    visit(Cp932Char{i, n, DecodeCp932Char(lead, trail, n)});
    i += n;
  }
}
