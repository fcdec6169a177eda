#pragma once
// A panel with a caption bar that rolls it up to the bar and out again.

#include <QWidget>

class QToolButton;
class QVBoxLayout;

class RollPanel : public QWidget {
  Q_OBJECT

 public:
  explicit RollPanel(QWidget* parent = nullptr);

  void setCaption(const QString& caption);
  QString caption() const;
  void setContent(QWidget* content);
  QWidget* content() const { return content_; }
  bool rolledUp() const { return rolledUp_; }
  void setRolledUp(bool rolled);
  QToolButton* captionButton() const { return caption_; }

 signals:
  void rolled(bool rolledUp);

 private:
  QToolButton* caption_;
  QVBoxLayout* layout_;
  QWidget* content_ = nullptr;
  bool rolledUp_ = false;
};
