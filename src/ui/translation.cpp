#include "ui/translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QList>
#include <QPointer>
#include <QTranslator>

namespace zelt {
namespace {

// The translators the last call installed; the application owns them.
QList<QPointer<QTranslator>>& Installed() {
  static QList<QPointer<QTranslator>> installed;
  return installed;
}

void RemoveInstalled() {
  for (const QPointer<QTranslator>& translator : Installed()) {
    if (!translator) continue;
    QCoreApplication::removeTranslator(translator);
    delete translator;
  }
  Installed().clear();
}

// The translation `name`_<language>.qm for `locale` from `dir`, installed;
// null when there is none.
QTranslator* Install(const QLocale& locale, const QString& name, const QString& dir) {
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (!translator->load(locale, name, QStringLiteral("_"), dir)) {
    delete translator;
    return nullptr;
  }
  QCoreApplication::installTranslator(translator);
  Installed() << translator;
  return translator;
}

}  // namespace

bool InstallTranslation(const QLocale& locale) {
  RemoveInstalled();
  // The translations are resources of the program (":/i18n/zelt_el.qm").
  const QString own = QStringLiteral(":/i18n");
  const QTranslator* translation = Install(locale, QStringLiteral("zelt"), own);
  if (translation && QLocale(translation->language()).language() != QLocale::English) {
    Install(locale, QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    return true;
  }
  // The English texts: zelt_en.qm holds only their plural forms.
  if (!translation) Install(QLocale(QLocale::English), QStringLiteral("zelt"), own);
  return false;
}

}  // namespace zelt
