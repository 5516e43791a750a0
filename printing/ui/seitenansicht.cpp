/*
 * Shows one page of a report in a scroll area and renders it into a cached image only when it is
 * painted. The zoom is either set directly or fitted by anpassen, which runs again on every
 * resize; bereicheSetzen then derives the scroll ranges from the page's pixel size plus a Rand
 * margin on each side. paintEvent draws the cached image, shifted by the scroll values. The cache
 * is keyed on page and zoom, so a change of either redraws the page on the next paint. Fitting
 * must run before bereicheSetzen, because the ranges depend on the zoom it sets.
 */
#include "seitenansicht.h"

#include "berichtsdokument.h"

#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace {

constexpr int Rand = 6; // pixels of background around the page

} // namespace

Seitenansicht::Seitenansicht(QWidget *parent) : QAbstractScrollArea(parent)
{
    setBackgroundRole(QPalette::Dark);
    viewport()->setBackgroundRole(QPalette::Dark);
    // Filling the viewport with the dark role gives the background around the page and behind a
    // page narrower than the view.
    viewport()->setAutoFillBackground(true);
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setSingleStep(20);
}

void Seitenansicht::dokumentSetzen(const Berichtsdokument *dokument)
{
    m_dokument = dokument;
    m_seite = 1;
    // Page 0 marks the cache as stale, and releasing m_bild drops the previous report's image at
    // once.
    m_bildSeite = 0;
    m_bild = QImage();
    // Fitting comes first so that the ranges use the new zoom; without a report anpassen does
    // nothing and seitenGroesse is empty, which leaves both ranges at 0.
    anpassen();
    bereicheSetzen();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    viewport()->update();
    emit ansichtGeaendert();
}

int Seitenansicht::seitenzahl() const
{
    return m_dokument ? m_dokument->seitenzahl() : 0;
}

void Seitenansicht::seiteZeigen(int seite)
{
    if (!m_dokument)
        return;
    // With 7 pages, 9 becomes 7 and 0 becomes 1; the max(1, …) keeps the upper bound from falling
    // below 1 for a report without pages.
    seite = std::clamp(seite, 1, std::max(1, seitenzahl()));
    if (seite == m_seite)
        return;
    m_seite = seite;
    // A new page starts at its top, while the horizontal position is kept.
    verticalScrollBar()->setValue(0);
    viewport()->update();
    emit ansichtGeaendert();
}

void Seitenansicht::zoomSetzen(double faktor)
{
    // Fitting ends even when the factor equals the current zoom and the call returns early.
    m_anpassung = Anpassung::Keine;
    // The floor keeps the dots per inch derived from the zoom positive.
    faktor = std::max(faktor, 0.01);
    if (faktor == m_zoom)
        return;
    m_zoom = faktor;
    bereicheSetzen();
    viewport()->update();
    emit ansichtGeaendert();
}

void Seitenansicht::seitenbreite()
{
    anpassungSetzen(Anpassung::Seitenbreite);
}

void Seitenansicht::ganzeSeite()
{
    anpassungSetzen(Anpassung::GanzeSeite);
}

void Seitenansicht::anpassungSetzen(Anpassung anpassung)
{
    m_anpassung = anpassung;
    const double vorher = m_zoom;
    anpassen();
    bereicheSetzen();
    viewport()->update();
    // Switching only the mode does not emit the signal; it is emitted only when the fitted zoom
    // actually differs.
    if (m_zoom != vorher)
        emit ansichtGeaendert();
}

void Seitenansicht::neuZeichnen()
{
    // 0 never equals a shown page, since pages start at 1, so the next paint renders again.
    m_bildSeite = 0;
    bereicheSetzen();
    viewport()->update();
}

// Rounds the same way as seitenbild, so the image size matches the resolution stored on it; at 96
// dpi and zoom 1.25 this gives 120 dpi, or about 47.24 px per cm.
double Seitenansicht::pixelProCm(double zoom) const
{
    // The page is drawn at a whole number of dots per inch, as an image measures it.
    return std::max(1L, std::lround(logicalDpiX() * zoom)) / 2.54;
}

QSize Seitenansicht::seitenGroesse(double zoom) const
{
    if (!m_dokument)
        return QSize();
    const double proCm = pixelProCm(zoom);
    // Rounding up keeps the whole paper on the image: 21 cm at 47.244 px/cm is 992.1, which
    // becomes 993 px.
    return QSize(static_cast<int>(std::ceil(m_dokument->papier.width() * proCm)),
                 static_cast<int>(std::ceil(m_dokument->papier.height() * proCm)));
}

