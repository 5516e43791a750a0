#pragma once

#include "berichtsschreiber.h"

#include <QSet>

// The report writer for paper: records the pages into a report file (Berichtsdokument) that
// the preview shows and the printer prints.
class Papierschreiber : public Berichtsschreiber
{
public:
    explicit Papierschreiber(const QString &titel = QStringLiteral("Ergebniseingabeliste"));

    void papierSetzen(const QSizeF &cm) override
    {
        Berichtsschreiber::papierSetzen(cm);
        m_dok.papier = cm;
    }

    const Berichtsdokument &dokument() const { return m_dok; }
    Berichtsdokument &dokument() { return m_dok; }

protected:
    void textAusgeben(double x, double y, Ausrichtung ausrichtung, const QString &text, const Schrift &schrift,
                      const QRectF &zelle) override;
    void linieAusgeben(double x1, double y1, double x2, double y2, double breite) override;
    void flaecheAusgeben(const QRectF &flaeche, int prozent) override;
    void seiteBegonnen() override;

private:
    // How many of the page's last lines a new line is joined to: a row of boxed cells.
    static constexpr qsizetype Rueckblick = 16;

    Seite &seite();

    Berichtsdokument m_dok;
    QSet<QString> m_texte; // every text laid out so far, shared by the pages
};
