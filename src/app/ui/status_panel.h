#pragma once
// The one-line information panel at the bottom of the main window. It shows
// a StatusModel (icon and text) and drives the model's clearing clock with a
// one-second timer that runs only while the model asks for it.

#include <QTimer>
#include <QWidget>

#include "base/status_model.h"

class QLabel;

class StatusPanel : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kIconSize = 16;

  // The model must outlive the panel; the panel becomes its observer.
  explicit StatusPanel(tesselo::StatusModel& model, QWidget* parent = nullptr);
  ~StatusPanel() override;

  tesselo::StatusModel& model() const { return model_; }

  QString text() const;
  // The kind whose icon the panel shows (None: no icon).
  tesselo::StatusKind iconKind() const { return shownKind_; }
  // Whether the one-second clearing timer is running.
  bool clockRunning() const { return timer_.isActive(); }

  const QLabel* iconLabel() const { return icon_; }
  const QLabel* textLabel() const { return text_; }

  // The icon the panel uses for a kind; null for StatusKind::None.
  QPixmap iconFor(tesselo::StatusKind kind) const;

 public slots:
  // One tick of the clearing timer; does nothing while the model's timer is off.
  void tick();

 private:
  void refresh();

  tesselo::StatusModel& model_;
  QLabel* icon_;
  QLabel* text_;
  QTimer timer_;
  tesselo::StatusKind shownKind_ = tesselo::StatusKind::None;
};
