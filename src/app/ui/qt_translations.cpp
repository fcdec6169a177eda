/*
 * Installs or removes a single application-wide translator for Qt's built-in texts, finding it
 * again on each call by its object name among the application object's direct children.
 */
#include "app/ui/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

void applyQtLanguage(tesselo::Language language) {
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr) return;
  // One translator for the whole program, owned by the application object.
  auto* russian = app->findChild<QTranslator*>(QStringLiteral("qtbaseRussian"), Qt::FindDirectChildrenOnly);
  if (language != tesselo::Language::Russian) {
    if (russian != nullptr) QCoreApplication::removeTranslator(russian);
    return;
  }
  if (russian == nullptr) {
    russian = new QTranslator(app);
    russian->setObjectName(QStringLiteral("qtbaseRussian"));
    // A failed load leaves the empty translator as a child of the application; later Russian calls
    // find it, skip loading, and the isEmpty check keeps it uninstalled.
    if (!russian->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) return;
  }
  if (!russian->isEmpty()) QCoreApplication::installTranslator(russian);
}
