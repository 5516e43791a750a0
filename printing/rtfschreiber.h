#pragma once

#include "berichtsschreiber.h"

#include <QByteArray>

// The report writer for an RTF file: every line becomes a paragraph whose texts stand at
// tab stops of their own (left, centred or right, as laid out), every new page a page
// break. Lines, boxes and shades are not written. Every cell of a tab line gets its tab, also
// when it is empty, and a text that would reach into the next cell is cut at its cell's edge,
// so the paragraphs of a table keep their columns (also when pasted into a spreadsheet). The file is Windows-1252 text with CR LF
// line ends; characters outside ASCII are escaped (\'e4), those outside Windows-1252 as \u.
class RtfSchreiber : public Berichtsschreiber
{
public:
    RtfSchreiber();

    // The complete file (header, paragraphs, closing brace) as it stands now.
    QByteArray inhalt() const;
    // Replaces the file only with the complete new one; raises a Fehler naming the file when
    // it cannot be written (the old file stays).
    void speichern(const QString &pfad) const;

    // One text as RTF (escapes).
    static QByteArray kodieren(const QString &text);

protected:
    void textAusgeben(double x, double y, Ausrichtung ausrichtung, const QString &text, const Schrift &schrift,
                      const QRectF &zelle) override;
    void zelleAusgeben(const Zellentext &zelle) override;
    void linieAusgeben(double, double, double, double, double) override {}
    void seiteBegonnen() override;
    void zeileBeendet() override;
    void seiteBeendet() override;

private:
    struct Stueck
    {
        double x;
        Ausrichtung ausrichtung;
        QString text;
        Schrift schrift;
        bool zelle = false; // a cell of a tab line: always reached by a tab
    };

    QByteArray absatz(const QList<Stueck> &zeile) const;

    QByteArray m_text;
    QList<Stueck> m_zeile;
    bool m_ersteSeite = true;
};
