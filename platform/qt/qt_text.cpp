// CP932 conversion at the edge, and the fonts of the column grid.
#include "platform/qt/qt_text.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>
#include <array>
#include <cstring>
#include <map>
#include <memory>

#include "platform/core/cp932_convert.h"

// Converts text between CP932 and Qt strings, and turns LOGFONTA descriptions into measured fonts
// for the column grid. FontFor looks a description up by its bytes; on a miss, Build picks a face,
// sizes the font and fills the metrics, from which DoubleByteExtra yields the double-byte advance.
// Decoded characters and built fonts stay in function-local statics that are not emptied, so the
// pointers and references handed out remain valid. DescriptionOf goes the other way, from a Qt
// font back to a description FontFor takes.
QString FromCp932(std::string_view cp932) {
  return QString::fromStdString(Cp932ToUtf8Lossy(cp932));
}

std::string ToCp932(const QString& text, size_t* replaced) {
  size_t count = 0;
  std::string out = Utf8ToCp932Lossy(text.toStdString(), &count);
  if (replaced) *replaced = count;
  return out;
}

QColor ColourOf(COLORREF colour) { return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour)); }

COLORREF ColourRefOf(const QColor& colour) { return RGB(colour.red(), colour.green(), colour.blue()); }

const QString* DecodeCp932Char(unsigned char lead, unsigned char trail, int length) {
  // Every code is decoded once; the table holds null for what cannot be shown.
  static std::array<std::unique_ptr<QString>, 65536> decoded;
  static std::array<bool, 65536> known{};
  // Single bytes index 0x00-0xFF; pairs start at 0x8100, so the two never meet.
  unsigned index = length == 2 ? (static_cast<unsigned>(lead) << 8 | trail) : lead;
  // A null entry could mean "not tried" or "not printable", so a separate flag keeps failed codes
  // from being converted again.
  if (!known[index]) {
    known[index] = true;
    char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    std::string utf8;
    // Control bytes would convert, but they have no glyph; leaving them null makes the caller draw
    // its mark.
    bool control = length == 1 && (lead < 0x20 || lead == 0x7F);
    if (!control && Cp932ToUtf8(std::string_view(bytes, length), &utf8)) {
      decoded[index] = std::make_unique<QString>(QString::fromStdString(utf8));
    }
  }
  return decoded[index].get();
}

// With Build's grid metrics (maximum width two cells, no overhang) a negative first result falls
// back to 0. Cell 8 and height 17 give 16 - 17 = -1, then 16 - 16 = 0; height 15 gives 1.
int DoubleByteExtra(const TEXTMETRICA& tm) {
  if (tm.tmCharSet != SHIFTJIS_CHARSET) return 0;
  if (tm.tmWeight == FW_BOLD && tm.tmOverhang == 0) return 2 * tm.tmAveCharWidth - tm.tmMaxCharWidth;
  int extra = 2 * tm.tmAveCharWidth - tm.tmHeight - tm.tmOverhang;
  if (extra < 0) extra = 2 * tm.tmAveCharWidth - tm.tmMaxCharWidth;
  return extra;
}

