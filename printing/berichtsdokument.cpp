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
#include <optional>

namespace {

constexpr quint32 kennung = 0x534B4252; // "SKBR"
constexpr quint16 version = 3; // 2: the paper size; 3: a page's areas, lines and texts apart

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
    return s << e.a << quint8(e.ausrichtung) << e.text << e.schrift << e.zelle;
}

QDataStream &operator>>(QDataStream &s, Element &e)
{
    quint8 ausrichtung = 0;
    s >> e.a >> ausrichtung >> e.text >> e.schrift >> e.zelle;
    e.ausrichtung = static_cast<Ausrichtung>(ausrichtung);
    return s;
}

QDataStream &operator<<(QDataStream &s, const Strich &l)
{
    return s << l.linie << l.breite;
}

QDataStream &operator>>(QDataStream &s, Strich &l)
{
    return s >> l.linie >> l.breite;
}

QDataStream &operator<<(QDataStream &s, const Flaeche &f)
{
    return s << f.rechteck << qint32(f.prozent);
}

QDataStream &operator>>(QDataStream &s, Flaeche &f)
{
    qint32 prozent = 0;
    s >> f.rechteck >> prozent;
    f.prozent = prozent;
    return s;
}

template <typename T>
void listeSchreiben(QDataStream &s, const QList<T> &liste)
{
    s << static_cast<qint32>(liste.size());
    for (const T &t : liste)
        s << t;
}

// False when the stream broke or the count is no count.
template <typename T>
bool listeLesen(QDataStream &s, QList<T> &liste)
{
    qint32 n = 0;
    s >> n;
    if (n < 0)
        return false;
    for (qint32 i = 0; i < n && s.status() == QDataStream::Ok; ++i) {
        T t;
        s >> t;
        liste << t;
    }
    return s.status() == QDataStream::Ok;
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
    for (const Element &e : seiten.at(seite - 1).texte)
        liste << e.text;
    return liste;
}

void Berichtsdokument::seiteZeichnen(QPainter &painter, int seite) const
{
    if (seite < 1 || seite > seitenzahl())
        return;
    const Seite &s = seiten.at(seite - 1);
    const double proCm = painter.device()->logicalDpiX() / 2.54;
    const auto punkt = [proCm](const QPointF &p) { return p * proCm; };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (const Flaeche &f : s.flaechen) {
        const int grau = qBound(0, 255 - static_cast<int>(f.prozent * 255 / 100), 255);
        painter.fillRect(QRectF(punkt(f.rechteck.topLeft()), punkt(f.rechteck.bottomRight())), QColor(grau, grau, grau));
    }
    // The lines of one pen width go out as one path.
    QList<QLineF> zug;
    for (qsizetype i = 0; i < s.linien.size();) {
        const double breite = s.linien.at(i).breite;
        zug.clear();
        for (; i < s.linien.size() && s.linien.at(i).breite == breite; ++i)
            zug << QLineF(punkt(s.linien.at(i).linie.p1()), punkt(s.linien.at(i).linie.p2()));
        // Never thinner than one device dot.
        painter.setPen(QPen(Qt::black, std::max(1.0, breite * proCm), Qt::SolidLine, Qt::SquareCap));
        painter.drawLines(zug);
    }
    painter.setPen(Qt::black);
    // The font changes seldom: it is set, and measured, only when it does.
    const Schrift *schrift = nullptr;
    std::optional<QFontMetricsF> fm;
    for (const Element &e : s.texte) {
        if (!schrift || !(e.schrift == *schrift)) {
            schrift = &e.schrift;
            const QFont font = e.schrift.qfont();
            painter.setFont(font);
            fm.emplace(font, painter.device());
        }
        const bool zuschneiden = !e.zelle.isEmpty();
        double breite = 0;
        if (e.ausrichtung != Ausrichtung::Links || zuschneiden)
            breite = fm->horizontalAdvance(e.text);
        double x = e.a.x() * proCm;
        if (e.ausrichtung == Ausrichtung::Mitte)
            x -= breite / 2;
        else if (e.ausrichtung == Ausrichtung::Rechts)
            x -= breite;
        // A text inside its cell needs no clip; only one that reaches past it is cut.
        const QRectF zelle(punkt(e.zelle.topLeft()), punkt(e.zelle.bottomRight()));
        const bool ragtHinaus = zuschneiden && (x < zelle.left() || x + breite > zelle.right());
        if (ragtHinaus) {
            painter.save();
            painter.setClipRect(zelle);
        }
        painter.drawText(QPointF(x, e.a.y() * proCm), e.text);
        if (ragtHinaus)
            painter.restore();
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
    // Room for the whole file at once: a buffer that doubles as it fills would hold twice
    // the file for a moment.
    qsizetype groesse = 64;
    for (const Seite &seite : seiten) {
        groesse += 12 + seite.flaechen.size() * 36 + seite.linien.size() * 40;
        for (const Element &e : seite.texte)
            groesse += 90 + 2 * (e.text.size() + e.schrift.name.size());
    }
    QByteArray bytes;
    bytes.reserve(groesse);
    QDataStream s(&bytes, QIODevice::WriteOnly);
    s.setVersion(QDataStream::Qt_6_4);
    s << kennung << version << titel << papier << static_cast<qint32>(seiten.size());
    for (const Seite &seite : seiten) {
        listeSchreiben(s, seite.flaechen);
        listeSchreiben(s, seite.linien);
        listeSchreiben(s, seite.texte);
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
    bool ganz = true;
    for (qint32 i = 0; i < anzahl && ganz; ++i) {
        Seite seite;
        ganz = listeLesen(s, seite.flaechen) && listeLesen(s, seite.linien) && listeLesen(s, seite.texte);
        dok.seiten << seite;
    }
    if (!ganz || s.status() != QDataStream::Ok)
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
