#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// A second program, started anew rather than forked: it inherits nothing of this process,
// neither its locks nor its note of the files it has locked, so it meets only what the
// system holds. It takes a lock (see tests/sperrhalter) and holds it until it is killed or
// released.
class FremdesProgramm
{
public:
    // "kennung" <file>, "datei" <lock file> or "datenbank" <folder>.
    FremdesProgramm(const QString &art, const QString &ziel);
    ~FremdesProgramm(); // killed, if still running
    FremdesProgramm(const FremdesProgramm &) = delete;
    FremdesProgramm &operator=(const FremdesProgramm &) = delete;

    // What it got: "Gesperrt", "Belegt", ... ("" when it did not report).
    const QString &ergebnis() const { return m_ergebnis; }
    bool haelt() const { return m_ergebnis == QStringLiteral("Gesperrt"); }
    // Killed (SIGKILL): it releases nothing by itself, as after a crash.
    void beenden();

    // Takes the lock, reports and ends at once.
    static QString versuchen(const QString &art, const QString &ziel);

private:
    QProcess m_prozess;
    QString m_ergebnis;
};
