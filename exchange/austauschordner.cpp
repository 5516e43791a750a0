#include "austauschordner.h"

#include "archiv.h"
#include "fehler.h"
#include "win1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

QString anzeigename(const QString &pfad)
{
    return QDir::toNativeSeparators(pfad);
}

bool vorOhneGrossKlein(const QString &a, const QString &b)
{
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
}

QStringList alleDateien(const QString &ordner)
{
    QDir dir(ordner);
    QStringList namen = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    std::sort(namen.begin(), namen.end(), vorOhneGrossKlein);
    return namen;
}

// The rights a newly created file gets (0666 less the umask): a temporary file is made for
// the owner alone, but the files put in its place are handed over like any other file.
QFileDevice::Permissions neueDateiRechte()
{
    const mode_t maske = ::umask(0);
    ::umask(maske);
    const mode_t modus = 0666 & ~maske;
    QFileDevice::Permissions rechte;
    if (modus & S_IRUSR)
        rechte |= QFileDevice::ReadOwner | QFileDevice::ReadUser;
    if (modus & S_IWUSR)
        rechte |= QFileDevice::WriteOwner | QFileDevice::WriteUser;
    if (modus & S_IRGRP)
        rechte |= QFileDevice::ReadGroup;
    if (modus & S_IWGRP)
        rechte |= QFileDevice::WriteGroup;
    if (modus & S_IROTH)
        rechte |= QFileDevice::ReadOther;
    if (modus & S_IWOTH)
        rechte |= QFileDevice::WriteOther;
    return rechte;
}

QString ohneEndblanks(QString name)
{
    while (name.endsWith(u' '))
        name.chop(1);
    return name;
}

} // namespace

namespace Austauschordner {

QString mitSchraegstrich(const QString &ordner)
{
    if (ordner.isEmpty() || ordner.endsWith(u'/'))
        return ordner;
    return ordner + u'/';
}

QStringList dateien(const QString &ordner, const QString &endung)
{
    if (ordner.isEmpty())
        return {};
    QStringList passende;
    for (const QString &name : alleDateien(ordner)) {
        if (name.size() > endung.size() && name.endsWith(endung, Qt::CaseInsensitive))
            passende << name;
    }
    return passende;
}

QString ersteDatei(const QString &ordner, const QString &endung)
{
    const QStringList namen = dateien(ordner, endung);
    return namen.isEmpty() ? QString() : mitSchraegstrich(ordner) + namen.first();
}

QString finden(const QString &ordner, const QString &name)
{
    const QString gesucht = ohneEndblanks(name);
    if (ordner.isEmpty() || !Archiv::istReinerDateiname(gesucht))
        return {};
    for (const QString &vorhanden : alleDateien(ordner)) {
        if (vorhanden.compare(gesucht, Qt::CaseInsensitive) == 0)
            return mitSchraegstrich(ordner) + vorhanden;
    }
    return {};
}

QList<Zeile> lesen(const QString &pfad)
{
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly))
        throw Fehler(QStringLiteral("Die Datei „%1“ kann nicht gelesen werden.\n(%2)").arg(anzeigename(pfad), datei.errorString()));
    if (datei.size() > hoechsteDateigroesse)
        throw Fehler(QStringLiteral("Die Datei „%1“ ist zu groß für eine Austauschdatei.").arg(anzeigename(pfad)));
    const QByteArray bytes = datei.read(hoechsteDateigroesse + 1);
    if (datei.error() != QFileDevice::NoError)
        throw Fehler(QStringLiteral("Die Datei „%1“ kann nicht gelesen werden.\n(%2)").arg(anzeigename(pfad), datei.errorString()));
    if (bytes.size() > hoechsteDateigroesse)
        throw Fehler(QStringLiteral("Die Datei „%1“ ist zu groß für eine Austauschdatei.").arg(anzeigename(pfad)));

    qsizetype ende = bytes.size();
    const qsizetype eofMarke = bytes.indexOf('\x1A');
    if (eofMarke >= 0)
        ende = eofMarke;

    QList<Zeile> zeilen;
    qsizetype anfang = 0;
    int nummer = 0;
    while (anfang < ende) {
        qsizetype i = anfang;
        while (i < ende && bytes.at(i) != '\r' && bytes.at(i) != '\n')
            ++i;
        zeilen.append({++nummer, Win1252::dekodieren(bytes.mid(anfang, i - anfang))});
        if (i < ende && bytes.at(i) == '\r' && i + 1 < ende && bytes.at(i + 1) == '\n')
            ++i;
        anfang = i + 1;
    }
    return zeilen;
}

