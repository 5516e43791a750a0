#include "programmordner.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString &gesetzterOrdner()
{
    static QString ordner;
    return ordner;
}

QString mitSchraegstrich(QString ordner)
{
    if (!ordner.endsWith(u'/'))
        ordner += u'/';
    return ordner;
}

QString ermitteln()
{
    const QString programm = mitSchraegstrich(QCoreApplication::applicationDirPath());
    if (QFileInfo(programm).isWritable())
        return programm;
    // An installed program: the user's data folder takes the place of the program folder.
    // The delivered database is copied there once, never over an existing one.
    const QString benutzer = mitSchraegstrich(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    QDir().mkpath(benutzer + QStringLiteral("DB"));
    const QString geliefert = programm + QStringLiteral("DB/Skarbel.mdb");
    const QString ziel = benutzer + QStringLiteral("DB/Skarbel.mdb");
    if (!QFileInfo::exists(ziel) && QFileInfo::exists(geliefert))
        QFile::copy(geliefert, ziel);
    return benutzer;
}

} // namespace

namespace Programmordner {

QString pfad()
{
    QString &ordner = gesetzterOrdner();
    if (ordner.isEmpty())
        ordner = ermitteln();
    return ordner;
}

void setzen(const QString &ordner)
{
    gesetzterOrdner() = ordner.isEmpty() ? QString() : mitSchraegstrich(ordner);
}

} // namespace Programmordner
