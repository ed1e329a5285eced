// Drawing into the pictures of the windows: text on the column grid, fills, lines
// and scrolls, in the program's client coordinates.
#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QtMath>
#include <algorithm>
#include <map>
#include <vector>

#include "platform/qt/qt_first_paint.h"
#include "platform/qt/qt_peers.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_widgets.h"

namespace {

// The font's own glyphs, for drawing them at positions of our choosing.
const QRawFont& RawFontOf(const DeskFont& font) {
  static std::map<const DeskFont*, QRawFont> raws;
  auto found = raws.find(&font);
  if (found == raws.end()) found = raws.emplace(&font, QRawFont::fromFont(font.font)).first;
  return found->second;
}

// Paints into the window's picture; the client widget shows what was drawn once
// the device context is given back. `reach`, when known, bounds what the drawing
// touches.
template <typename Draw>
void PaintInto(HWND window, const RECT& clip, Draw draw, const QRect* reach = nullptr) {
  Peer* peer = PeerOf(window);
  if (peer == nullptr) return;
  QRect clipRect(clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top);
  clipRect &= QRect(0, 0, peer->clientWidth, peer->clientHeight);
  if (clipRect.isEmpty()) return;
  // A main window's background under its tool bar, view and status bar is never seen:
  // it costs neither a picture nor the time to fill one.
  if (HiddenUnderChildren(window, reach ? clipRect & *reach : clipRect)) return;
  {
    QPainter painter(&EnsurePicture(*peer));
    painter.setClipRect(clipRect);
    draw(painter);
  }
  peer->drawn += clipRect;
}

}  // namespace

void DrawTextOnPicture(HWND window, const TextRunDraw& run) {
  if (FirstPaintWatched() && run.length > 0) NoteTextDrawn(window);
  const DeskFont& font = FontFor(run.font);
  PaintInto(window, run.clip, [&](QPainter& painter) {
    painter.setFont(font.font);
    QColor text = ColourOf(run.textColor);
    if (!font.grid) {
      QString decoded = FromCp932(std::string_view(run.bytes, run.length));
      int width = painter.fontMetrics().horizontalAdvance(decoded) + run.charExtra * decoded.size();
      if (run.bkMode == OPAQUE) {
        painter.fillRect(QRect(run.x, run.y, width, font.metrics.tmHeight), ColourOf(run.bkColor));
      }
      painter.setPen(text);
      if (run.charExtra == 0) {
        painter.drawText(QPoint(run.x, run.y + font.ascent), decoded);
      } else {
        qreal x = run.x;
        for (QChar c : decoded) {
          painter.drawText(QPointF(x, run.y + font.ascent), QString(c));
          x += painter.fontMetrics().horizontalAdvance(c) + run.charExtra;
        }
      }
      return;
    }
    // The grid: each character is drawn in its own cells, so that whatever the
    // glyphs measure, columns stay where the view counts them.
    int x = run.x;
    struct Cell {
      int x, width;
      const QString* text;
    };
    std::vector<Cell> cells;
    ForEachCp932Char(run.bytes, run.length, [&](const Cp932Char& c) {
      int advance = (c.length == 2 ? font.doubleAdvance : font.cellWidth) + run.charExtra;
      int width = c.length == 2 ? font.doubleAdvance + run.charExtra : font.cellWidth;
      cells.push_back(Cell{x, std::max(width, 1), c.text});
      x += advance;
    });
    int height = font.metrics.tmHeight;
    if (run.bkMode == OPAQUE && !cells.empty()) {
      painter.fillRect(QRect(run.x, run.y, x - run.x, height), ColourOf(run.bkColor));
    }
    painter.setPen(text);
    QFontMetricsF metrics(font.font);
    QFont markFont = font.font;
    markFont.setPixelSize(std::max(6, height / 2));
    markFont.setUnderline(false);
    // Glyphs the font has go out in one glyph run at their cells; the others
    // (drawn by a fallback font) one by one.
    QString characters;
    for (const Cell& cell : cells) characters += cell.text ? *cell.text : QString(QChar(' '));
    const QRawFont& raw = RawFontOf(font);
    QList<quint32> glyphs = raw.isValid() ? raw.glyphIndexesForString(characters) : QList<quint32>();
    bool oneEach = glyphs.size() == static_cast<qsizetype>(cells.size());
    QList<QPointF> advances = oneEach ? raw.advancesForGlyphIndexes(glyphs) : QList<QPointF>();
    QList<quint32> runGlyphs;
    QList<QPointF> runPositions;
    for (size_t i = 0; i < cells.size(); ++i) {
      const Cell& cell = cells[i];
      if (cell.text == nullptr) {
        // Bytes that are no CP932 character: a box with a small question mark.
        QRect box(cell.x + 1, run.y + 2, cell.width - 2, height - 4);
        painter.drawRect(box.adjusted(0, 0, -1, -1));
        painter.setFont(markFont);
        painter.drawText(box, Qt::AlignCenter, QStringLiteral("?"));
        painter.setFont(font.font);
        continue;
      }
      if (oneEach && glyphs[i] != 0 && cell.text->size() == 1) {
        qreal advance = advances[i].x();
        qreal offset = advance < cell.width ? (cell.width - advance) / 2 : 0;
        runGlyphs.push_back(glyphs[i]);
        runPositions.push_back(QPointF(cell.x + offset, run.y + font.ascent));
        continue;
      }
      qreal advance = metrics.horizontalAdvance(*cell.text);
      qreal offset = advance < cell.width ? (cell.width - advance) / 2 : 0;
      painter.drawText(QPointF(cell.x + offset, run.y + font.ascent), *cell.text);
    }
    if (!runGlyphs.isEmpty()) {
      QGlyphRun glyphRun;
      glyphRun.setRawFont(raw);
      glyphRun.setGlyphIndexes(runGlyphs);
      glyphRun.setPositions(runPositions);
      glyphRun.setUnderline(font.font.underline());
      glyphRun.setStrikeOut(font.font.strikeOut());
      painter.drawGlyphRun(QPointF(0, 0), glyphRun);
    }
  });
}