void allesOderNichtsSchreiben(const QList<Ausgabedatei> &dateien)
{
    auto schreibfehler = [](const QString &pfad, const QString &grund) {
        return Fehler(QStringLiteral("Die Datei „%1“ kann nicht geschrieben werden.\n(%2)").arg(anzeigename(pfad), grund));
    };

    // A target that is a folder (or anything but a file) could not be replaced: find out
    // before anything is touched.
    for (const Ausgabedatei &d : dateien) {
        const QFileInfo ziel(d.pfad);
        if (ziel.exists() && !ziel.isFile())
            throw schreibfehler(d.pfad, QStringLiteral("Unter diesem Namen besteht bereits ein Ordner."));
    }

    std::vector<std::unique_ptr<QTemporaryFile>> temporaere;
    for (const Ausgabedatei &d : dateien) {
        const QFileInfo ziel(d.pfad);
        auto tmp = std::make_unique<QTemporaryFile>(ziel.absolutePath() + QStringLiteral("/.") + ziel.fileName()
                                                    + QStringLiteral(".XXXXXX"));
        if (!tmp->open())
            throw schreibfehler(d.pfad, tmp->errorString());
        if (tmp->write(d.inhalt) != d.inhalt.size() || !tmp->flush())
            throw schreibfehler(d.pfad, tmp->errorString());
        tmp->close();
        // A replaced file keeps its rights; a new one gets those of any new file.
        tmp->setPermissions(ziel.exists() ? QFile::permissions(d.pfad) : neueDateiRechte());
        temporaere.push_back(std::move(tmp));
    }

    for (qsizetype i = 0; i < dateien.size(); ++i) {
        const QString &ziel = dateien.at(i).pfad;
        std::error_code fehler;
        std::filesystem::rename(QFile::encodeName(temporaere[static_cast<size_t>(i)]->fileName()).toStdString(),
                                QFile::encodeName(ziel).toStdString(), fehler);
        if (fehler)
            throw schreibfehler(ziel, QString::fromLocal8Bit(fehler.message().c_str()));
    }

    // On Windows "m24..asc" and "M24..ASC" are one file, which has just been replaced.
    for (const Ausgabedatei &d : dateien) {
        const QFileInfo ziel(d.pfad);
        for (const QString &name : alleDateien(ziel.absolutePath())) {
            if (name != ziel.fileName() && name.compare(ziel.fileName(), Qt::CaseInsensitive) == 0)
                QFile::remove(ziel.absolutePath() + u'/' + name);
        }
    }
}

QString startdatenPacken(const QString &ordner, const QString &vereinNr)
{
    const QString pfad = mitSchraegstrich(ordner);
    const QString archivName = vereinNr + QStringLiteral(".ZIP");
    if (!Archiv::istReinerDateiname(archivName))
        throw Fehler(QStringLiteral("„%1“ ist kein gültiger Name für das Archiv.").arg(archivName));

    for (const QString &name : alleDateien(pfad)) {
        if (name.compare(archivName, Qt::CaseInsensitive) == 0 && !QFile::remove(pfad + name))
            throw Fehler(QStringLiteral("Das alte Archiv „%1“ kann nicht gelöscht werden.").arg(anzeigename(pfad + name)));
    }
    if (QFileInfo::exists(pfad + archivName))
        throw Fehler(QStringLiteral("Das Archiv „%1“ konnte nicht erstellt werden.\n(Unter diesem Namen besteht bereits ein Ordner.)")
                         .arg(anzeigename(pfad + archivName)));

    QStringList inhalt;
    for (const QString &endung : {QStringLiteral(".ASC"), QStringLiteral(".CFG"), QStringLiteral(".RTF")}) {
        for (const QString &name : dateien(pfad, endung))
            inhalt << pfad + name;
    }
    Archiv::packen(pfad + archivName, inhalt);
    return pfad + archivName;
}

} // namespace Austauschordner
