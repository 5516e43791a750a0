#include "programmordner.h"

#include "fehler.h"
#include "systemfehler.h"
#include "textbereinigung.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>

namespace {

const QString ordnerName = QStringLiteral("skarbel");

QString &gesetzterOrdner()
{
    static QString ordner;
    return ordner;
}

QString &gesetztesProgramm()
{
    static QString programm;
    return programm;
}

QString mitSchraegstrich(QString ordner)
{
    if (!ordner.endsWith(u'/'))
        ordner += u'/';
    return ordner;
}

[[noreturn]] void nichtAnlegbar(const QString &ordner, const QString &grund)
{
    // The folder in full: the officer has to find it.
    throw Fehler(QStringLiteral("Das Programm kann seinen Datenordner „%1“ nicht anlegen: %2\n"
                                "Das Programm wird beendet.")
                     .arg(ordner, grund));
}

// Makes the folder and its missing parents with mode 0700, as the XDG base directory rule
// asks; folders that exist keep their modes. Returns 0 or the errno of the step that failed.
int anlegen(const QString &ordner)
{
    QStringList fehlend;
    for (QString teil = QDir::cleanPath(ordner); teil != QStringLiteral("/"); teil = QFileInfo(teil).path()) {
        struct stat st;
        if (::stat(QFile::encodeName(teil).constData(), &st) == 0) {
            if (!S_ISDIR(st.st_mode))
                return ENOTDIR;
            break;
        }
        if (errno != ENOENT)
            return errno;
        fehlend.prepend(teil);
    }
    for (const QString &teil : std::as_const(fehlend)) {
        if (::mkdir(QFile::encodeName(teil).constData(), 0700) != 0 && errno != EEXIST)
            return errno;
    }
    return 0;
}

// The user's data folder: $XDG_DATA_HOME/skarbel where that is absolute (a relative one is
// ignored, or each working folder would get data of its own), else $HOME/.local/share/skarbel.
// HOME itself is never made.
QString datenordner()
{
    const QString xdg = QFile::decodeName(qgetenv("XDG_DATA_HOME"));
    QString ordner;
    if (QDir::isAbsolutePath(xdg)) {
        ordner = QDir::cleanPath(xdg + u'/' + ordnerName);
    } else {
        const QString home = QFile::decodeName(qgetenv("HOME"));
        const QString unbekannt = QStringLiteral("$HOME/.local/share/") + ordnerName;
        if (home.isEmpty())
            nichtAnlegbar(unbekannt, QStringLiteral("Die Umgebungsvariable HOME ist nicht gesetzt."));
        if (!QDir::isAbsolutePath(home))
            nichtAnlegbar(unbekannt, QStringLiteral("Die Umgebungsvariable HOME (%1) nennt keinen absoluten Pfad.")
                                         .arg(zitiert(home)));
        ordner = QDir::cleanPath(home + QStringLiteral("/.local/share/") + ordnerName);
        struct stat st;
        if (::stat(QFile::encodeName(home).constData(), &st) != 0)
            nichtAnlegbar(ordner, SystemfehlerText(errno));
        if (!S_ISDIR(st.st_mode))
            nichtAnlegbar(ordner, SystemfehlerText(ENOTDIR));
    }
    if (const int fehler = anlegen(ordner))
        nichtAnlegbar(ordner, SystemfehlerText(fehler));
    return mitSchraegstrich(ordner);
}

} // namespace

namespace Programmordner {

QString ermitteln(const QString &programmordner)
{
    const QString programm = mitSchraegstrich(programmordner);
    // Installed: the package's files stay as it put them, whoever runs the program.
    const bool installiert = QFileInfo::exists(programm + QLatin1String(KennungInstalliert));
    if (!installiert && QFileInfo(programm).isWritable())
        return programm;
    // The user's data folder takes the place of the program folder. The delivered database
    // is copied there once, never over an existing one; it holds members' names and birth
    // dates, so only the user may read it.
    const QString benutzer = datenordner();
    QDir().mkpath(benutzer + QStringLiteral("DB"));
    const QString geliefert = programm + QStringLiteral("DB/Skarbel.mdb");
    const QString ziel = benutzer + QStringLiteral("DB/Skarbel.mdb");
    if (!QFileInfo::exists(ziel) && QFileInfo::exists(geliefert) && QFile::copy(geliefert, ziel))
        QFile::setPermissions(ziel, QFile::ReadOwner | QFile::WriteOwner);
    return benutzer;
}

QString pfad()
{
    QString &ordner = gesetzterOrdner();
    if (ordner.isEmpty()) {
        const QString &programm = gesetztesProgramm();
        ordner = ermitteln(programm.isEmpty() ? QCoreApplication::applicationDirPath() : programm);
    }
    return ordner;
}

void setzen(const QString &ordner)
{
    gesetzterOrdner() = ordner.isEmpty() ? QString() : mitSchraegstrich(ordner);
}

void programmSetzen(const QString &programm)
{
    gesetztesProgramm() = programm;
    gesetzterOrdner().clear();
}

} // namespace Programmordner
