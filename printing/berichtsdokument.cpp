#include "berichtsdokument.h"

#include "fehler.h"
#include "sicheredatei.h"

#include <QHash>
#include <QFile>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <cstring>
#include <optional>
#include <vector>

namespace {

constexpr quint32 kennung = 0x534B4252; // "SKBR"
// 2: the paper size; 3: a page's areas, lines and texts apart; 4: every text, font and
// number stored once and then named by its number.
constexpr quint16 version = 4;

// The report file: a big list repeats its column positions, row heights, fonts, ages,
// disciplines and results on every page, so each value goes out in full only the first
// time and after that as its number in the order of first use. Numbers are written in 7-bit
// groups (small ones take one byte); coordinates are kept bit for bit.
class Kodierer
{
public:
    // The bytes go to ausgabe in pieces of about a megabyte: a report of thousands of pages
    // is never held twice, and the one buffer is used again for every piece.
    explicit Kodierer(const Stueckschreiber &ausgabe) : m_ausgabe(ausgabe) { m_bytes.reserve(stueck + (1 << 16)); }

    // Hands over what is written once a piece is full; weitergeben(true) hands over the rest.
    void weitergeben(bool alles = false)
    {
        if (m_bytes.empty() || (!alles && m_bytes.size() < stueck))
            return;
        m_ausgabe(QByteArrayView(m_bytes.data(), qsizetype(m_bytes.size())));
        m_bytes.clear();
    }

    void zahl(quint64 v)
    {
        while (v >= 0x80) {
            m_bytes.push_back(static_cast<char>(v | 0x80));
            v >>= 7;
        }
        m_bytes.push_back(static_cast<char>(v));
    }

    void vorzeichenzahl(qint64 v) { zahl((static_cast<quint64>(v) << 1) ^ static_cast<quint64>(v >> 63)); }

    void byte(quint8 b) { m_bytes.push_back(static_cast<char>(b)); }

    // 0 and the text when it is new, its number + 1 after that.
    void text(const QString &t)
    {
        if (!t.isNull()) {
            const auto it = m_texte.constFind(t);
            if (it != m_texte.constEnd())
                return zahl(*it + 1);
            m_texte.insert(t, static_cast<quint32>(m_texte.size()));
        }
        zahl(0);
        // Length + 1; 0 for a null text, which gets no number.
        zahl(t.isNull() ? 0 : static_cast<quint64>(t.size()) + 1);
        for (const QChar c : t) {
            const char16_t u = c.unicode();
            m_bytes.push_back(static_cast<char>(u & 0xFF));
            m_bytes.push_back(static_cast<char>(u >> 8));
        }
    }

    void koordinate(double d)
    {
        quint64 bits = 0;
        std::memcpy(&bits, &d, sizeof bits);
        const auto it = m_zahlen.constFind(bits);
        if (it != m_zahlen.constEnd())
            return zahl(*it + 1);
        m_zahlen.insert(bits, static_cast<quint32>(m_zahlen.size()));
        zahl(0);
        for (int i = 0; i < 8; ++i)
            m_bytes.push_back(static_cast<char>(bits >> (8 * i)));
    }

    void punkt(const QPointF &p)
    {
        koordinate(p.x());
        koordinate(p.y());
    }

    void rechteck(const QRectF &r)
    {
        koordinate(r.x());
        koordinate(r.y());
        koordinate(r.width());
        koordinate(r.height());
    }

    void schrift(const Schrift &f)
    {
        // A report uses a handful of fonts, mostly the one of the text before.
        if (m_letzteSchrift >= 0 && m_schriften.at(m_letzteSchrift) == f)
            return zahl(static_cast<quint64>(m_letzteSchrift) + 1);
        const qsizetype i = m_schriften.indexOf(f);
        if (i >= 0) {
            m_letzteSchrift = i;
            return zahl(static_cast<quint64>(i) + 1);
        }
        m_letzteSchrift = m_schriften.size();
        m_schriften << f;
        zahl(0);
        text(f.name);
        koordinate(f.groesse);
        byte(static_cast<quint8>((f.fett ? 1 : 0) | (f.kursiv ? 2 : 0) | (f.durchgestrichen ? 4 : 0)));
    }

private:
    static constexpr size_t stueck = 1 << 20;

