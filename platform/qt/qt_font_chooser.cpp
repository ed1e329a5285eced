/*
 * Builds a modal dialog with a list of font families, a pixel size, bold and italic boxes and a
 * sample line, and hands back the font picked. The list is filtered by measuring glyphs when
 * fixed-pitch faces are asked for. One lambda makes the font from the widgets both for the sample
 * and for the result, so the caller gets what the sample showed.
 */
#include "platform/qt/qt_font_chooser.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

bool IsFixedFamily(const QString& family) {
  if (QFontDatabase::isFixedPitch(family)) return true;
  QFont probe(family);
  probe.setPixelSize(16);
  QFontMetrics metrics(probe);
  int width = metrics.horizontalAdvance(QLatin1Char('0'));
  // Narrow and wide characters are compared with the digit zero: if 0 takes 8 pixels and i takes
  // 4, the face is out. Full-width characters are not measured, so a face with 8 and 16 pixel
  // cells passes.
  for (QChar c : QStringLiteral("iMW.m_")) {
    if (metrics.horizontalAdvance(c) != width) return false;
  }
  return true;
}

// Everything is a child of the dialog on the stack and goes with it on return. chosen is written
// only on acceptance with a face selected.
bool ChooseFontModally(QWidget* owner, const QFont& initial, bool fixedOnly, QFont* chosen) {
  QDialog dialog(owner);
  dialog.setWindowTitle(QString::fromUtf8("フォント"));
  auto* layout = new QGridLayout(&dialog);
  auto* faces = new QListWidget(&dialog);
  for (const QString& family : QFontDatabase::families()) {
    if (QFontDatabase::isPrivateFamily(family)) continue;
    if (!fixedOnly || IsFixedFamily(family)) faces->addItem(family);
  }
  auto* size = new QSpinBox(&dialog);
  size->setRange(6, 72);
  size->setSuffix(QStringLiteral(" px"));
  // pixelSize() is -1 for a font sized in points, so 16 stands in. The range set above clamps the
  // rest: 100 becomes 72.
  size->setValue(initial.pixelSize() > 0 ? initial.pixelSize() : 16);
  auto* bold = new QCheckBox(QString::fromUtf8("太字(&B)"), &dialog);
  bold->setChecked(initial.bold());
  auto* italic = new QCheckBox(QString::fromUtf8("斜体(&I)"), &dialog);
  italic->setChecked(initial.italic());
  auto* sample = new QLabel(QString::fromUtf8("AaBbYyZz 0123 あいうアイウ亜愛"), &dialog);
  sample->setMinimumHeight(48);
  sample->setFrameShape(QFrame::StyledPanel);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromUtf8("キャンセル"));
  // Each label names its field: its mnemonic shows underlined and moves there.
  auto* facesLabel = new QLabel(QString::fromUtf8("フォント名(&F):"), &dialog);
  facesLabel->setBuddy(faces);
  auto* sizeLabel = new QLabel(QString::fromUtf8("サイズ(&S):"), &dialog);
  sizeLabel->setBuddy(size);
  layout->addWidget(facesLabel, 0, 0);
  layout->addWidget(faces, 1, 0, 3, 1);
  layout->addWidget(sizeLabel, 0, 1);
  layout->addWidget(size, 1, 1);
  layout->addWidget(bold, 2, 1);
  layout->addWidget(italic, 3, 1);
  layout->addWidget(sample, 4, 0, 1, 2);
  layout->addWidget(buttons, 5, 0, 1, 2);

  auto current = [&] {
    QFont font(faces->currentItem() ? faces->currentItem()->text() : initial.family());
    font.setPixelSize(size->value());
    font.setBold(bold->isChecked());
    font.setItalic(italic->isChecked());
    return font;
  };
  auto refresh = [&] { sample->setFont(current()); };
  QObject::connect(faces, &QListWidget::currentRowChanged, &dialog, refresh);
  QObject::connect(size, &QSpinBox::valueChanged, &dialog, refresh);
  QObject::connect(bold, &QCheckBox::toggled, &dialog, refresh);
  QObject::connect(italic, &QCheckBox::toggled, &dialog, refresh);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  QObject::connect(faces, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);

  // The family Qt really resolved the font to is tried first, since the requested name may be an
  // alias that is not listed; then the requested name. Failing both, the first row is taken.
  QList<QListWidgetItem*> found = faces->findItems(QFontInfo(initial).family(), Qt::MatchFixedString);
  if (found.isEmpty()) found = faces->findItems(initial.family(), Qt::MatchFixedString);
  faces->setCurrentItem(found.isEmpty() ? faces->item(0) : found.first());
  // An empty list reports no row change, so the sample is set once by hand.
  refresh();
  if (dialog.exec() != QDialog::Accepted || faces->currentItem() == nullptr) return false;
  *chosen = current();
  return true;
}
