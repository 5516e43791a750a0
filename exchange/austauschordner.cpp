/*
 * Lists, finds, reads and writes the files of an exchange folder. Every listing first resolves the
 * folder through echterOrdner(), and sorts names without regard to case, with an exact comparison
 * breaking ties, so a lookup by name or extension ignores case and still picks the same file each
 * time. lesen() splits a file into numbered Windows-1252 lines. Writes go through
 * DateienSicherSchreiben() and, only after it returns, remove other-case variants of the written
 * names that the current user owns. startdatenPacken() and alteArchiveEntfernen() handle the
 * club's ZIP archive, and the latter reports its outcome through ArchivEntfernung.
 */
#include "austauschordner.h"

#include "archiv.h"
#include "austauschtexte.h"
#include "fehler.h"
#include "sicheredatei.h"
#include "systemfehler.h"
#include "win1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace {

QString anzeigename(const QString &pfad)
{
    return QDir::toNativeSeparators(pfad);
}

bool vorOhneGrossKlein(const QString &a, const QString &b)
{
    // Names equal without case fall back to exact UTF-16 order, so distinct names never compare
    // equal and std::sort gets a strict order: "A.ASC" (0x41) sorts before "a.asc" (0x61).
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
}

// The folder as the system finds it, with a trailing '/'; another user's link on the way in
// a shared folder is not followed.
QString echterOrdner(const QString &ordner)
{
    try {
        // A PfadAbgewiesen from EchterPfad is turned into a Fehler that names the folder as the
        // user typed it, with the refusal's own text on a second line.
        return Austauschordner::mitSchraegstrich(EchterPfad(ordner, Pfadzweck::Ordner));
    } catch (const PfadAbgewiesen &f) {
        throw Fehler(QStringLiteral("Der Ordner „%1“ wird nicht benutzt.\n(%2)").arg(anzeigename(ordner), f.meldung()));
    }
}

// The files of a folder that echterOrdner() gave.
QStringList dateienIn(const QString &echt)
{
    QDir dir(echt);
    // Regular files only: a FIFO or device named like an exchange file would hang the reading.
    QStringList namen = dir.entryList(QDir::Files | QDir::Hidden);
    // Sorting here is what makes "first" in ersteDatei(), finden() and
    // schreibgeschuetzteAbweisen() mean first in case-insensitive order.
    std::sort(namen.begin(), namen.end(), vorOhneGrossKlein);
    return namen;
}

QStringList alleDateien(const QString &ordner)
{
    return dateienIn(echterOrdner(ordner));
}

// Removes the files whose names differ from the file's only in case; another user's stay.
void namensvariantenEntfernen(const QString &pfad)
{
    const QFileInfo ziel(pfad);
    const QString echt = echterOrdner(ziel.absolutePath());
    // The exact comparison keeps the file just written; only other-case variants that
    // FremderEintrag() does not flag are removed.
    for (const QString &name : dateienIn(echt)) {
        if (name != ziel.fileName() && name.compare(ziel.fileName(), Qt::CaseInsensitive) == 0 &&
            !FremderEintrag(echt + name))
            QFile::remove(echt + name);
    }
}

QString ohneEndblanks(QString name)
{
    // Only trailing blanks go, so "M24.ASC  " is looked up as "M24.ASC"; leading blanks stay.
    while (name.endsWith(u' '))
        name.chop(1);
    return name;
}

} // namespace

namespace Austauschordner {

QString mitSchraegstrich(const QString &ordner)
{
    // An empty folder stays empty instead of becoming "/", so no path at the file system root is
    // built from it.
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
        // The length test skips a file named only by the extension, such as ".CFG".
        if (name.size() > endung.size() && name.endsWith(endung, Qt::CaseInsensitive))
            passende << name;
    }
    return passende;
}

QString ersteDatei(const QString &ordner, const QString &endung)
{
    const QStringList namen = dateien(ordner, endung);
    // The path is built from the folder as given, not from the resolved one.
    return namen.isEmpty() ? QString() : mitSchraegstrich(ordner) + namen.first();
}

QString finden(const QString &ordner, const QString &name)
{
    const QString gesucht = ohneEndblanks(name);
    // A name that Archiv::istReinerDateiname() refuses returns "" without listing the folder.
    if (ordner.isEmpty() || !Archiv::istReinerDateiname(gesucht))
        return {};
    for (const QString &vorhanden : alleDateien(ordner)) {
        // Among case variants, the one that sorts first is returned.
        if (vorhanden.compare(gesucht, Qt::CaseInsensitive) == 0)
            return mitSchraegstrich(ordner) + vorhanden;
    }
    return {};
}