    const Stueckschreiber &m_ausgabe;
    // Grown byte by byte: a plain vector, as a QByteArray checks for sharing at every byte.
    std::vector<char> m_bytes;
    QHash<QString, quint32> m_texte;
    QHash<quint64, quint32> m_zahlen;
    QList<Schrift> m_schriften;
    qsizetype m_letzteSchrift = -1;
};

// Reads what Kodierer wrote; anything that does not fit (a number past the end, an unknown
// number of a value) leaves ok() false and values that are empty.
class Dekodierer
{
public:
    Dekodierer(const QByteArray &bytes, qsizetype ab) : m_bytes(bytes), m_pos(ab) {}

    bool ok() const { return m_ok; }
    // Something read does not fit: the rest is not read.
    void fehler()
    {
        m_ok = false;
        m_pos = m_bytes.size();
    }
    qsizetype rest() const { return m_bytes.size() - m_pos; }

    quint64 zahl()
    {
        quint64 v = 0;
        for (int schieben = 0; schieben < 64; schieben += 7) {
            if (!genug(1))
                return 0;
            const auto b = static_cast<quint8>(m_bytes.at(m_pos++));
            v |= static_cast<quint64>(b & 0x7F) << schieben;
            if (!(b & 0x80))
                return v;
        }
        return fehler(), 0;
    }

    qint64 vorzeichenzahl()
    {
        const quint64 v = zahl();
        return static_cast<qint64>(v >> 1) ^ -static_cast<qint64>(v & 1);
    }

    // A count of items that each take at least one byte: never more than the bytes left.
    qint64 anzahl()
    {
        const quint64 n = zahl();
        if (n > static_cast<quint64>(rest()))
            return fehler(), 0;
        return static_cast<qint64>(n);
    }

    quint8 byte()
    {
        if (!genug(1))
            return 0;
        return static_cast<quint8>(m_bytes.at(m_pos++));
    }

    QString text()
    {
        const quint64 nummer = zahl();
        if (nummer > 0)
            return nummer <= static_cast<quint64>(m_texte.size()) ? m_texte.at(nummer - 1) : (fehler(), QString());
        const quint64 laenge = zahl();
        if (laenge == 0)
            return QString();
        if (laenge - 1 > static_cast<quint64>(rest()) / 2)
            return fehler(), QString();
        QString t(static_cast<qsizetype>(laenge - 1), Qt::Uninitialized);
        for (QChar &c : t) {
            const auto lo = static_cast<quint8>(m_bytes.at(m_pos++));
            const auto hi = static_cast<quint8>(m_bytes.at(m_pos++));
            c = QChar(static_cast<char16_t>(lo | (hi << 8)));
        }
        m_texte << t;
        return t;
    }

    double koordinate()
    {
        const quint64 nummer = zahl();
        if (nummer > 0)
            return nummer <= static_cast<quint64>(m_zahlen.size()) ? m_zahlen.at(nummer - 1) : (fehler(), 0.0);
        if (!genug(8))
            return 0;
        quint64 bits = 0;
        for (int i = 0; i < 8; ++i)
            bits |= static_cast<quint64>(static_cast<quint8>(m_bytes.at(m_pos++))) << (8 * i);
        double d = 0;
        std::memcpy(&d, &bits, sizeof d);
        m_zahlen << d;
        return d;
    }

    QPointF punkt()
    {
        const double x = koordinate();
        return QPointF(x, koordinate());
    }

    QRectF rechteck()
    {
        const double x = koordinate();
        const double y = koordinate();
        const double w = koordinate();
        return QRectF(x, y, w, koordinate());
    }

    Schrift schrift()
    {
        const quint64 nummer = zahl();
        if (nummer > 0)
            return nummer <= static_cast<quint64>(m_schriften.size()) ? m_schriften.at(nummer - 1) : (fehler(), Schrift());
        Schrift f;
        f.name = text();
        f.groesse = koordinate();
        const quint8 art = byte();
        f.fett = art & 1;
        f.kursiv = art & 2;
        f.durchgestrichen = art & 4;
        m_schriften << f;
        return f;
    }

private:
    bool genug(qsizetype n)
    {
        if (m_ok && rest() >= n)
            return true;
        fehler();
        return false;
    }

