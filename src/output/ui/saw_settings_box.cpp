/*
 * Shows two check boxes tied to the session's genG09 and genM02 options. The constructor builds
 * the layout, sets the texts in the session's language and loads the switches. Each show that the
 * program asks for reloads them, and "Ok" writes both back before closing with accept().
 */
#include "output/ui/saw_settings_box.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "app/app_session.h"
#include "base/text_table.h"

namespace {

// Converts a two-language text into a QString for the given language.
QString in(const tesselo::BiText& text, tesselo::Language language) {
  return QString::fromStdString(text.in(language));
}

}  // namespace

SawSettingsBox::SawSettingsBox(tesselo::AppSession& session, QWidget* parent) : QDialog(parent), session_(session) {
  setObjectName("SawSettingsBox");

  g09_ = new QCheckBox(this);
  g09_->setObjectName("cbG09");
  m02_ = new QCheckBox(this);
  m02_->setObjectName("cbM02");

  ok_ = new QPushButton(QStringLiteral("Ok"), this);
  ok_->setObjectName("bsSkinButton6");
  ok_->setDefault(true);
  // Only this button stores the switches. Closing the box any other way leaves the options as they
  // were.
  connect(ok_, &QPushButton::clicked, this, &SawSettingsBox::storeAndHide);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok_);
  buttons->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(g09_);
  layout->addWidget(m02_);
  layout->addLayout(buttons);

  applyLanguage(session_.tables.language);
  // Loads after the widgets exist. The showEvent reload covers any later changes to the options.
  loadFromOptions();
}

void SawSettingsBox::applyLanguage(tesselo::Language language) {
  setWindowTitle(in(tesselo::inplace::Settings, language));
  g09_->setText(in(tesselo::inplace::GenerateG09, language));
  m02_->setText(in(tesselo::inplace::GenerateM02, language));
}

void SawSettingsBox::loadFromOptions() {
  g09_->setChecked(session_.options.genG09);
  m02_->setChecked(session_.options.genM02);
}

void SawSettingsBox::showEvent(QShowEvent* event) {
  // The options may have changed since the box was last open (a restored
  // options file, the settings page): it always opens on what is in force.
  if (!event->spontaneous()) loadFromOptions();
  QDialog::showEvent(event);
}

void SawSettingsBox::storeAndHide() {
  session_.options.genG09 = g09_->isChecked();
  session_.options.genM02 = m02_->isChecked();
  // accept() hides the box and ends a running exec() with Accepted.
  accept();
}
