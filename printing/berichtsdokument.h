#pragma once

#include <QFont>
#include <QLineF>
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

// One text of a page (a cell's text, a title, a footer). Positions are centimetres from the
// page's top left corner.
struct Element
{
    QPointF a;      // anchor on the baseline
    Ausrichtung ausrichtung = Ausrichtung::Links; // the text starts at, is centred on or ends at a.x
    QString text;
    Schrift schrift;
    QRectF zelle;   // the text is clipped to it (cells of tab stops); empty: not clipped
};

// One rule or box line of a page, in centimetres.
struct Strich
{
    QLineF linie;
    double breite = 0; // pen width
};

// A grey area of a page (a shaded cell), in centimetres.
struct Flaeche
{
    QRectF rechteck;
    int prozent = 0; // grey in percent
};

// One page: its areas lie below its lines, its lines below its texts. A boxed table holds
// a few hundred box lines per page; they are kept as bare segments and drawn as one path
// per pen width, so a page is a few hundred texts and a list of lines, not one object for
// every stroke.
struct Seite
{
    QList<Flaeche> flaechen;
    QList<Strich> linien;
    QList<Element> texte;
};

Q_DECLARE_TYPEINFO(Schrift, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(Element, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(Strich, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(Flaeche, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(Seite, Q_RELOCATABLE_TYPE);

// The report file: the pages of a report as drawing elements, written and read back by the
// preview and the printer. It draws its pages on any painter, so the preview, the printer
// and a PDF file show the same layout.
class Berichtsdokument
{
public:
    static constexpr double Breite = 21.0;  // A4 in cm, the paper unless another is chosen
    static constexpr double Hoehe = 29.7;
    static constexpr QSizeF A4{Breite, Hoehe};

    QList<Seite> seiten;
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
