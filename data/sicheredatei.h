#pragma once

#include "fehler.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// Every file the program writes goes through here, so no failure (a full disk, a crash, a
// missing right) can leave a file shorter than it was or empty: the new content goes to a
// temporary file in the target's folder, every write is checked, the file is synced to the
// disk, and only then renamed over the target. On any failure the old file stays as it
// was and the temporary file is removed. A replaced file keeps its rights; a new file
// gets those of any new file. Only a regular file is replaced, never one marked read-only
// (no write right for anyone), whoever runs the program. A symbolic link is followed to the
// end of its chain and the file it finally names is replaced (or created); every link stays
// a link. Every link of the path, a folder's as well as the file's, is followed only as
// EchterPfad() says; a chain that loops or passes another user's link in a shared folder
// gives a SchreibFehler naming the file.
//
// Qt's QSaveFile is not used: on a full disk it renamed an empty temporary file over the
// target after its buffered write had failed.

// A file that could not be written: "Die Datei „…“ kann nicht geschrieben werden." with the
// reason in German in parentheses.
class SchreibFehler : public Fehler
{
public:
    SchreibFehler(QString pfad, QString grund);
    const QString &pfad() const noexcept { return m_pfad; }
    const QString &grund() const noexcept { return m_grund; }

private:
    QString m_pfad;
    QString m_grund;
};

// Replaces (or creates) the file with the content. Raises a SchreibFehler on any failure.
void DateiSicherSchreiben(const QString &pfad, const QByteArray &inhalt);

// The same for a content made piece by piece, so a big one need not be held whole: erzeugen
// hands each piece to the function it gets, which writes it at once. When erzeugen throws,
// the target stays as it was and its exception goes on.
using Stueckschreiber = std::function<void(QByteArrayView stueck)>;
void DateiSicherSchreiben(const QString &pfad, const std::function<void(const Stueckschreiber &)> &erzeugen);

// Several files that only make sense together: after a failure every target is as it was
// before, after success every target holds its new content.
struct Schreibauftrag
{
    QString pfad;
    QByteArray inhalt;
};
void DateienSicherSchreiben(const QList<Schreibauftrag> &dateien);

// What a link of another user in a shared folder could do if it were followed; the reason
// of the refusal says so.
enum class Pfadzweck {
    Schreiben, // "das Schreiben auf eine fremde Datei umlenken"
    Ordner,    // "das Programm in einen fremden Ordner umlenken"
};

// A path that is not followed: the reason, in German, is the message.
class PfadAbgewiesen : public Fehler
{
public:
    explicit PfadAbgewiesen(QString grund, QString verknuepfung = {});
    // The link that was not followed; empty for a chain that never ends.
    const QString &verknuepfung() const noexcept { return m_verknuepfung; }

private:
    QString m_verknuepfung;
};

// The path as the kernel finds it: every symbolic link resolved, "." and ".." gone; from the
// first part that does not exist (yet) on, the rest stays as given. We resolve links
// ourselves (the writer must know the file it replaces), so the kernel never gets to apply
// its rule for links in a folder all users may write to (sticky, as /tmp): such a link is
// followed only when it belongs to this user or to the folder's owner. The rule holds here
// for every link met on the way: the folders' links, the file's, and those in the targets
// of other links. Without it another user's link in such a folder (an exchange folder in
// /tmp) would turn the program onto any file or folder this user may write. Raises a
// PfadAbgewiesen naming that link, or for a chain of more links than the kernel follows.
QString EchterPfad(const QString &pfad, Pfadzweck zweck);

// True when the entry (not what a link names) stands in a folder with the sticky bit and
// neither it nor the folder belongs to this user: the system lets only their owners remove
// it. The program leaves such an entry as it is, also where root could remove it.
bool FremderEintrag(const QString &pfad);

// True when the path names (through its links) a regular file that nobody has the right to
// write: the writers above leave it as it is, whoever runs the program, so a writing of
// several steps can refuse before its first step.
bool AlsSchreibgeschuetztMarkiert(const QString &pfad);

// Removes what an interrupted writing of these files (bare names in the folder) left beside
// them: the hidden temporary files and kept old contents the writer makes. Exactly those
// names; regular files only (no link, no folder), and none of another user (FremderEintrag).
// A file that cannot be removed stays; so does every file in a folder that EchterPfad()
// refuses.
void SchreibresteEntfernen(const QString &ordner, const QStringList &namen);

namespace SicheresSchreiben {

// For tests: the n-th of the following steps that touch the disk (creating a temporary
// file, each write, sync, close, rename; 1 is the next step) fails with the error number
// (such as ENOSPC). 0 switches the forced failure off. Returns the steps still to come
// before the failure (0 once it happened or when none is set).
void fehlerErzwingen(int schritt, int fehlernummer);
int ausstehendeSchritte();

} // namespace SicheresSchreiben
