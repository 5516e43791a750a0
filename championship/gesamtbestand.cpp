#include "gesamtbestand.h"

#include "datamodule.h"
#include "schtools.h"
#include "sqlitetext.h"

#include <QHash>
#include <QSqlQuery>
#include <algorithm>

namespace {

// Member names sort in German order (the collation DEUTSCH), a NULL first.
int nameVergleichen(const std::optional<QString> &a, const std::optional<QString> &b)
{
    if (!a || !b)
        return a ? 1 : (b ? -1 : 0);
    if (a->isEmpty() || b->isEmpty())
        return a->isEmpty() ? (b->isEmpty() ? 0 : -1) : 1;
    return TextRegeln::vergleichen(*a, *b);
}

// Code columns sort as their column's collation NOCASE: ASCII letters without regard to
// case, every other character by its code, a shorter text before a longer one it begins.
int codeVergleichen(const QString &a, const QString &b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        char16_t x = a.at(i).unicode();
        char16_t y = b.at(i).unicode();
        if (x >= u'A' && x <= u'Z')
            x += u'a' - u'A';
        if (y >= u'A' && y <= u'Z')
            y += u'a' - u'A';
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

QString platzhalter(qsizetype anzahl)
{
    QString p;
    p.reserve(anzahl * 2);
    for (qsizetype i = 0; i < anzahl; ++i)
        p += i == 0 ? QStringLiteral("?") : QStringLiteral(",?");
    return p;
}

} // namespace

bool GesamtBestand::vor(const Start &a, const Start &b) const
{
    const auto namen = [&] {
        const int c = nameVergleichen(a.name, b.name);
        return c != 0 ? c : nameVergleichen(a.vorname, b.vorname);
    };
    const auto codes = [&] {
        const int c = codeVergleichen(a.disziplin, b.disziplin);
        return c != 0 ? c : codeVergleichen(a.eKlasse, b.eKlasse);
    };
    int r = m_nachName ? namen() : codes();
    if (r == 0)
        r = m_nachName ? codes() : namen();
    // Namesakes with starts in the same discipline and class: by member number.
    if (r == 0)
        r = codeVergleichen(a.mitglNr, b.mitglNr);
    return r < 0;
}

void GesamtBestand::werteSetzen(GesamtZeile &z, const QVariant &ergebnis, const QVariant &abmeldung,
                                const QVariant &waffenGrp)
{
    // A start without a result shows an empty cell, not a 0 that was never entered.
    z.ergebnis = ergebnis.isNull() ? QString() : ZahlFormatieren(ergebnis.toDouble());
    z.abmeldung = abmeldung.toString() == QLatin1String("N") ? QString() : QStringLiteral("J");
    z.waffenGrp = waffenGrp.toString();
}

QList<GesamtBestand::Start> GesamtBestand::lesen(TDataModule1 &dm, const QString &bedingung, const QVariantList &werte,
                                                 bool ordnen) const
{
    const QString ordnung =
        m_nachName ? QStringLiteral("ORDER BY E.Ident,M.Name COLLATE DEUTSCH,M.Vorname COLLATE DEUTSCH,E.Disziplin,E.EKlasse,E.MitglNr")
                   : QStringLiteral("ORDER BY E.Ident,E.Disziplin,E.EKlasse,M.Name COLLATE DEUTSCH,M.Vorname COLLATE DEUTSCH,E.MitglNr");
    QSqlQuery q = dm.OeffneAbfrage(
        QStringLiteral("SELECT E.MitglNr,E.Disziplin,E.EKlasse,E.Ergebnis,E.Abmeldung,E.WaffenGrp,\r\n"
                       "       M.Name,M.Vorname,E.rowid,M.rowid\r\nFROM ERGEBNIS E, MITGLIED M\r\nWHERE E.MitglNr = M.MitglNr\r\n"
                       "  AND E.Ident = ?\r\n")
            + bedingung + (ordnen ? ordnung : QString()),
        QVariantList{m_ident} + werte);
    QList<Start> starts;
    auto text = [&](int spalte) {
        const QVariant v = q.value(spalte);
        return v.isNull() ? std::optional<QString>() : std::optional<QString>(v.toString());
    };
    while (q.next()) {
        Start s;
        s.mitglNr = q.value(0).toString();
        s.disziplin = q.value(1).toString();
        s.eKlasse = q.value(2).toString();
        s.name = text(6);
        s.vorname = text(7);
        s.mitgliedZeile = q.value(9).toLongLong();
        GesamtZeile &z = s.zeile;
        z.name = s.name.value_or(QString()) + QStringLiteral(", ") + s.vorname.value_or(QString());
        z.klasse = m_namen.klasse(s.eKlasse);
        z.wettbewerb = m_namen.disziplin(s.disziplin);
        werteSetzen(z, q.value(3), q.value(4), q.value(5));
        z.schluessel = TFehlerInfo(0, s.mitglNr + u'|' + s.disziplin + u'|' + s.eKlasse + u'|');
        z.startZeile = q.value(8).toLongLong();
        starts << std::move(s);
    }
    return starts;
}

void GesamtBestand::laden(TDataModule1 &dm)
{
    m_ident = dm.AktIdent;
    m_namen.laden(dm, m_ident);
    m_starts = lesen(dm, QString(), {}, true);
}

std::optional<QList<qsizetype>> GesamtBestand::nachlesen(TDataModule1 &dm, const QSet<qint64> &starts,
                                                        const QSet<qint64> &mitglieder)
{
    if (starts.isEmpty() && mitglieder.isEmpty())
        return QList<qsizetype>();
    // The changed starts and those of the changed members, each once.
    QList<Start> neu;
    QSet<qint64> gelesen;
    auto hinzu = [&](const QString &spalte, const QSet<qint64> &zeilen) {
        if (zeilen.isEmpty())
            return;
        const QVariantList werte(zeilen.cbegin(), zeilen.cend());
        for (Start &s : lesen(dm, QStringLiteral("  AND ") + spalte + QStringLiteral(" IN (") + platzhalter(werte.size()) + u')',
                              werte, false))
            if (!gelesen.contains(s.zeile.startZeile)) {
                gelesen.insert(s.zeile.startZeile);
                neu << std::move(s);
            }
    };
    hinzu(QStringLiteral("E.rowid"), starts);
    hinzu(QStringLiteral("M.rowid"), mitglieder);
    const auto betroffen = [&](const Start &s) {
        return starts.contains(s.zeile.startZeile) || mitglieder.contains(s.mitgliedZeile) || gelesen.contains(s.zeile.startZeile);
    };

    // Mostly a result, a withdrawal or a weapon group changed: every start read is still there
    // with what orders and groups the rows, so it keeps its place and only its values change.
    QHash<qint64, qsizetype> platz;
    for (qsizetype i = 0; i < m_starts.size(); ++i)
        if (betroffen(m_starts.at(i)))
            platz.insert(m_starts.at(i).zeile.startZeile, i);
    const bool gleichePlaetze = platz.size() == neu.size() && std::all_of(neu.cbegin(), neu.cend(), [&](const Start &n) {
        const qsizetype i = platz.value(n.zeile.startZeile, -1);
        if (i < 0)
            return false;
        const Start &alt = m_starts.at(i);
        return alt.mitgliedZeile == n.mitgliedZeile && alt.mitglNr == n.mitglNr && alt.disziplin == n.disziplin
               && alt.eKlasse == n.eKlasse && alt.name == n.name && alt.vorname == n.vorname;
    });
    if (gleichePlaetze) {
        QList<qsizetype> geaendert;
        for (const Start &n : neu)
            m_starts[geaendert.emplace_back(platz.value(n.zeile.startZeile))].zeile.werteVon(n.zeile);
        return geaendert;
    }

    // Every other start stays where it is; the rows read take their places among them, each
    // behind the last start that comes before it (a binary search).
    const auto ordnung = [this](const Start &a, const Start &b) { return vor(a, b); };
    std::sort(neu.begin(), neu.end(), ordnung);
    m_starts.removeIf(betroffen);
    if (neu.size() <= 8) {
        // A few rows: each moves the rows behind it once, without a second list.
        for (Start &s : neu)
            m_starts.insert(std::upper_bound(m_starts.begin(), m_starts.end(), s, ordnung), std::move(s));
        return std::nullopt;
    }
    QList<Start> zusammen;
    zusammen.reserve(m_starts.size() + neu.size());
    auto von = m_starts.begin();
    for (Start &s : neu) {
        const auto bis = std::upper_bound(von, m_starts.end(), s, ordnung);
        std::move(von, bis, std::back_inserter(zusammen));
        zusammen << std::move(s);
        von = bis;
    }
    std::move(von, m_starts.end(), std::back_inserter(zusammen));
    m_starts = std::move(zusammen);
    return std::nullopt;
}