QList<Zeile> lesen(const QString &pfad)
{
    // The type is checked before opening, because opening a FIFO for reading can block.
    if (QFileInfo(pfad).exists() && !QFileInfo(pfad).isFile())
        throw Fehler(QStringLiteral("„%1“ ist keine gewöhnliche Datei und wird nicht gelesen.").arg(anzeigename(pfad)));
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly))
        throw Fehler(QStringLiteral("Die Datei „%1“ kann nicht gelesen werden.\n(%2)").arg(anzeigename(pfad), datei.errorString()));
    if (datei.size() > hoechsteDateigroesse)
        throw Fehler(QStringLiteral("Die Datei „%1“ ist zu groß für eine Austauschdatei.").arg(anzeigename(pfad)));
    // One byte beyond the cap is read, so a file that grew after the size check is still caught by
    // the test below.
    const QByteArray bytes = datei.read(hoechsteDateigroesse + 1);
    if (datei.error() != QFileDevice::NoError)
        throw Fehler(QStringLiteral("Die Datei „%1“ kann nicht gelesen werden.\n(%2)").arg(anzeigename(pfad), datei.errorString()));
    if (bytes.size() > hoechsteDateigroesse)
        throw Fehler(QStringLiteral("Die Datei „%1“ ist zu groß für eine Austauschdatei.").arg(anzeigename(pfad)));

    qsizetype ende = bytes.size();
    // Everything from the first Ctrl+Z byte on is ignored.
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
        zeilen.append({++nummer, Win1252::dekodieren(bytes.mid(anfang, i - anfang)), i < ende});
        // The pair is joined only when the LF lies before the end mark, so a CR directly before
        // Ctrl+Z ends the last line alone.
        if (i < ende && bytes.at(i) == '\r' && i + 1 < ende && bytes.at(i + 1) == '\n')
            ++i;
        anfang = i + 1;
    }
    return zeilen;
}

void allesOderNichtsSchreiben(const QList<Ausgabedatei> &dateien)
{
    QList<Schreibauftrag> auftraege;
    for (const Ausgabedatei &d : dateien)
        auftraege.append({d.pfad, d.inhalt});
    // Variants are removed only after all files have been written; if writing throws, nothing is
    // removed.
    DateienSicherSchreiben(auftraege);
    // On Windows "m24..asc" and "M24..ASC" are one file, which has just been replaced.
    for (const Ausgabedatei &d : dateien)
        namensvariantenEntfernen(d.pfad);
}

void schreibgeschuetzteAbweisen(const QString &ordner, const QStringList &namen)
{
    const QString pfad = mitSchraegstrich(ordner);
    // The first match in sorted order that is marked read-only raises; other matches are not
    // checked.
    for (const QString &vorhanden : alleDateien(pfad)) {
        const bool gemeint = std::any_of(namen.cbegin(), namen.cend(), [&vorhanden](const QString &name) {
            return vorhanden.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (gemeint && AlsSchreibgeschuetztMarkiert(pfad + vorhanden))
            throw Fehler(QStringLiteral("Die Datei „%1“ ist schreibgeschützt und wird nicht ersetzt.")
                             .arg(anzeigename(pfad + vorhanden)));
    }
}

QString startdatenPacken(const QString &ordner, const QString &vereinNr)
{
    const QString pfad = mitSchraegstrich(ordner);
    const QString archivName = vereinNr + QStringLiteral(".ZIP");
    if (!Archiv::istReinerDateiname(archivName))
        throw Fehler(QStringLiteral("„%1“ ist kein gültiger Name für das Archiv.").arg(archivName));

    QStringList inhalt;
    // Only these three extensions are packed, so the .ZIP itself never ends up in the archive.
    for (const QString &endung : {QStringLiteral(".ASC"), QStringLiteral(".CFG"), QStringLiteral(".RTF")}) {
        for (const QString &name : dateien(pfad, endung))
            inhalt << pfad + name;
    }
    Archiv::packen(pfad + archivName, inhalt);
    // On Windows "404711.zip" would have been the same file, which has just been replaced.
    namensvariantenEntfernen(pfad + archivName);
    return pfad + archivName;
}

ArchivEntfernung alteArchiveEntfernen(const QString &ordner, const QString &vereinNr)
{
    ArchivEntfernung ergebnis;
    const QString archivName = vereinNr + QStringLiteral(".ZIP");
    const QString echt = echterOrdner(ordner);
    for (const QString &name : dateienIn(echt)) {
        if (name.compare(archivName, Qt::CaseInsensitive) != 0)
            continue;
        const QString archiv = echt + name;
        // Another user's file is counted both in fremde and in geblieben, which meldung() relies
        // on.
        if (FremderEintrag(archiv)) {
            ergebnis.fremde << name;
            ergebnis.geblieben << name;
        } else if (::unlink(QFile::encodeName(archiv).constData()) == 0) {
            ergebnis.entfernt << name;
        } else {
            // Only the first failure's errno text is kept, even if later removals fail
            // differently.
            if (ergebnis.grund.isEmpty())
                ergebnis.grund = SystemfehlerText(errno);
            ergebnis.geblieben << name;
        }
    }
    return ergebnis;
}

QString ArchivEntfernung::meldung() const
{
    // Example: geblieben {"4711.ZIP", "4711.zip"} and fremde {"4711.zip"} leave andere
    // {"4711.ZIP"}. removeOne() takes out one entry per foreign name.
    QStringList andere = geblieben;
    for (const QString &name : fremde)
        andere.removeOne(name);
    QStringList teile;
    if (!andere.isEmpty())
        teile << Austauschtexte::AlteArchiveGeblieben(andere, grund);
    if (!fremde.isEmpty())
        teile << Austauschtexte::AlteArchiveFremd(fremde);
    return teile.join(QStringLiteral("\n\n"));
}

} // namespace Austauschordner
