#pragma once

#include <QString>

#include <memory>

class QLockFile;

// Keeps a second copy of the program (or a second data module in the same one) off a file in
// use: an exclusive lock (flock) on a lock file beside it. The system releases the lock when
// the program ends, however it ends, so the file a crashed program left behind is simply taken
// over. The file holds the process id, the program file, the host, the machine and the boot,
// as Qt's QLockFile writes them, for the reader and for earlier versions of the program,
// which judge the file by that.
//
// A lock file written on another computer counts as held, whether or not its program
// still runs, as with QLockFile: it is removed by hand after a crash there.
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
        KeinSchreibrecht, // the folder may not be written to: nobody can lock, or change, the file
        Fehler,           // the lock file could not be made or locked; fehlernummer() says why
    };

    explicit Dateisperre(QString sperrdatei);
    ~Dateisperre(); // releases the lock and removes the lock file
    Dateisperre(const Dateisperre &) = delete;
    Dateisperre &operator=(const Dateisperre &) = delete;

    Ergebnis nehmen();
    const QString &sperrdatei() const { return m_sperrdatei; }
    // The reason (errno) of the last Fehler; 0 otherwise.
    int fehlernummer() const { return m_fehlernummer; }

private:
    Ergebnis mitQLockFile();
    Ergebnis fehlschlag(int fehlernummer);

    QString m_sperrdatei;
    int m_fd = -1;
    int m_fehlernummer = 0;
    std::unique_ptr<QLockFile> m_ersatz;
};