    const QByteArray &m_bytes;
    qsizetype m_pos;
    bool m_ok = true;
    QList<QString> m_texte;
    QList<double> m_zahlen;
    QList<Schrift> m_schriften;
};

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
    DateiSicherSchreiben(pfad, [this](const Stueckschreiber &ausgabe) {
        Kodierer k(ausgabe);
        for (int i = 3; i >= 0; --i)
            k.byte(static_cast<quint8>(kennung >> (8 * i)));
        k.byte(static_cast<quint8>(version >> 8));
        k.byte(static_cast<quint8>(version & 0xFF));
        k.text(titel);
        k.koordinate(papier.width());
        k.koordinate(papier.height());
        k.zahl(static_cast<quint64>(seiten.size()));
        for (const Seite &seite : seiten) {
            k.zahl(static_cast<quint64>(seite.flaechen.size()));
            for (const Flaeche &f : seite.flaechen) {
                k.rechteck(f.rechteck);
                k.vorzeichenzahl(f.prozent);
            }
            k.zahl(static_cast<quint64>(seite.linien.size()));
            for (const Strich &l : seite.linien) {
                k.punkt(l.linie.p1());
                k.punkt(l.linie.p2());
                k.koordinate(l.breite);
            }
            k.zahl(static_cast<quint64>(seite.texte.size()));
            for (const Element &e : seite.texte) {
                k.punkt(e.a);
                k.byte(static_cast<quint8>(e.ausrichtung));
                k.text(e.text);
                k.schrift(e.schrift);
                k.rechteck(e.zelle);
            }
            k.weitergeben();
        }
        k.weitergeben(true);
    });
}

Berichtsdokument Berichtsdokument::laden(const QString &pfad)
{
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly))
        throw Fehler(QStringLiteral("Die Datei %1 kann nicht geöffnet werden.\n%2").arg(pfad, datei.errorString()));
    const QByteArray bytes = datei.readAll();
    const auto kopf = [&bytes](int i) { return static_cast<quint8>(bytes.at(i)); };
    if (bytes.size() < 6 || ((quint32(kopf(0)) << 24) | (kopf(1) << 16) | (kopf(2) << 8) | kopf(3)) != kennung
        || ((kopf(4) << 8) | kopf(5)) != version)
        throw Fehler(QStringLiteral("Die Datei %1 ist keine Druckdatei.").arg(pfad));
    Dekodierer d(bytes, 6);
    Berichtsdokument dok;
    dok.titel = d.text();
    const double breite = d.koordinate();
    dok.papier = QSizeF(breite, d.koordinate());
    const qint64 anzahl = d.anzahl();
    if (!d.ok() || !(dok.papier.width() > 0 && dok.papier.height() > 0))
        throw Fehler(QStringLiteral("Die Datei %1 ist keine Druckdatei.").arg(pfad));
    for (qint64 i = 0; i < anzahl && d.ok(); ++i) {
        Seite seite;
        for (qint64 n = d.anzahl(); n > 0 && d.ok(); --n) {
            const QRectF r = d.rechteck();
            seite.flaechen << Flaeche{r, static_cast<int>(d.vorzeichenzahl())};
        }
        for (qint64 n = d.anzahl(); n > 0 && d.ok(); --n) {
            const QPointF p1 = d.punkt();
            const QPointF p2 = d.punkt();
            seite.linien << Strich{QLineF(p1, p2), d.koordinate()};
        }
        for (qint64 n = d.anzahl(); n > 0 && d.ok(); --n) {
            Element e;
            e.a = d.punkt();
            const quint8 ausrichtung = d.byte();
            if (ausrichtung > static_cast<quint8>(Ausrichtung::Rechts)) {
                d.fehler();
                break;
            }
            e.ausrichtung = static_cast<Ausrichtung>(ausrichtung);
            e.text = d.text();
            e.schrift = d.schrift();
            e.zelle = d.rechteck();
            seite.texte << e;
        }
        dok.seiten << seite;
    }
    if (!d.ok() || d.rest() != 0 || dok.seitenzahl() != anzahl)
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
