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
// a link. A link in a folder all users may write to (sticky, as /tmp) is followed only where
// the kernel would: when it belongs to this user or to the folder's owner. A chain that
// loops or passes another user's link there gives a SchreibFehler naming the file.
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

// True when the path names (through its links) a regular file that nobody has the right to
// write: the writers above leave it as it is, whoever runs the program, so a writing of
// several steps can refuse before its first step.
bool AlsSchreibgeschuetztMarkiert(const QString &pfad);

// Removes what an interrupted writing of these files (bare names in the folder) left beside
// them: the hidden temporary files and kept old contents the writer makes. Exactly those
// names; regular files only (no link, no folder). A file that cannot be removed stays.
void SchreibresteEntfernen(const QString &ordner, const QStringList &namen);

namespace SicheresSchreiben {

// For tests: the n-th of the following steps that touch the disk (creating a temporary
// file, each write, sync, close, rename; 1 is the next step) fails with the error number
// (such as ENOSPC). 0 switches the forced failure off. Returns the steps still to come
// before the failure (0 once it happened or when none is set).
void fehlerErzwingen(int schritt, int fehlernummer);
int ausstehendeSchritte();

} // namespace SicheresSchreiben
