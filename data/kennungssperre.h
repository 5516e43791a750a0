#pragma once

#include <QString>

#include <utility>

// Locks one file by its identity, whatever path leads to it: a symbolic link, a hard link
// or a share reached through two paths all meet the same lock. It is a record lock of the
// open file itself (an open-file-description lock) on one byte far beyond anything a file
// holds, so it never meets the locks SQLite takes on its database file, and the system
// releases it when the program ends, however it ends.
//
// The descriptor stays open until the object goes: closing any descriptor of a file drops
// the record locks the process holds on it, SQLite's included. So the object must outlive
// the database connection on the same file, and a second lock in the same process is
// refused without opening the file. Not for use from several threads at once.
class Kennungssperre
{
public:
    enum class Ergebnis {
        Gesperrt,      // this object holds the lock
        Belegt,        // another program (or object) holds it
        NichtMoeglich, // no lock here: the file may not be written, or the file system knows no such locks
    };

    explicit Kennungssperre(QString datei);
    ~Kennungssperre();
    Kennungssperre(const Kennungssperre &) = delete;
    Kennungssperre &operator=(const Kennungssperre &) = delete;

    Ergebnis nehmen();
    // The reason (errno) of the last NichtMoeglich; 0 otherwise.
    int fehlernummer() const { return m_fehlernummer; }

private:
    QString m_datei;
    int m_fd = -1;
    int m_fehlernummer = 0;
    std::pair<quint64, quint64> m_kennung; // device and inode of the locked file
};
