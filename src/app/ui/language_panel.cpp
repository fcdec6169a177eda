/*
 * Builds a raised frame offering English and Russian, each as a painted flag above a button; it
 * stays hidden until open centres it over a window. Choosing hides the panel, stores the language
 * through chooseLanguageAtFirstStart with the session's tables and settings, keeps that call's
 * result in markerWritten_, then emits languageChosen.
 */
#include "app/ui/language_panel.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "app/app_session.h"
#include "base/text_table.h"
#include "project/first_start.h"

using namespace tesselo;

namespace {
constexpr QSize kFlagSize(96, 64);

QLabel* flagLabel(const QPixmap& picture, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setPixmap(picture);
  label->setAlignment(Qt::AlignCenter);
  return label;
}
}  // namespace

QPixmap LanguagePanel::englishFlag(QSize size) {
  // A plain union flag: blue field, white and red diagonals, white and red cross.
  QPixmap picture(size);
  picture.fill(QColor(1, 33, 105));
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal w = size.width();
  const qreal h = size.height();
  // Widths count in thirtieths of the height; at the 64-pixel flag height a unit is about 2.13 px,
  // so the white cross band is about 21 px wide.
  const qreal unit = h / 30.0;
  auto line = [&p](const QColor& colour, qreal width, QPointF a, QPointF b) {
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(a, b);
  };
  // White bands are drawn first and the narrower red lines over their middles, leaving a white
  // edge on each side of every red line.
  line(Qt::white, 6 * unit, {0, 0}, {w, h});
  line(Qt::white, 6 * unit, {0, h}, {w, 0});
  line(QColor(200, 16, 46), 2 * unit, {0, 0}, {w, h});
  line(QColor(200, 16, 46), 2 * unit, {0, h}, {w, 0});
  line(Qt::white, 10 * unit, {w / 2, 0}, {w / 2, h});
  line(Qt::white, 10 * unit, {0, h / 2}, {w, h / 2});
  line(QColor(200, 16, 46), 6 * unit, {w / 2, 0}, {w / 2, h});
  line(QColor(200, 16, 46), 6 * unit, {0, h / 2}, {w, h / 2});
  p.setPen(QPen(Qt::darkGray, 1));
  p.setBrush(Qt::NoBrush);
  // A half-pixel offset keeps the one-pixel border inside the picture.
  p.drawRect(QRectF(0.5, 0.5, w - 1, h - 1));
  return picture;
}

QPixmap LanguagePanel::russianFlag(QSize size) {
  // Three horizontal stripes: white, blue, red.
  QPixmap picture(size);
  QPainter p(&picture);
  const int w = size.width();
  const int h = size.height();
  // Integer thirds: the middle stripe takes the remainder, e.g. a height of 64 gives 21, 22 and 21
  // rows.
  const int third = h / 3;
  p.fillRect(0, 0, w, third, Qt::white);
  p.fillRect(0, third, w, h - 2 * third, QColor(0, 57, 166));
  p.fillRect(0, h - third, w, third, QColor(213, 43, 30));
  p.setPen(QPen(Qt::darkGray, 1));
  p.drawRect(0, 0, w - 1, h - 1);
  return picture;
}

LanguagePanel::LanguagePanel(AppSession& session, QWidget* parent) : QFrame(parent), session_(session) {
  setObjectName("languagePanel");
  setFrameShape(QFrame::Panel);
  setFrameShadow(QFrame::Raised);
  setLineWidth(2);
  setAutoFillBackground(true);

  // Each button is in its own language whatever language is in force.
  english_ = new QPushButton(QString::fromUtf8(inplace::SelectEnglish), this);
  english_->setObjectName("selectEnglish");
  russian_ = new QPushButton(QString::fromUtf8(inplace::SelectRussian), this);
  russian_->setObjectName("selectRussian");

  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(24, 24, 24, 24);
  layout->setHorizontalSpacing(32);
  layout->addWidget(flagLabel(englishFlag(kFlagSize), this), 0, 0);
  layout->addWidget(flagLabel(russianFlag(kFlagSize), this), 0, 1);
  layout->addWidget(english_, 1, 0);
  layout->addWidget(russian_, 1, 1);

  connect(english_, &QPushButton::clicked, this, [this] { choose(Language::English); });
  connect(russian_, &QPushButton::clicked, this, [this] { choose(Language::Russian); });
  adjustSize();
  hide();
}

void LanguagePanel::open(QWidget* window) {
  // adjustSize first, so the width() and height() used for centring are current.
  adjustSize();
  if (window && parentWidget()) {
    // Maps the window's top-left into the parent's coordinates unless the window is the parent
    // itself; centring then moves by half the size difference, e.g. an 800-wide window and a
    // 300-wide panel place the panel 250 px in.
    const QPoint origin =
        window == parentWidget() ? QPoint(0, 0) : parentWidget()->mapFromGlobal(window->mapToGlobal(QPoint(0, 0)));
    move(origin.x() + (window->width() - width()) / 2, origin.y() + (window->height() - height()) / 2);
  }
  show();
  raise();
  // Keyboard focus starts on the English button.
  english_->setFocus();
}

void LanguagePanel::choose(Language language) {
  // Hidden first, so the panel is already gone when slots connected to languageChosen run.
  hide();
  markerWritten_ = chooseLanguageAtFirstStart(session_.tables, *session_.settings, language);
  emit languageChosen(language);
}
