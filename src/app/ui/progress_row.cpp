/*
 * Shows a running calculation as a row: an elapsed-time label, a stop button and a progress bar,
 * hidden until runStarted. Two timers poll the RunController: one each second for the elapsed
 * time, and one every 100 ms for progress and the best sheet count. runEnded stops both, fills the
 * bar, hides the row and returns the last elapsed text shown.
 */
#include "app/ui/progress_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <chrono>

#include "base/text_table.h"
#include "app/ui/run_controller.h"
#include "engine/run_control.h"

namespace {
constexpr int kGaugeInterval = 100;  // ms; the worker only counts, the row reads the count
}

ProgressRow::ProgressRow(RunController& run, QWidget* parent)
    : QWidget(parent),
      run_(run),
      elapsed_(new QLabel(this)),
      stop_(new QPushButton(this)),
      gauge_(new QProgressBar(this)),
      timer2_(new QTimer(this)),
      gaugeTimer_(new QTimer(this)) {
  setObjectName(QStringLiteral("bsSkinPanelR"));
  elapsed_->setObjectName(QStringLiteral("LInd"));
  elapsed_->setMinimumWidth(70);
  stop_->setObjectName(QStringLiteral("bsSkinButton3"));
  gauge_->setObjectName(QStringLiteral("bsPB"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(4, 0, 4, 0);
  row->addWidget(elapsed_);
  row->addWidget(stop_);
  row->addWidget(gauge_, 1);
  timer2_->setInterval(1000);
  gaugeTimer_->setInterval(kGaugeInterval);
  connect(timer2_, &QTimer::timeout, this, [this] { tick(); });
  connect(gaugeTimer_, &QTimer::timeout, this, [this] { updateGauge(); });
  // Stop only asks the controller. The row stays visible until runEnded is called.
  connect(stop_, &QPushButton::clicked, this, [this] { run_.stop(); });
  hide();
}

void ProgressRow::applyLanguage(tesselo::Language language) {
  language_ = language;
  stop_->setText(QString::fromStdString(tesselo::text(tesselo::TextId::StopCalculation, language)));
}

void ProgressRow::runStarted() {
  elapsed_->clear();
  // The lower bound of 1 keeps the range non-empty; a 0..0 range would turn the bar into a busy
  // indicator.
  gauge_->setRange(0, std::max(1, run_.progressMaximum()));
  gauge_->setValue(0);
  // Clears the best-sheets text a previous run left in the bar.
  gauge_->resetFormat();
  timer2_->start();
  gaugeTimer_->start();
  show();
}

void ProgressRow::tick() {
  const auto elapsed = std::chrono::milliseconds(run_.elapsedMilliseconds());  // the run's own clock
  elapsed_->setText(QString::fromStdString(tesselo::formatElapsed(elapsed)));
  // repaint paints at once instead of waiting for a queued update.
  elapsed_->repaint();
}

void ProgressRow::updateGauge() {
  // Clamped because QProgressBar ignores values outside its range, which would freeze the bar
  // short of full.
  gauge_->setValue(std::min(run_.progress(), gauge_->maximum()));
  // The optimal level searches until its time is up: the fewest sheets so far says more than the count.
  const int sheets = run_.bestSheets();
  // A negative count means no result yet, so the percentage format stays.
  if (sheets >= 0)
    gauge_->setFormat(QString::fromStdString(tesselo::inplace::BestSheetsSoFar.in(language_)) +
                      QStringLiteral(" %1").arg(sheets));
}

QString ProgressRow::runEnded() {
  gauge_->setValue(gauge_->maximum());
  timer2_->stop();
  gaugeTimer_->stop();
  // A run that ends before the first tick has no text yet, so "0:00" is reported.
  const QString shown = elapsed_->text().isEmpty() ? QStringLiteral("0:00") : elapsed_->text();
  hide();
  return shown;
}
