#pragma once

#include <QFont>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;
class QPagedPaintDevice;

// A font as the reports name it: "Arial" stands for Liberation Sans, its metric twin, so a
// page measures the same on every machine.
struct Schrift
{
    QString name = QStringLiteral("Arial");
    double groesse = 10; // points
    bool fett = false;
    bool kursiv = false;
    bool durchgestrichen = false;

    QFont qfont() const;
    bool operator==(const Schrift &) const = default;
};

enum class Ausrichtung : quint8 { Links, Mitte, Rechts };

// One drawn thing of a page. Positions are centimetres from the page's top left corner.
struct Element
{
    enum Art : quint8 { Text, Linie, Flaeche };
    Art art = Text;
    QPointF a;      // text: anchor on the baseline; line: start; area: top left
    QPointF b;      // line: end; area: bottom right
    double wert = 0; // line: pen width in cm; area: grey in percent
    Ausrichtung ausrichtung = Ausrichtung::Links; // text starts at, is centred on or ends at a.x
    QString text;
    Schrift schrift;
    QRectF zelle;   // text is clipped to it (cells of tab stops); empty: not clipped
};

// The report file: the pages of a report as drawing elements, written and read back by the
// preview and the printer. It draws its pages on any painter, so the preview, the printer
// and a PDF file show the same layout.
class Berichtsdokument
{
public:
    static constexpr double Breite = 21.0;  // A4 in cm, the paper unless another is chosen
    static constexpr double Hoehe = 29.7;
    static constexpr QSizeF A4{Breite, Hoehe};

    QList<QList<Element>> seiten;
    QString titel; // the print job's title
    QSizeF papier = A4; // cm, as the page stands (landscape: wider than high)

    int seitenzahl() const { return static_cast<int>(seiten.size()); }
    // All texts of a page (1-based) in the order they were laid out, one per element.
    QStringList texte(int seite) const;

    // Draws page n (1-based) with the painter's origin at the page's top left corner.
    void seiteZeichnen(QPainter &painter, int seite) const;
    // Draws the pages von..bis (1-based) on a paged device, one device page each.
    void drucken(QPagedPaintDevice &geraet, int von, int bis) const;
    // Draws the pages given (1-based, in this order) as one print job.
    void drucken(QPagedPaintDevice &geraet, const QList<int> &seitenfolge) const;

    // Writes the file under a temporary name and renames it, so no half file remains.
    // Raises a Fehler when the file cannot be written.
    void speichern(const QString &pfad) const;
    // Raises a Fehler when the file cannot be read or is no report file.
    static Berichtsdokument laden(const QString &pfad);

    // The report as a PDF file on its paper, for tests and for looking at a layout.
    void alsPdf(const QString &pfad) const;
};
