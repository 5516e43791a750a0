/*
 * Installs Qt's German qtbase translation and makes German (Germany) the default locale for
 * formatting.
 */
#include "uebersetzung.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool DeutscheUebersetzungLaden(QCoreApplication &anwendung)
{
    // Parented to the application once installed; deleted straight away when no file loads.
    auto *uebersetzer = new QTranslator(&anwendung);
    if (!uebersetzer->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete uebersetzer;
        return false;
    }
    QCoreApplication::installTranslator(uebersetzer);
    return true;
}

void DeutscheFormateSetzen()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}
