/*
 * Builds a throwaway program folder for one test. The constructor points Programmordner at a
 * temporary directory and creates DB/Skarbel.mdb with the data tables. The destructor clears
 * Programmordner again. Every path helper is derived from Programmordner::pfad(), so the helpers
 * follow whatever that was last set to.
 */
#include "testumgebung.h"

#include "database.h"
#include "programmordner.h"
#include "schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TestUmgebung::TestUmgebung()
{
    // This must come first, because ordner() and datenbankPfad() below read the folder back from
    // Programmordner.
    Programmordner::setzen(m_dir.path());
    QDir().mkpath(ordner() + QStringLiteral("DB"));
    Database db(QStringLiteral("testumgebung_anlegen"));
    db.neuAnlegen(datenbankPfad());
    Schema::datentabellenAnlegen(db);
}

TestUmgebung::~TestUmgebung()
{
    Programmordner::setzen(QString());
}

QString TestUmgebung::ordner() const
{
    return Programmordner::pfad();
}

QString TestUmgebung::datenbankPfad() const
{
    return ordner() + QStringLiteral("DB/Skarbel.mdb");
}

QString TestUmgebung::datei(const QString &name) const
{
    return ordner() + name;
}

QString TestUmgebung::schreiben(const QString &name, const QByteArray &inhalt) const
{
    const QString pfad = datei(name);
    QDir().mkpath(QFileInfo(pfad).absolutePath());
    QFile f(pfad);
    // If the file cannot be opened, nothing is written and no error is raised. The path is
    // returned in either case.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(inhalt);
    return pfad;
}

void TestUmgebung::oeffnen(Database &db) const
{
    db.oeffnen(datenbankPfad());
    // Only the settings table is added here; the data tables were created once in the constructor.
    Schema::einstellungenAnlegen(db);
}

QString TestUmgebung::quellordner()
{
    return QStringLiteral(SKARBEL_QUELLORDNER);
}
