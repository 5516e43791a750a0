#pragma once

#include <QAbstractScrollArea>
#include <QImage>

class Berichtsdokument;

// The preview area of the print form: one page of a report at a time, drawn only when it is
// shown, at a zoom where 1 is the paper's own size on the screen. A report of hundreds of
// pages costs no more to show than one page; paging draws the next page when it comes into
// view. Without a report the area stays empty.
class Seitenansicht : public QAbstractScrollArea
{
    Q_OBJECT

public:
    // What a change of the area's size does to the zoom.
    enum class Anpassung { Keine, GanzeSeite, Seitenbreite };

    explicit Seitenansicht(QWidget *parent = nullptr);

    // The report shown (not owned; nullptr: none); shows its first page.
    void dokumentSetzen(const Berichtsdokument *dokument);
    int seitenzahl() const;
    int aktuelleSeite() const { return m_dokument ? m_seite : 0; }
    // Pages outside the report are kept within it.
    void seiteZeigen(int seite);

    double zoom() const { return m_zoom; }
    void zoomSetzen(double faktor); // the fitting ends
    void seitenbreite();            // fits the page's width, also after every resize
    void ganzeSeite();              // fits the whole page, also after every resize
    Anpassung anpassung() const { return m_anpassung; }
    // Draws the page shown again (after a change of the report's pages).
    void neuZeichnen();

signals:
    // The page shown or the zoom changed.
    void ansichtGeaendert();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    double pixelProCm(double zoom) const;
    QSize seitenGroesse(double zoom) const; // pixels
    void anpassungSetzen(Anpassung anpassung);
    void anpassen();
    void bereicheSetzen();
    const QImage &seitenbild();

    const Berichtsdokument *m_dokument = nullptr;
    int m_seite = 1;
    double m_zoom = 1.0;
    Anpassung m_anpassung = Anpassung::Keine;
    QImage m_bild;          // the page shown, at the zoom shown
    int m_bildSeite = 0;    // 0: to be drawn
    double m_bildZoom = 0;
};
