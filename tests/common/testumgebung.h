#pragma once

#include <QString>
#include <QTemporaryDir>

class Database;

// A temporary program folder for one test: Programmordner points at it, DB/ holds a fresh
// delivered database, and the folder is removed afterwards.
class TestUmgebung
{
public:
    TestUmgebung();
    ~TestUmgebung();

    QString ordner() const;                // with trailing '/'
    QString datenbankPfad() const;         // DB/Skarbel.mdb
    QString datei(const QString &name) const;
    // Writes a text file (UTF-8) relative to the folder, creating folders on the way.
    QString schreiben(const QString &name, const QByteArray &inhalt) const;

    // Opens the delivered database of this folder with the settings table created.
    void oeffnen(Database &db) const;

    // The source tree's folder (for examples/ and test data files).
    static QString quellordner();

private:
    QTemporaryDir m_dir;
};
