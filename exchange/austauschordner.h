#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The exchange folder: the organiser's files come from the Windows world, so they are found
// regardless of the case of their names, and "the first file" of a kind is the first in
// case-insensitive order, so the choice is stable. Files we write get exactly our names.
// Every function that lists or removes the folder's files first resolves the folder as
// EchterPfad() does: another user's link on the way in a shared folder raises a Fehler
// naming it, before anything is read, written or removed.
namespace Austauschordner {

// The largest exchange file that is read (the real ones are a few hundred kB).
inline constexpr qint64 hoechsteDateigroesse = 32 * 1024 * 1024;

// The folder with a trailing '/'.
QString mitSchraegstrich(const QString &ordner);

// The names (not paths) of the files in the folder whose name ends in the extension
// (".CFG"; compared without regard to case), sorted without regard to case.
QStringList dateien(const QString &ordner, const QString &endung);

// The path of the first such file, or "" when there is none.
QString ersteDatei(const QString &ordner, const QString &endung);

// The path of the file of that name (compared without regard to case; blanks at the end of
// the name do not count, as on Windows), or "" when the folder holds none.
QString finden(const QString &ordner, const QString &name);

// One line of an exchange file with its line number (counted from 1, empty lines included).
struct Zeile
{
    int nummer = 0;
    QString text;
    bool endet = true; // false for a last line the file stops in, without its line end
};

// Reads an exchange file: Windows-1252 bytes, lines ending in CR LF (a lone LF or CR
// also ends a line), an end-of-file mark (Ctrl+Z) ignored. Raises a Fehler naming the
// file when it cannot be read or is larger than the cap.
QList<Zeile> lesen(const QString &pfad);

// Writes several files as one: each goes to a temporary file in its folder first, and
// only when all are written completely do they replace the files of their names (a file
// whose name differs only in case goes too, as Windows would have overwritten it).
// Raises a Fehler naming the file on any failure; then no target file has changed.
struct Ausgabedatei
{
    QString pfad;
    QByteArray inhalt;
};
void allesOderNichtsSchreiben(const QList<Ausgabedatei> &dateien);

// Raises a Fehler naming the first file of the folder that has one of these names (compared
// without regard to case) and is marked read-only: an output that would replace or remove
// it refuses before it writes anything, as the file is left as it is.
void schreibgeschuetzteAbweisen(const QString &ordner, const QStringList &namen);

// The exchange archive of the club: club number + ".ZIP" in the folder, holding every
// "*.ASC", then "*.CFG", then "*.RTF" file of the folder (each group in case-insensitive
// order), whatever club or year their names carry. The old archive of the club is replaced
// only by the complete new one (an old one whose name differs in case goes then). Returns
// the archive's path; raises a Fehler when the archive cannot be made, and then the old
// archive is as it was.
QString startdatenPacken(const QString &ordner, const QString &vereinNr);

// The club's archive from an earlier output (club number + ".ZIP", found regardless of
// case): beside new loose files it would hand the organiser the old data. Removes each
// (a file, or a link to one, never what it names) and says which went and which stayed.
// A file of another user in a shared folder stays as it is (FremderEintrag).
struct ArchivEntfernung
{
    QStringList entfernt;  // names removed
    QStringList geblieben; // names that stayed, those of another user included
    QStringList fremde;    // of those, the ones another user owns
    QString grund;         // why the first of the others could not be removed
    // What stayed and why, in German: empty when nothing stayed.
    QString meldung() const;
};
ArchivEntfernung alteArchiveEntfernen(const QString &ordner, const QString &vereinNr);


} // namespace Austauschordner
