#include "berichtsdokument.h"

#include "fehler.h"
#include "sicheredatei.h"

#include <QDataStream>
#include <QFile>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

namespace {

constexpr quint32 kennung = 0x534B4252; // "SKBR"
constexpr quint16 version = 2; // 2: the paper size

QDataStream &operator<<(QDataStream &s, const Schrift &f)
{
    return s << f.name << f.groesse << f.fett << f.kursiv << f.durchgestrichen;
}

QDataStream &operator>>(QDataStream &s, Schrift &f)
{
    return s >> f.name >> f.groesse >> f.fett >> f.kursiv >> f.durchgestrichen;
}

QDataStream &operator<<(QDataStream &s, const Element &e)
{
    return s << quint8(e.art) << e.a << e.b << e.wert << quint8(e.ausrichtung) << e.text << e.schrift << e.zelle;
}

QDataStream &operator>>(QDataStream &s, Element &e)
{
    quint8 art = 0;
    quint8 ausrichtung = 0;
    s >> art >> e.a >> e.b >> e.wert >> ausrichtung >> e.text >> e.schrift >> e.zelle;
    e.art = static_cast<Element::Art>(art);
    e.ausrichtung = static_cast<Ausrichtung>(ausrichtung);
    return s;
}

} // namespace

QFont Schrift::qfont() const
{
    QFont f(name.compare(QStringLiteral("Arial"), Qt::CaseInsensitive) == 0 ? QStringLiteral("Liberation Sans") : name);
    f.setPointSizeF(groesse);
    f.setBold(fett);
    f.setItalic(kursiv);
    f.setStrikeOut(durchgestrichen);
    // Hinting would make the widths depend on the device; the layout measures unhinted.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QStringList Berichtsdokument::texte(int seite) const
{
    QStringList liste;
    if (seite < 1 || seite > seitenzahl())
        return liste;
    for (const Element &e : seiten.at(seite - 1))
        if (e.art == Element::Text)
            liste << e.text;
    return liste;
}

void Berichtsdokument::seiteZeichnen(QPainter &painter, int seite) const
{
    if (seite < 1 || seite > seitenzahl())
        return;
    const double proCm = painter.device()->logicalDpiX() / 2.54;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (const Element &e : seiten.at(seite - 1)) {
        switch (e.art) {
        case Element::Linie: {
            // Never thinner than one device dot.
            QPen stift(Qt::black, std::max(1.0, e.wert * proCm), Qt::SolidLine, Qt::SquareCap);
            painter.setPen(stift);
            painter.drawLine(QPointF(e.a.x() * proCm, e.a.y() * proCm), QPointF(e.b.x() * proCm, e.b.y() * proCm));
            break;
        }
        case Element::Flaeche: {
            const int grau = qBound(0, 255 - static_cast<int>(e.wert * 255 / 100), 255);
            painter.fillRect(QRectF(e.a * proCm, e.b * proCm), QColor(grau, grau, grau));
            break;
        }
        case Element::Text: {
            const QFont font = e.schrift.qfont();
            painter.setFont(font);
            painter.setPen(Qt::black);
            const QFontMetricsF fm(font, painter.device());
            const double breite = fm.horizontalAdvance(e.text);
            double x = e.a.x() * proCm;
            if (e.ausrichtung == Ausrichtung::Mitte)
                x -= breite / 2;
            else if (e.ausrichtung == Ausrichtung::Rechts)
                x -= breite;
            if (!e.zelle.isEmpty()) {
                painter.save();
                painter.setClipRect(QRectF(e.zelle.topLeft() * proCm, e.zelle.bottomRight() * proCm));
            }
            painter.drawText(QPointF(x, e.a.y() * proCm), e.text);
            if (!e.zelle.isEmpty())
                painter.restore();
            break;
        }
        }
    }
    painter.restore();
}

void Berichtsdokument::drucken(QPagedPaintDevice &geraet, int von, int bis) const
{
    QList<int> folge;
    for (int seite = std::max(von, 1); seite <= std::min(bis, seitenzahl()); ++seite)
        folge << seite;
    drucken(geraet, folge);
}

void Berichtsdokument::drucken(QPagedPaintDevice &geraet, const QList<int> &seitenfolge) const
{
    QList<int> folge;
    for (int seite : seitenfolge)
        if (seite >= 1 && seite <= seitenzahl())
            folge << seite;
    if (folge.isEmpty())
        return;
    QPainter painter;
    if (!painter.begin(&geraet))
        throw Fehler(QStringLiteral("Der Drucker konnte nicht geöffnet werden."));
    for (int i = 0; i < folge.size(); ++i) {
        if (i > 0)
            geraet.newPage();
        seiteZeichnen(painter, folge.at(i));
    }
    painter.end();
}

void Berichtsdokument::speichern(const QString &pfad) const
{
    QByteArray bytes;
    QDataStream s(&bytes, QIODevice::WriteOnly);
    s.setVersion(QDataStream::Qt_6_4);
    s << kennung << version << titel << papier << static_cast<qint32>(seiten.size());
    for (const QList<Element> &seite : seiten) {
        s << static_cast<qint32>(seite.size());
        for (const Element &e : seite)
            s << e;
    }
    if (s.status() != QDataStream::Ok)
        throw Fehler(QStringLiteral("Die Datei %1 kann nicht geschrieben werden.").arg(pfad));
    DateiSicherSchreiben(pfad, bytes);
}

Berichtsdokument Berichtsdokument::laden(const QString &pfad)
{
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly))
        throw Fehler(QStringLiteral("Die Datei %1 kann nicht geöffnet werden.\n%2").arg(pfad, datei.errorString()));
    QDataStream s(&datei);
    s.setVersion(QDataStream::Qt_6_4);
    quint32 k = 0;
    quint16 v = 0;
    qint32 anzahl = 0;
    Berichtsdokument dok;
    s >> k >> v;
    if (k != kennung || v != version)
        throw Fehler(QStringLiteral("Die Datei %1 ist keine Druckdatei.").arg(pfad));
    s >> dok.titel >> dok.papier >> anzahl;
    if (anzahl < 0 || !(dok.papier.width() > 0 && dok.papier.height() > 0))
        throw Fehler(QStringLiteral("Die Datei %1 ist keine Druckdatei.").arg(pfad));
    for (qint32 i = 0; i < anzahl && s.status() == QDataStream::Ok; ++i) {
        qint32 n = 0;
        s >> n;
        QList<Element> seite;
        for (qint32 j = 0; j < n && s.status() == QDataStream::Ok; ++j) {
            Element e;
            s >> e;
            seite << e;
        }
        dok.seiten << seite;
    }
    if (s.status() != QDataStream::Ok)
        throw Fehler(QStringLiteral("Die Datei %1 ist beschädigt.").arg(pfad));
    return dok;
}

void Berichtsdokument::alsPdf(const QString &pfad) const
{
    QPdfWriter pdf(pfad);
    pdf.setResolution(1200);
    pdf.setTitle(titel);
    // QPageSize takes the paper upright; the orientation turns it.
    const bool quer = papier.width() > papier.height();
    const QSizeF hoch = quer ? papier.transposed() : papier;
    pdf.setPageLayout(QPageLayout(QPageSize(hoch * 10, QPageSize::Millimeter),
                                  quer ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    drucken(pdf, 1, std::max(1, seitenzahl()));
}
