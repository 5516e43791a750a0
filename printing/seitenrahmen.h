#pragma once

#include <QDateTime>
#include <QString>

class Berichtsschreiber;
class TSettings;
struct TVerein;

// The page header and footer of every printed list: the association name and the organiser
// above a rule at the top; a rule, the print date and time, the version and the page number
// at the foot.
struct Seitenrahmen
{
    QString verband;
    QString veranst1;
    QString veranst2;
    QString version;
    QDateTime gedruckt = QDateTime::currentDateTime();

    // The association and organiser from the INI file, the version given.
    static Seitenrahmen aus(const TSettings &settings, const QString &version);

    // Installs header and footer on the writer.
    void anwenden(Berichtsschreiber &schreiber) const;
};

void SeitenKopf(Berichtsschreiber &s, const Seitenrahmen &rahmen);
void SeitenFuss(Berichtsschreiber &s, const Seitenrahmen &rahmen);
void Trennlinie(Berichtsschreiber &s);
// The centred report title and, below it, the club with its sport year; the section font
// is left to the caller.
void TitelUndVerein(Berichtsschreiber &s, const QString &titel, const TVerein &verein);
