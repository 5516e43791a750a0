#pragma once

#include <QList>
#include <QPair>
#include <QString>

// The arithmetic of the print preview, kept apart from the widgets: the zoom track bar
// (positions 0 at the top to 10, a smaller position a larger zoom), the page field, the
// print jobs of a page range and the file a print to PDF proposes.
namespace Vorschau {

inline constexpr int ZoomMax = 10;

// Track bar position -> zoom in percent: (10 - position) * 125 div 10.
int ZoomAusPosition(int position);
// Zoom in percent -> track bar position: 10 - Round(10 * zoom / 125), halves to even,
// kept within 0 to 10.
int PositionAusZoom(double zoom);
// What the preview shows for a zoom it is given: below 10 becomes 10, 200 and more 200.
double ZoomBegrenzt(double zoom);

// The page shown after the page field was left: a text that is not a number counts as 0 and
// becomes 1, a number above the page count becomes the page count.
int SeiteAusEingabe(const QString &text, int seitenzahl);

// The print jobs (first and last page, one copy each) for pages von..bis in kopien copies.
// Collated copies come as complete sets, one job per copy; otherwise page by page, each
// page as many times as there are copies. Nothing when von > bis.
QList<QPair<int, int>> Druckauftraege(int von, int bis, int kopien, bool sortiert);

// The file a print to PDF proposes: the report's own name with ".pdf", in the folder of the
// file printed to last (bisher), or in the home folder before the first.
QString PdfDatei(const QString &bisher, const QString &bericht, const QString &heimordner);

} // namespace Vorschau