namespace {

// Clearing the whole field first guarantees the terminator and a zero tail, which matters because
// FontFor compares every byte.
void SetFace(LOGFONTA* font, const char* face) {
  std::memset(font->lfFaceName, 0, sizeof font->lfFaceName);
  std::strncpy(font->lfFaceName, face, sizeof font->lfFaceName - 1);
}

// Faces the program's resources and old settings name that this desktop lacks.
QString DesktopFace(const std::string& face, bool fixed) {
  static const std::map<std::string, const char*> known = {
      {"", nullptr},
      {"\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e", kFixedFace},          // MS Gothic, full width
      {"\x82\x6c\x82\x72 \x96\xbe\x92\xa9", kFixedFace},                          // MS Mincho
      {"\x82\x6c\x82\x72 \x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e", kGuiFace},    // MS PGothic
      {"MS Gothic", kFixedFace},
      {"MS PGothic", kGuiFace},
      {"MS Shell Dlg", kGuiFace},
      {"MS Shell Dlg 2", kGuiFace},
      {"MS Sans Serif", kGuiFace},
      {"System", kGuiFace},
      {"Fixedsys", kFixedFace},
      {"Terminal", kFixedFace},
      {"Courier", kFixedFace},
  };
  auto found = known.find(face);
  // A null entry leaves the choice to the requested pitch; a face not in the table passes through
  // under its own name.
  if (found != known.end()) {
    return QString::fromLatin1(found->second ? found->second : (fixed ? kFixedFace : kGuiFace));
  }
  return FromCp932(face);
}

int ScreenDpi() {
  QScreen* screen = QGuiApplication::primaryScreen();
  int dpi = screen ? qRound(screen->logicalDotsPerInch()) : 96;
  return dpi > 0 ? dpi : 96;
}

DeskFont Build(const LOGFONTA& description) {
  DeskFont made;
  // The field may be filled to its last byte without a terminator, so the length is bounded.
  std::string face(description.lfFaceName, strnlen(description.lfFaceName, LF_FACESIZE));
  // The low two bits hold the pitch and the high four the family; either one is enough to ask for
  // a fixed font.
  bool askedFixed = (description.lfPitchAndFamily & 3) == FIXED_PITCH ||
                    (description.lfPitchAndFamily & 0xF0) == FF_MODERN;
  QString family = DesktopFace(face, askedFixed);
  QFont font(family);
  font.setFamilies({family, QString::fromLatin1(askedFixed ? kFixedFace : kGuiFace)});
  if (askedFixed) font.setStyleHint(QFont::TypeWriter);
  font.setWeight(static_cast<QFont::Weight>(
      description.lfWeight <= 0 ? 400 : std::clamp(static_cast<int>(description.lfWeight), 100, 900)));
  font.setItalic(description.lfItalic != 0);
  font.setUnderline(description.lfUnderline != 0);
  font.setStrikeOut(description.lfStrikeOut != 0);
  // Kerning would move neighbouring characters by pair and pull them off their columns.
  font.setKerning(false);
  int height = description.lfHeight;
  int pixels = height < 0 ? -height : (height > 0 ? height : 16);
  font.setPixelSize(std::max(pixels, 1));
  if (height > 0) {
    // A positive height is the cell height: ascent plus descent.
    QFontMetricsF measure(font);
    // The font was first measured at the cell height itself and is now scaled down: 16 wanted and
    // 20 measured give 256 / 20 = 12.8, so 13 pixels.
    if (measure.height() > 0) font.setPixelSize(std::max(1, qRound(height * height / measure.height())));
  }

  QFontMetricsF metrics(font);
  made.font = font;
  made.grid = askedFixed || QFontInfo(font).fixedPitch() || family == QLatin1String(kFixedFace);
  // The sum is rounded once and the descent is what remains, so ascent and descent add up to the
  // height: 14.4 + 2.2 gives 17, 14 and 3.
  int lineHeight = std::max(1, qRound(metrics.ascent() + metrics.descent()));
  made.ascent = std::max(1, qRound(metrics.ascent()));
  TEXTMETRICA& tm = made.metrics;
  tm.tmHeight = lineHeight;
  tm.tmAscent = made.ascent;
  tm.tmDescent = std::max(0, lineHeight - made.ascent);
  tm.tmInternalLeading = std::max(0, lineHeight - font.pixelSize());
  tm.tmExternalLeading = 0;
  if (made.grid) {
    made.cellWidth = std::max(1, qRound(metrics.horizontalAdvance(QLatin1Char('0'))));
    tm.tmAveCharWidth = made.cellWidth;
    // DoubleByteExtra falls back on this being exactly two cells.
    tm.tmMaxCharWidth = 2 * made.cellWidth;
    tm.tmPitchAndFamily = FF_MODERN;  // TMPF_FIXED_PITCH clear: fixed pitch
  } else {
    made.cellWidth = std::max(1, qRound(metrics.averageCharWidth()));
    tm.tmAveCharWidth = made.cellWidth;
    tm.tmMaxCharWidth = std::max(made.cellWidth, qRound(metrics.maxWidth()));
    // Despite its name, a set TMPF_FIXED_PITCH bit means variable pitch in Win32.
    tm.tmPitchAndFamily = FF_SWISS | TMPF_FIXED_PITCH | TMPF_TRUETYPE;
  }
  tm.tmWeight = description.lfWeight <= 0 ? FW_NORMAL : description.lfWeight;
  tm.tmOverhang = 0;
  tm.tmDigitizedAspectX = ScreenDpi();
  tm.tmDigitizedAspectY = ScreenDpi();
  tm.tmFirstChar = 0x20;
  tm.tmLastChar = 0xFC;
  tm.tmDefaultChar = '?';
  tm.tmBreakChar = ' ';
  tm.tmItalic = description.lfItalic;
  tm.tmUnderlined = description.lfUnderline;
  tm.tmStruckOut = description.lfStrikeOut;
  // Left as DEFAULT_CHARSET, the font would get no extra spacing from DoubleByteExtra.
  tm.tmCharSet = description.lfCharSet == DEFAULT_CHARSET ? SHIFTJIS_CHARSET : description.lfCharSet;
  // Must come after the charset, weight, overhang, height and widths are set. Cell 8 and height 15
  // give an extra of 1 and an advance of 15, which the view's spacing brings back to 16.
  made.doubleAdvance = 2 * made.cellWidth - (made.grid ? DoubleByteExtra(tm) : 0);
  return made;
}

}  // namespace