void Seitenansicht::anpassen()
{
    if (!m_dokument || m_anpassung == Anpassung::Keine)
        return;
    // This is the viewport size as it would be without scroll bars, so the fit does not depend on
    // whether a bar is showing now.
    const QSize flaeche = maximumViewportSize();
    const double breiteBei1 = m_dokument->papier.width() * logicalDpiX() / 2.54;
    const double hoeheBei1 = m_dokument->papier.height() * logicalDpiX() / 2.54;
    if (breiteBei1 <= 0 || hoeheBei1 <= 0)
        return;
    // A viewport 800 px wide with paper 21 cm wide at 96 dpi: breiteBei1 is 793.7, so the zoom is
    // 788 / 793.7 ≈ 0.993.
    double zoom = (flaeche.width() - 2 * Rand) / breiteBei1;
    if (m_anpassung == Anpassung::GanzeSeite) {
        zoom = std::min(zoom, (flaeche.height() - 2 * Rand) / hoeheBei1);
    } else if (hoeheBei1 * zoom + 2 * Rand > flaeche.height()) {
        // The page runs below the area: the vertical scroll bar takes its width.
        zoom = (flaeche.width() - verticalScrollBar()->sizeHint().width() - 2 * Rand) / breiteBei1;
    }
    // Whole dots per inch, rounded down, so the page drawn never needs a scroll bar sideways.
    const double dpi = std::max(1.0, std::floor(logicalDpiX() * zoom));
    // In that example floor(95.3) = 95 dpi, so the zoom is 95/96; the page is then 786 px, plus 12
    // px of margin makes 798 ≤ 800.
    m_zoom = dpi / logicalDpiX();
}

void Seitenansicht::bereicheSetzen()
{
    const QSize seite = seitenGroesse(m_zoom);
    const QSize sicht = viewport()->size();
    // The range is the page plus both margins minus the view, and 0 when everything fits.
    horizontalScrollBar()->setRange(0, std::max(0, seite.width() + 2 * Rand - sicht.width()));
    horizontalScrollBar()->setPageStep(sicht.width());
    verticalScrollBar()->setRange(0, std::max(0, seite.height() + 2 * Rand - sicht.height()));
    verticalScrollBar()->setPageStep(sicht.height());
}

const QImage &Seitenansicht::seitenbild()
{
    if (m_bildSeite == m_seite && m_bildZoom == m_zoom && !m_bild.isNull())
        return m_bild;
    const long dpi = std::max(1L, std::lround(logicalDpiX() * m_zoom));
    m_bild = QImage(seitenGroesse(m_zoom), QImage::Format_RGB32);
    // At 120 dpi this is about 4724 dots per metre, so a painter on the image reports that
    // resolution to seiteZeichnen.
    const int proMeter = static_cast<int>(std::lround(dpi / 0.0254));
    m_bild.setDotsPerMeterX(proMeter);
    m_bild.setDotsPerMeterY(proMeter);
    // A new RGB32 image holds undefined pixels, so it must be filled white before the report draws
    // on it.
    m_bild.fill(Qt::white);
    QPainter maler(&m_bild);
    m_dokument->seiteZeichnen(maler, m_seite);
    maler.end();
    m_bildSeite = m_seite;
    m_bildZoom = m_zoom;
    return m_bild;
}

void Seitenansicht::paintEvent(QPaintEvent *)
{
    if (!m_dokument || seitenzahl() == 0)
        return;
    const QImage &bild = seitenbild();
    const QSize sicht = viewport()->size();
    // The page is centred when it fits with its margins; otherwise it follows the horizontal
    // scroll value. Vertically it always hangs from the top margin.
    const int x = bild.width() + 2 * Rand <= sicht.width() ? (sicht.width() - bild.width()) / 2
                                                           : Rand - horizontalScrollBar()->value();
    const int y = Rand - verticalScrollBar()->value();
    QPainter maler(viewport());
    maler.drawImage(x, y, bild);
}

void Seitenansicht::resizeEvent(QResizeEvent *event)
{
    // The base class runs first so that the viewport already has its new size when the fit and the
    // ranges are computed.
    QAbstractScrollArea::resizeEvent(event);
    const double vorher = m_zoom;
    anpassen();
    bereicheSetzen();
    if (m_zoom != vorher)
        emit ansichtGeaendert();
}

void Seitenansicht::scrollContentsBy(int, int)
{
    // Scrolling only changes the offsets read in paintEvent, so a full repaint is needed to move
    // the page.
    viewport()->update();
}
