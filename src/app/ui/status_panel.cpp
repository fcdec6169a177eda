#include "app/ui/status_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>

StatusPanel::StatusPanel(tesselo::StatusModel& model, QWidget* parent)
    : QWidget(parent), model_(model), icon_(new QLabel(this)), text_(new QLabel(this)) {
  setObjectName("statusPanel");
  setAccessibleName(QString::fromUtf8("Информационная панель"));

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 1, 4, 1);
  layout->setSpacing(6);

  // The icon keeps its place when empty so the text does not jump.
  icon_->setObjectName("statusIcon");
  icon_->setFixedSize(kIconSize, kIconSize);
  layout->addWidget(icon_);

  // Messages can quote file names and table values: never read them as rich
  // text, and do not let a long one widen the main window.
  text_->setObjectName("statusText");
  text_->setTextFormat(Qt::PlainText);
  text_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  layout->addWidget(text_, 1);

  timer_.setInterval(1000);
  connect(&timer_, &QTimer::timeout, this, &StatusPanel::tick);

  model_.setObserver([this] { refresh(); });
  refresh();
}

StatusPanel::~StatusPanel() { model_.setObserver(nullptr); }

QString StatusPanel::text() const { return text_->text(); }

QPixmap StatusPanel::iconFor(tesselo::StatusKind kind) const {
  switch (kind) {
    case tesselo::StatusKind::Error:
      return style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(kIconSize, kIconSize);
    case tesselo::StatusKind::Confirmation:
      return style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(kIconSize, kIconSize);
    case tesselo::StatusKind::None:
      break;
  }
  return {};
}

void StatusPanel::tick() {
  if (!model_.timerActive()) {
    timer_.stop();
    return;
  }
  model_.tick();
  if (!model_.timerActive()) timer_.stop();
}

void StatusPanel::refresh() {
  text_->setText(QString::fromStdString(model_.text()));
  if (model_.kind() != shownKind_) {
    shownKind_ = model_.kind();
    const QPixmap icon = iconFor(shownKind_);
    if (icon.isNull())
      icon_->clear();
    else
      icon_->setPixmap(icon);
  }
  // A new message restarts the count from its own moment; the model notifies
  // only on a new message or on clearing, so restarting here is exact.
  if (model_.timerActive())
    timer_.start();
  else
    timer_.stop();
}
