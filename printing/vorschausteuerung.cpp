/*
 * Pure arithmetic behind the preview controls, with no widget state: the conversions between track
 * bar position and zoom, the clamping of the zoom, parsing of the page field, splitting a page
 * range into print jobs, and the proposed PDF path.
 */
#include "vorschausteuerung.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace Vorschau {

int ZoomAusPosition(int position)
{
    // Integer division truncates: position 3 gives 7 * 125 / 10 = 87.
    return (ZoomMax - position) * 125 / ZoomMax;
}

int PositionAusZoom(double zoom)
{
    // Zoom 87 gives 6.96, which rounds to 7, so the position is 3.
    const double wert = ZoomMax * zoom / 125;
    // Round halves to even, as the old runtime did.
    const double gerundet = std::nearbyint(wert);
    return std::clamp(ZoomMax - static_cast<int>(gerundet), 0, ZoomMax);
}

double ZoomBegrenzt(double zoom)
{
    if (zoom < 10)
        return 10;
    if (zoom >= 200)
        return 200;
    return zoom;
}

int SeiteAusEingabe(const QString &text, int seitenzahl)
{
    bool ok = false;
    // Leading and trailing blanks are ignored; a failed parse counts as 0, which the last check
    // raises to 1.
    int n = text.trimmed().toInt(&ok);
    if (!ok)
        n = 0;
    if (seitenzahl < n)
        n = seitenzahl;
    if (n < 1)
        n = 1;
    return n;
}

QList<QPair<int, int>> Druckauftraege(int von, int bis, int kopien, bool sortiert)
{
    QList<QPair<int, int>> auftraege;
    if (von > bis)
        return auftraege;
    // Zero or negative copies still give one set of jobs.
    kopien = std::max(kopien, 1);
    if (sortiert) {
        for (int k = 0; k < kopien; ++k)
            auftraege << qMakePair(von, bis);
    } else {
        for (int seite = von; seite <= bis; ++seite)
            for (int k = 0; k < kopien; ++k)
                auftraege << qMakePair(seite, seite);
    }
    return auftraege;
}

QString PdfDatei(const QString &bisher, const QString &bericht, const QString &heimordner)
{
    // Only the folder of the previous file is kept; the report name always supplies the file name.
    const QString ordner = bisher.isEmpty() ? heimordner : QFileInfo(bisher).absolutePath();
    return QDir(ordner).filePath(bericht + QStringLiteral(".pdf"));
}

} // namespace Vorschau
