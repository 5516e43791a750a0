/*
 * Determines a member's class, class lists and team discipline for one discipline of an event.
 * Klassenermittlung reads the event's KLASSE rows once, grouped by sex and handicap code, and
 * caches DISKLA and MITGLIED rows under case-folded keys, with one prepared query for each table.
 * ermitteln chooses the handicap code and age, walks the age-matching classes in Klasse order and
 * asks DISKLA whether each class is admitted. When a handicapped member is admitted nowhere, a
 * second pass tries the ordinary classes. The result is written only at the end. Free helpers
 * split class lists and read the sport year.
 */
#include "klassenermittlung.h"

#include "database.h"
#include "fehler.h"
#include "kemtsettings.h"
#include "textbereinigung.h"

#include <algorithm>

namespace {

const QString ohneBehinderung = QStringLiteral("N");
const QString keineMannschaft = QStringLiteral("XX");

// Codes are looked up without regard to case, as the engine's key lookups and "=" do.
QString schluessel(const QString &text)
{
    return text.toCaseFolded();
}

QString schluessel(const QString &a, const QString &b)
{
    // The 0x1F separator keeps ("1", "23") and ("12", "3") apart as keys.
    return a.toCaseFolded() + QChar(0x1F) + b.toCaseFolded();
}

// A year of birth is a strict integer: leading blanks, an optional sign and decimal digits;
// anything else (an empty text too) is refused with the usual conversion message.
int alsGanzzahl(const QString &text)
{
    QStringView rest(text);
    // Only leading blanks are skipped; " 1950" passes, while "1950 " and "" are refused.
    while (rest.startsWith(u' '))
        rest = rest.mid(1);
    // Only an optional sign followed by ASCII digits gets past this check; toInt still refuses
    // values outside the int range.
    const QStringView ziffern = rest.startsWith(u'+') || rest.startsWith(u'-') ? rest.mid(1) : rest;
    bool ok = !ziffern.isEmpty()
              && std::all_of(ziffern.begin(), ziffern.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    const int zahl = ok ? rest.toInt(&ok) : 0;
    if (!ok)
        throw Fehler(QStringLiteral("%1 ist kein gültiger Integerwert").arg(zitiert(text, u"'", u"'")));
    return zahl;
}

QString text(const QSqlQuery &q, int spalte)
{
    return q.value(spalte).toString();
}

} // namespace

QString ErsteKlasse(const QString &liste)
{
    const qsizetype komma = liste.indexOf(u',');
    // "A,B," gives "A", while "A" without any comma gives an empty class.
    return komma < 0 ? QString() : liste.left(komma);
}

QStringList KlassenEintraege(const QString &liste)
{
    QStringList eintraege = liste.split(u',');
    // "A,B," splits into "A", "B" and "", which leaves "A" and "B"; "" splits into one empty text
    // and leaves no entries.
    eintraege.removeLast(); // text after the last ',' is no entry
    return eintraege;
}

int SportjahrLesen(TKemtSettings &einstellungen)
{
    einstellungen.SetBereich(QStringLiteral("Verband"));
    return einstellungen.Setting(QStringLiteral("Sportjahr")).AsInteger();
}

Klassenermittlung::Klassenermittlung(Database &db, int ident, int sportjahr)
    : m_db(db), m_ident(ident), m_sportjahr(sportjahr)
{
}

Klassenermittlung::~Klassenermittlung() = default;

void Klassenermittlung::klassenLaden()
{
    // The rows are read at most once per instance, on the first lookup that needs them.
    if (m_klassenGeladen)
        return;
    QSqlQuery q = m_db.abfrage(QStringLiteral("SELECT Klasse, VonAlter, BisAlter, Geschlecht, Behindert, HlKlasse\r\n"
                                              "FROM KLASSE\r\n"
                                              "WHERE Ident = ?\r\n"
                                              "ORDER BY Klasse"),
                               {m_ident});
    while (q.next()) {
        KlassenZeile zeile{text(q, 0), q.value(1).toInt(), q.value(2).toInt(), text(q, 5)};
        const QString klassenSchluessel = schluessel(zeile.Klasse);
        // The first row of each class code sets its upper age; rows without a class code are not
        // recorded.
        if (!q.value(0).isNull() && !m_bisAlterNachKlasse.contains(klassenSchluessel))
            m_bisAlterNachKlasse.insert(klassenSchluessel, zeile.BisAlter);
        // A NULL sex or handicap code equals nothing, not even an empty code.
        if (q.value(3).isNull() || q.value(4).isNull())
            continue;
        m_klassenNachGruppe[schluessel(text(q, 3), text(q, 4))].push_back(std::move(zeile));
    }
    m_klassenGeladen = true;
}

const std::vector<Klassenermittlung::KlassenZeile> &Klassenermittlung::klassenFuer(const QString &geschlecht,
                                                                                    const QString &behindert)
{
    // A static empty vector lets the method return a reference for groups without rows.
    static const std::vector<KlassenZeile> keine;
    klassenLaden();
    const auto it = m_klassenNachGruppe.constFind(schluessel(geschlecht, behindert));
    return it == m_klassenNachGruppe.constEnd() ? keine : it.value();
}

std::optional<int> Klassenermittlung::bisAlter(const QString &klasse)
{
    klassenLaden();
    const auto it = m_bisAlterNachKlasse.constFind(schluessel(klasse));
    if (it == m_bisAlterNachKlasse.constEnd())
        return std::nullopt;
    return it.value();
}

std::optional<Klassenermittlung::DisKlaZeile> Klassenermittlung::disKla(const QString &disziplin, const QString &klasse)
{
    const QString key = schluessel(disziplin, klasse);
    const auto it = m_disKla.constFind(key);
    if (it != m_disKla.constEnd())
        return it.value();
    // The statement is prepared on first use and then rebound for every lookup.
    if (!m_disKlaAbfrage)
        m_disKlaAbfrage = m_db.vorbereiten(QStringLiteral("SELECT Disziplin, AbwEKlasse, AbwMKlasse, MDisziplin\r\n"
                                                          "FROM DISKLA\r\n"
                                                          "WHERE Ident = ?\r\n"
                                                          "  AND Disziplin = ?\r\n"
                                                          "  AND Klasse = ?\r\n"
                                                          "LIMIT 1"));
    QSqlQuery &q = *m_disKlaAbfrage;
    Database::bindeUndFuehreAus(q, {m_ident, disziplin, klasse});
    std::optional<DisKlaZeile> zeile;
    if (q.next())
        zeile = DisKlaZeile{text(q, 0), text(q, 1), text(q, 2), text(q, 3)};
    // finish releases the result set so the same query can be rebound on the next lookup.
    q.finish();
    // Misses are cached as nullopt too, so a pair without an admission row is queried only once.
    m_disKla.insert(key, zeile);
    return zeile;
}

bool Klassenermittlung::zugelassen(const QString &disziplin, const QString &klasse)
{
    return disKla(disziplin, klasse).has_value();
}

MitgliedKlassendaten Klassenermittlung::mitglied(const QString &mitglNr)
{
    const QString key = schluessel(mitglNr);
    const auto it = m_mitglieder.constFind(key);
    if (it != m_mitglieder.constEnd())
        return it.value();
    // Same caching as disKla; a member number without a row is cached as empty fields with
    // vorhanden false.
    if (!m_mitgliedAbfrage)
        m_mitgliedAbfrage = m_db.vorbereiten(QStringLiteral("SELECT MitglNr, Behindert, Geschlecht, Jahrgang, HlKlasse\r\n"
                                                            "FROM MITGLIED\r\n"
                                                            "WHERE MitglNr = ?\r\n"
                                                            "LIMIT 1"));
    QSqlQuery &q = *m_mitgliedAbfrage;
    Database::bindeUndFuehreAus(q, {mitglNr});
    MitgliedKlassendaten m;
    if (q.next())
        m = MitgliedKlassendaten{true, text(q, 0), text(q, 1), text(q, 2), text(q, 3), text(q, 4)};
    q.finish();
    m_mitglieder.insert(key, m);
    return m;
}

void Klassenermittlung::ermitteln(const QString &disziplin, const QString &mitglNr, const QString &behindert,
                                  TKlassen &klassen)
{
    ermitteln(disziplin, mitglied(mitglNr), behindert, klassen);
}

void Klassenermittlung::ermitteln(const QString &disziplin, const MitgliedKlassendaten &mitglied,
                                  const QString &behindert, TKlassen &klassen)
{
    const bool mitDisziplin = !disziplin.isEmpty();
    // With a discipline, a given code such as "R" replaces the member's own code, but an empty
    // code or "N" keeps the member's.
    QString code = (mitDisziplin && !behindert.isEmpty() && behindert != ohneBehinderung) ? behindert
                                                                                          : mitglied.Behindert;
    // The empty year of birth of a missing member throws here, before klassen is touched.
    int alter = m_sportjahr - alsGanzzahl(mitglied.Jahrgang);
    // Handicap classes are kept under "M" whatever the member's sex.
    QString geschlecht = code != ohneBehinderung ? QStringLiteral("M") : mitglied.Geschlecht;

    // A chosen higher class classifies the member as if of that class's upper age; the
    // handicap classes are chosen through the code, not through the age.
    const QString &hl = mitglied.HlKlasse;
    // Codes "90" and "92" keep the real age; a higher class without a KLASSE row gives age 0.
    if (mitDisziplin && !hl.isEmpty() && hl != QLatin1String("90") && hl != QLatin1String("92"))
        alter = bisAlter(hl).value_or(0);

    QString arbeitsDisziplin = disziplin;
    QString klasse;
    QString einzel;
    QString mannschaft;
    QString hoehere;
    bool treffer = false;

    // The admission row decides the lists; a team discipline reached by at most two hops
    // decides the team classes.
    auto disKlaPruefen = [&](const DisKlaZeile &gefunden, const QString &klassenCode) {
        einzel = gefunden.AbwEKlasse;
        mannschaft = gefunden.AbwMKlasse;
        arbeitsDisziplin = gefunden.Disziplin;
        DisKlaZeile aktuell = gefunden;
        for (int hop = 0; hop < 2; ++hop) {
            if (!mannschaft.startsWith(keineMannschaft) || aktuell.MDisziplin.isEmpty())
                break;
            arbeitsDisziplin = aktuell.MDisziplin;
            const std::optional<DisKlaZeile> ziel = disKla(arbeitsDisziplin, klassenCode);
            if (ziel) {
                aktuell = *ziel;
                mannschaft = aktuell.AbwMKlasse;
            }
        }
    };

    auto durchgang = [&]() {
        for (const KlassenZeile &zeile : klassenFuer(geschlecht, code)) {
            // treffer is reset on every row, so after the loop it tells only whether the last
            // examined row was admitted.
            treffer = false;
            // Both age bounds are inclusive.
            if (zeile.VonAlter > alter || zeile.BisAlter < alter)
                continue;
            klasse = zeile.Klasse;
            einzel = zeile.Klasse + u',';
            mannschaft = keineMannschaft + u',';
            hoehere = zeile.HlKlasse;
            if (!mitDisziplin)
                return; // without a discipline the first class in the age range decides
            const std::optional<DisKlaZeile> gefunden = disKla(arbeitsDisziplin, zeile.Klasse);
            if (gefunden) {
                disKlaPruefen(*gefunden, zeile.Klasse);
                treffer = true;
                return;
            }
            // For the ordinary code, an age-matching but unadmitted class is cleared, so finishing
            // the loop without an admission leaves every list empty.
            if (code == ohneBehinderung) {
                klasse.clear();
                einzel.clear();
                mannschaft.clear();
            }
        }
    };

    durchgang();
    // The first pass's fallback values are cleared before the second pass, so they never reach the
    // result.
    if (mitDisziplin && !treffer && code != ohneBehinderung) {
        // Not admitted as handicapped: try the ordinary classes of the member's own sex.
        code = ohneBehinderung;
        geschlecht = mitglied.Geschlecht;
        klasse.clear();
        einzel.clear();
        mannschaft.clear();
        durchgang();
    }

    // Writing the array in one step at the end keeps klassen unchanged when anything above throws.
    klassen = TKlassen{klasse, einzel, mannschaft, arbeitsDisziplin, hoehere};
}

void KlasseErmitteln(Database &db, TKemtSettings &einstellungen, const QString &disziplin, const QString &mitglNr,
                     int ident, const QString &behindert, TKlassen &klassen)
{
    // A fresh instance per call means nothing is cached between calls, and the sport year is read
    // anew each time.
    Klassenermittlung ermittlung(db, ident, SportjahrLesen(einstellungen));
    ermittlung.ermitteln(disziplin, mitglNr, behindert, klassen);
}