void FillOnPicture(HWND window, const RECT& rect, COLORREF colour, const RECT& clip) {
  const QRect area(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
  PaintInto(window, clip, [&](QPainter& painter) { painter.fillRect(area, ColourOf(colour)); }, &area);
}

void LineOnPicture(HWND window, POINT from, POINT to, COLORREF colour, int width, const RECT& clip) {
  PaintInto(window, clip, [&](QPainter& painter) {
    QColor c = ColourOf(colour);
    int w = std::max(width, 1);
    if (from.x == to.x && from.y == to.y) return;
    if (w == 1 && (from.x == to.x || from.y == to.y)) {
      // Straight lines as the pixels they cover, the end point left out.
      int x0 = std::min(from.x, to.x), y0 = std::min(from.y, to.y);
      if (from.x == to.x) {
        int y1 = to.y > from.y ? to.y - 1 : from.y;
        if (to.y < from.y) y0 = to.y + 1;
        painter.fillRect(QRect(from.x, y0, 1, y1 - y0 + 1), c);
      } else {
        int x1 = to.x > from.x ? to.x - 1 : from.x;
        if (to.x < from.x) x0 = to.x + 1;
        painter.fillRect(QRect(x0, from.y, x1 - x0 + 1, 1), c);
      }
      return;
    }
    // Diagonals pixel by pixel (Bresenham), leaving out the end point.
    int x = from.x, y = from.y;
    int dx = std::abs(to.x - from.x), dy = -std::abs(to.y - from.y);
    int sx = from.x < to.x ? 1 : -1, sy = from.y < to.y ? 1 : -1;
    int error = dx + dy;
    while (x != to.x || y != to.y) {
      painter.fillRect(QRect(x - (w - 1) / 2, y - (w - 1) / 2, w, w), c);
      int e2 = 2 * error;
      if (e2 >= dy) {
        error += dy;
        x += sx;
      }
      if (e2 <= dx) {
        error += dx;
        y += sy;
      }
    }
  });
}

namespace {

// Doubles pixel art the way a hand would: a corner takes the colour of the two
// neighbours it touches when they agree and the other two do not, so diagonals stay
// sharp lines instead of steps or blur.
QImage DoubledArt(const QImage& art) {
  int w = art.width(), h = art.height();
  QImage doubled(w * 2, h * 2, QImage::Format_ARGB32);
  auto at = [&](int x, int y) { return art.pixel(std::clamp(x, 0, w - 1), std::clamp(y, 0, h - 1)); };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      QRgb p = at(x, y), up = at(x, y - 1), right = at(x + 1, y), left = at(x - 1, y), down = at(x, y + 1);
      doubled.setPixel(2 * x, 2 * y, left == up && left != down && up != right ? up : p);
      doubled.setPixel(2 * x + 1, 2 * y, up == right && up != left && right != down ? right : p);
      doubled.setPixel(2 * x, 2 * y + 1, down == left && down != right && left != up ? left : p);
      doubled.setPixel(2 * x + 1, 2 * y + 1, right == down && right != up && down != left ? down : p);
    }
  }
  return doubled;
}

}  // namespace