const DeskFont& FontFor(const LOGFONTA& description) {
  static std::map<std::string, std::unique_ptr<DeskFont>> cache;
  // The raw bytes are the key, so descriptions should start zeroed; stray bytes after the face
  // name would make a second entry.
  std::string key(reinterpret_cast<const char*>(&description), sizeof description);
  auto& slot = cache[key];
  if (!slot) slot = std::make_unique<DeskFont>(Build(description));
  return *slot;
}

LOGFONTA FixedFontDescription() {
  LOGFONTA font{};
  font.lfHeight = -16;
  font.lfWeight = FW_NORMAL;
  font.lfCharSet = SHIFTJIS_CHARSET;
  font.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
  SetFace(&font, kFixedFace);
  return font;
}

LOGFONTA GuiFontDescription() {
  LOGFONTA font{};
  font.lfHeight = -12;
  font.lfWeight = FW_NORMAL;
  font.lfCharSet = SHIFTJIS_CHARSET;
  font.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
  SetFace(&font, kGuiFace);
  return font;
}

LOGFONTA DescriptionOf(const QFont& chosen, bool shiftJis) {
  LOGFONTA font{};
  int pixels = chosen.pixelSize();
  // A Qt font sized in points reports no pixel size: 12 points at 96 dpi become 16 pixels.
  if (pixels <= 0) pixels = qRound(chosen.pointSizeF() * ScreenDpi() / 72.0);
  font.lfHeight = -std::max(pixels, 1);
  font.lfWeight = chosen.weight() >= QFont::Bold ? FW_BOLD : static_cast<LONG>(chosen.weight());
  font.lfItalic = chosen.italic() ? 1 : 0;
  font.lfUnderline = chosen.underline() ? 1 : 0;
  font.lfStrikeOut = chosen.strikeOut() ? 1 : 0;
  font.lfCharSet = shiftJis ? SHIFTJIS_CHARSET : DEFAULT_CHARSET;
  // Whatever face was chosen, it is described as fixed pitch, so Build puts it on the grid.
  font.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
  std::string face = ToCp932(chosen.family());
  if (face.size() >= LF_FACESIZE) face.resize(LF_FACESIZE - 1);
  SetFace(&font, face.c_str());
  return font;
}
