/*
 * Shows a message with one Ok button, switching to a scrolling dialog when the wrapped text would
 * stand taller than half the available screen height. showMessage measures the text with the
 * message box's own font at a fixed wrapping width. Only when it is too tall does
 * showScrollingMessage build a dialog with the same standard icon, a read-only wrapping text area
 * and an Ok button, sized to half the screen.
 */
#include "app/ui/message_box.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Pixel width used both to measure the wrapped text and to size the scrolling dialog.
constexpr int kTextWidth = 560;

// NoIcon and Information, like any other value, fall to the information picture.
QStyle::StandardPixmap pixmapOf(QMessageBox::Icon icon) {
  switch (icon) {
    case QMessageBox::Critical:
      return QStyle::SP_MessageBoxCritical;
    case QMessageBox::Warning:
      return QStyle::SP_MessageBoxWarning;
    case QMessageBox::Question:
      return QStyle::SP_MessageBoxQuestion;
    default:
      return QStyle::SP_MessageBoxInformation;
  }
}

// With no parent the primary screen is used; if no screen is available, an 800 by 600 area is
// assumed.
QRect availableArea(QWidget* parent) {
  QScreen* screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 800, 600);
}

// A message box taller than half the screen would push its button off it.
bool tooTall(const QString& text, const QFontMetrics& metrics, const QRect& area) {
  // A zero-height rectangle lets boundingRect grow to the wrapped height. With an area 1000 pixels
  // high, any text taller than 500 pixels is too tall.
  const QRect box = metrics.boundingRect(QRect(0, 0, kTextWidth, 0), Qt::TextWordWrap, text);
  return box.height() > area.height() / 2;
}

void showScrollingMessage(QWidget* parent, QMessageBox::Icon icon, const QString& text, const QRect& area) {
  QDialog box(parent);
  box.setObjectName(QStringLiteral("longMessage"));
  box.setWindowTitle(QStringLiteral("Tesselo 3"));
  auto* picture = new QLabel(&box);
  const int side = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
  picture->setPixmap(box.style()->standardIcon(pixmapOf(icon), nullptr, &box).pixmap(side, side));
  picture->setAlignment(Qt::AlignTop);
  auto* lines = new QPlainTextEdit(text, &box);
  lines->setObjectName(QStringLiteral("messageText"));
  lines->setReadOnly(true);
  lines->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);

  auto* row = new QHBoxLayout;
  row->addWidget(picture);
  row->addWidget(lines, 1);
  auto* layout = new QVBoxLayout(&box);
  layout->addLayout(row, 1);
  layout->addWidget(buttons);
  // Half the screen high: the button lies below the lines, always on the screen.
  box.resize(std::min(kTextWidth + side + 60, area.width()), area.height() / 2);
  // Focus on Ok lets Enter close the dialog instead of landing in the text area.
  buttons->button(QDialogButtonBox::Ok)->setFocus();
  box.exec();
}

}  // namespace

void showMessage(QWidget* parent, QMessageBox::Icon icon, const QString& text) {
  const QRect area = availableArea(parent);
  // The box is built before measuring so that the font metrics are those it would display with; it
  // is discarded if the text is too tall.
  QMessageBox box(icon, QStringLiteral("Tesselo 3"), text, QMessageBox::Ok, parent);
  if (!tooTall(text, box.fontMetrics(), area)) {
    box.exec();
    return;
  }
  showScrollingMessage(parent, icon, text, area);
}