void PixelArtOnPicture(HWND window, const PixelArtDraw& art) {
  Peer* peer = PeerOf(window);
  if (peer == nullptr || art.columns <= 0 || art.rows <= 0) return;
  QRect box(art.box.left, art.box.top, art.box.right - art.box.left, art.box.bottom - art.box.top);
  if (box.isEmpty()) return;
  qreal ratio = std::max<qreal>(1, peer->outer->devicePixelRatioF());
  if (!peer->picture.isNull()) ratio = peer->picture.devicePixelRatio();
  QSize pixels(qRound(box.width() * ratio), qRound(box.height() * ratio));
  QImage image(art.columns, art.rows, QImage::Format_ARGB32);
  for (int r = 0; r < art.rows; ++r) {
    for (int c = 0; c < art.columns; ++c) {
      COLORREF colour = art.pixels[r * art.columns + c];
      image.setPixel(c, r, colour == kClearPixel ? qRgba(0, 0, 0, 0) : ColourOf(colour).rgb());
    }
  }
  // Drawn at the screen's own pixels: doubled while that still fits, then the
  // nearest pixel for what is left (never smoothed, which would blur it).
  while (image.width() * 2 <= pixels.width() && image.height() * 2 <= pixels.height()) image = DoubledArt(image);
  if (image.size() != pixels) image = image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  image.setDevicePixelRatio(ratio);
  PaintInto(window, art.clip, [&](QPainter& painter) { painter.drawImage(QPointF(box.topLeft()), image); });
}

void ScrollOnPicture(HWND window, const RECT& area, int dx, int dy) {
  Peer* peer = PeerOf(window);
  // White moved over white: nothing changes.
  if (peer == nullptr || peer->picture.isNull()) return;
  QRect box(area.left, area.top, area.right - area.left, area.bottom - area.top);
  box &= peer->picture.rect();
  if (box.isEmpty()) return;
  qreal ratio = peer->picture.devicePixelRatio();
  QRect pixels(qFloor(box.x() * ratio), qFloor(box.y() * ratio), qCeil(box.width() * ratio),
               qCeil(box.height() * ratio));
  QImage moved = peer->picture.copy(pixels);
  moved.setDevicePixelRatio(ratio);
  {
    QPainter painter(&peer->picture);
    painter.setClipRect(box);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPointF(box.topLeft() + QPoint(dx, dy)), moved);
  }
  peer->client->update(box);
}

SIZE MeasureText(const LOGFONTA& description, const char* bytes, int length) {
  const DeskFont& font = FontFor(description);
  SIZE size{0, font.metrics.tmHeight};
  if (!font.grid) {
    size.cx = QFontMetrics(font.font).horizontalAdvance(FromCp932(std::string_view(bytes, length)));
    return size;
  }
  ForEachCp932Char(bytes, length, [&](const Cp932Char& c) {
    size.cx += c.length == 2 ? font.doubleAdvance : font.cellWidth;
  });
  return size;
}
