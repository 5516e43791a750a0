#pragma once

#include "berichtsdokument.h"

#include <QFontMetricsF>
#include <QHash>
#include <QList>
#include <QSizeF>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

// Box lines of a tab cell, combined as a set.
namespace Rahmen {
inline constexpr int Links = 1;
inline constexpr int Rechts = 2;
inline constexpr int Oben = 4;
inline constexpr int Unten = 8;
inline constexpr int Kasten = 15;
} // namespace Rahmen

// A tab stop: a cell of a line that a TAB character in a printed text moves to.
struct Tabulator
{
    static constexpr double NachVorigem = -1; // the cell starts at the previous cell's right edge

    double position = NachVorigem; // cm from the page's left edge
    Ausrichtung ausrichtung = Ausrichtung::Links;
    double breite = 0;      // cm
    double rand = 3;        // hundredths of an inch between the cell's edge and its text
    int rahmen = 0;         // Rahmen set
    int schattierung = -1;  // percent; -1: the writer's tab shade
};

// The text of one tab cell as the writer hands it to its output.
struct Zellentext
{
    QString text;          // may be empty: the cell is still part of its line
    double anker = 0;      // x the alignment refers to
    Ausrichtung ausrichtung = Ausrichtung::Links;
    double links = 0;      // the cell
    double rechts = 0;
    QRectF kasten;         // what paper cuts the text at (the box); empty: nothing
    bool letzte = false;   // no further cell of the set follows on this line
};

// The report writer that the lists and the handover protocol lay out on: a page in
// centimetres with the margins of the printed lists, a text cursor (x, and y on the
// baseline of the current line), a font, a pen and tab stops. It keeps the geometry itself,
// so the paper and the RTF output count lines and break pages alike; what is drawn goes to
// the subclass.
class Berichtsschreiber
{
public:
    Berichtsschreiber();
    virtual ~Berichtsschreiber();
    Berichtsschreiber(const Berichtsschreiber &) = delete;
    Berichtsschreiber &operator=(const Berichtsschreiber &) = delete;

    // Page header and footer, called at the top and at the foot of every page.
    std::function<void(Berichtsschreiber &)> seitenKopf;
    std::function<void(Berichtsschreiber &)> seitenFuss;

    // Starts page 1 (header) / ends the last page (footer).
    void beginnen();
    void beenden();

    // --- Geometry (cm from the page's top left corner) ---
    static constexpr double RandLinks = 2.0;
    static constexpr double RandRechts = 1.5;
    static constexpr double RandOben = 1.25;
    static constexpr double RandUnten = 2.0;
    // The paper as the page stands (width, height in cm); A4 portrait unless set before
    // beginnen().
    virtual void papierSetzen(const QSizeF &cm) { m_papier = cm; }
    QSizeF papier() const { return m_papier; }
    double abschnittLinks() const { return RandLinks; }
    double abschnittRechts() const { return m_papier.width() - RandRechts; }
    double abschnittOben() const { return RandOben; }
    double abschnittUnten() const { return m_papier.height() - RandUnten; }
    double abschnittMitte() const { return abschnittLinks() + (abschnittRechts() - abschnittLinks()) / 2; }

    double x = RandLinks;
    double y = RandOben;

    // Line metrics of the current font (cm).
    double zeilenhoehe() const;
    double oberlaenge() const;
    double unterlaenge() const;

    void neueZeile();
    // 0 when the bottom of the current line lies below the section's bottom, else the current
    // line plus the whole lines that fit below it.
    int zeilenUebrig() const;
    void neueSeite();
    int aktuelleSeite() const { return m_seite; }

    // Cursor on the first line of the section / on the section's last line.
    void aufErsteZeile();
    void aufLetzteZeile();

    // --- Font and pen ---
    void schriftSetzen(const QString &name, double groesse); // styles off
    void fett(bool an) { m_schrift.fett = an; }
    void kursiv(bool an) { m_schrift.kursiv = an; }
    void durchgestrichen(bool an) { m_schrift.durchgestrichen = an; }
    const Schrift &schrift() const { return m_schrift; }
    // Pen width in hundredths of an inch (solid black).
    void stiftSetzen(double hundertstelZoll) { m_stift = hundertstelZoll * 2.54 / 100; }
    double stiftBreite() const { return m_stift; } // cm

    void linie(double x1, double y1, double x2, double y2);

    // --- Text ---
    // Prints at the cursor; every TAB moves to the next tab stop and the text up to the next
    // TAB goes into that tab's cell.
    void drucke(const QString &text);
    void druckeZeile(const QString &text);
    void druckeLinks(const QString &text, double x);
    void druckeMitte(const QString &text, double x);
    void druckeRechts(const QString &text, double x);
    // Width of a text in the current font (cm).
    double textBreite(const QString &text) const;
    // A TAB, CR or LF inside a text would move it to another cell or line: each becomes a blank.
    static QString Einzeilig(const QString &text);

    // --- Tab stops ---
    void tabsLoeschen() { m_tabs.clear(); }
    void tabSetzen(const Tabulator &tab);
    void setTabSchattierung(int prozent) { m_tabSchattierung = prozent; }
    int tabAnzahl() const { return static_cast<int>(m_tabs.size()); }

protected:
    // What the subclass draws. x is the anchor of the alignment; zelle the cell (may be empty).
    virtual void textAusgeben(double x, double y, Ausrichtung ausrichtung, const QString &text, const Schrift &schrift,
                              const QRectF &zelle) = 0;
    virtual void linieAusgeben(double x1, double y1, double x2, double y2, double breite) = 0;
    virtual void flaecheAusgeben(const QRectF &flaeche, int prozent) { (void)flaeche; (void)prozent; }
    // A cell of a tab line; by default its text, when it has one, is drawn at the anchor.
    virtual void zelleAusgeben(const Zellentext &zelle);
    virtual void seiteBegonnen() {}
    virtual void zeileBeendet() {}
    // The page ends on the line the cursor stands on; by default that line ends as any other.
    virtual void seiteBeendet() { zeileBeendet(); }

private:
    struct Zelle
    {
        Tabulator tab;
        double links = 0;
    };
    void zelleDrucken(const Zelle &zelle, const QString &text, bool letzte);
    // The metrics of a font and the widths of the texts measured in it.
    struct Messung
    {
        Schrift schrift;
        QFontMetricsF metrik;
        QHash<QString, double> breiten; // cm
    };
    static constexpr qsizetype GemesseneTexte = 4096; // kept per font
    // The measures of the current font, made once per font.
    Messung &messung() const;
    const QFontMetricsF &metrik() const;

    QSizeF m_papier = Berichtsdokument::A4;
    Schrift m_schrift;
    double m_stift = 0.0254;
    QList<Zelle> m_tabs;
    int m_tabSchattierung = 0;
    int m_naechsterTab = 0; // the tab the next TAB of this line moves to
    int m_seite = 0;
    mutable std::vector<std::unique_ptr<Messung>> m_messungen;
    mutable Messung *m_messung = nullptr;
};
