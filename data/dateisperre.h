#pragma once

#include <QString>

#include <functional>
#include <memory>

class QLockFile;

// Keeps a second copy of the program (or a second data module in the same one) off a file in
// use: an exclusive lock (flock) on a lock file beside it. The system releases the lock when
// the program ends, however it ends, so the file a crashed program left behind is simply taken
// over. The file holds the process id, the program file, the host, the machine and the boot,
// as Qt's QLockFile writes them, for the reader and for earlier versions of the program,
// which judge the file by that.
//
// The lock text is only ever written into a file this object has just made: a lock file
// that is there (its program has ended) is opened for reading only, locked, read, and then
// only its name is removed; the new one is made with O_CREAT | O_EXCL | O_NOFOLLOW, so no
// file that stands under the name by then, nor one a link names, is ever opened for
// writing. Whatever is not an ordinary file of one name (a symbolic or hard link, a folder,
// a pipe, a device) is neither followed nor emptied nor written (KeineSperrdatei); the
// caller then guards the database by other means. Where the name may not be removed (a
// folder nobody may write to, another user's lock file in a shared folder), the file there
// is locked as it is and keeps its text. The release removes the name only while it still
// leads to the file this object made.
//
// A free lock whose text names another computer is not taken over unasked: on a shared
// folder some file systems keep each computer's locks to itself, so its program may still
// run there (AndererRechner). Whoever knows better calls uebernehmen(). A text that is no
// lock text at all (garbage, broken off) counts for nothing.
//
// The lock holds once it is taken, whether or not its text could be written (a full disk):
// the text only informs.
//
// Unlike QLockFile it does not wait for the disk to confirm the written file (fdatasync): a
// lock lives only as long as its program, and the wait delayed every start. Where the file
// system offers no such locks, QLockFile does the work.
class Dateisperre
{
public:
    enum class Ergebnis {
        Gesperrt,         // this object holds the lock
        Belegt,           // another program (or object) holds it
        AndererRechner,   // free here, but its text names a program on another computer; see halter()
        KeineSperrdatei,  // under its name stands something else than a lock file; left alone, see grund()
        KeinSchreibrecht, // the folder may not be written to: nobody can lock, or change, the file
        Fehler,           // the lock file could not be made or locked; fehlernummer() says why
    };

    // The program that a lock file names.
    struct Halter
    {
        QString prozess;
        QString programm;
        QString rechner;
        // The host is this computer's name, the machine another one (a copy of the system,
        // a cloned disk).
        bool gleicherName = false;
    };

    // For tests: the steps at which a test may put something else under the lock file's
    // name, as another program could just then.
    enum class Schritt {
        Oeffnen, // a lock file is there and about to be opened for reading
        Anlegen, // no lock file is there (any more) and a new one is about to be made
    };
    // Runs before each such step; an empty function runs nothing.
    static void zwischenschrittSetzen(std::function<void(Schritt)> schritt);

    explicit Dateisperre(QString sperrdatei);
    ~Dateisperre(); // releases the lock and removes the lock file
    Dateisperre(const Dateisperre &) = delete;
    Dateisperre &operator=(const Dateisperre &) = delete;

    Ergebnis nehmen();
    // As nehmen(), but a lock file of another computer whose lock is free is taken over.
    Ergebnis uebernehmen();

    const QString &sperrdatei() const { return m_sperrdatei; }
    // The reason (errno) of the last Fehler; 0 otherwise.
    int fehlernummer() const { return m_fehlernummer; }
    // Why the lock file was not made (Fehler, KeineSperrdatei), in German.
    QString grund() const;
    // Who the lock file names (after AndererRechner).
    const Halter &halter() const { return m_halter; }

private:
    Ergebnis sperren(bool fremdeUebernehmen);
    Ergebnis mitQLockFile();
    Ergebnis fehlschlag(int fehlernummer);
    Ergebnis keineSperrdatei(QString grund);

    QString m_sperrdatei;
    int m_fd = -1;
    bool m_eigeneDatei = false; // m_fd is the file this object made
    int m_fehlernummer = 0;
    QString m_grund;
    Halter m_halter;
    std::unique_ptr<QLockFile> m_ersatz;
};
