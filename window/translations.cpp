/*
 * Sets the default locale to Polish before loading Qt's catalogue, so a failed load still leaves
 * the locale changed.
 */
#include "translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace plotnik {

bool InstallPolishTranslations(const QString& directory) {
    const QLocale polish(QLocale::Polish, QLocale::Poland);
    QLocale::setDefault(polish);
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(polish, QStringLiteral("qtbase"), QStringLiteral("_"),
                          directory.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath)
                                              : directory)) {
        // Never installed, so it is freed now instead of staying with the application object that
        // owns it.
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace plotnik
