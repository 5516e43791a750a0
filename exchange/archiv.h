#pragma once

#include <QString>
#include <QStringList>

// The exchange archive: the club's exchange files packed into one standard ZIP file
// (no encryption), and single files taken out of the organiser's archive.
//
// Entries are plain file names. An archive comes from outside, so nothing in it may choose
// where a file lands: an entry is only ever matched by its bare name and written under the
// name the caller asked for, an entry that carries a path is refused, and the size of what
// is taken out is capped.
namespace Archiv {

// The largest entry that is taken out of an archive (exchange files are a few hundred kB).
inline constexpr qint64 hoechsteEintragsgroesse = 32 * 1024 * 1024;

// The entry names of the archive, in archive order. Raises a Fehler when the archive
// cannot be read.
QStringList eintraege(const QString &archiv);

// Takes the entry whose name is `name` (compared without regard to case) out of the archive
// and writes it as zielordner + `name`, replacing a file of that name. Returns false when the
// archive holds no such entry. The file is replaced only by the complete entry (a failed
// write leaves the old file as it was). Raises a Fehler when `name` is not a bare file name, when the
// archive cannot be read, when an entry of that name carries a folder or drive (such as
// "../name", "sub/name", "C:name"), or when the entry is larger than the cap; nothing is
// written then.
bool entpacken(const QString &archiv, const QString &name, const QString &zielordner);

// Packs the files (full paths) under their bare names into a new archive, replacing an
// archive of that name only once the new one is complete: after a failure the old archive
// is as it was. Raises a Fehler naming the archive when anything fails.
void packen(const QString &archiv, const QStringList &dateien);

// True when the text is a plain file name: not empty, no folder separators, no drive,
// not "." or "..", no control characters.
bool istReinerDateiname(const QString &name);

} // namespace Archiv
