#include "berichtsabfrage.h"

#include "berichtsschreiber.h"
#include "database.h"
#include "direktlesen.h"
#include "fehler.h"
#include "fortschritt.h"
#include "schtools.h"
#include "textbereinigung.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>

#include <array>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

namespace Berichtsabfrage {

const QString Spalten = QStringLiteral(
    "E.Ident,E.MitglNr,E.Disziplin,E.EKlasse,E.MDisziplin,E.MKlasse,\r\n"
    "          E.MannschNr,E.Ergebnis,E.Abmeldung,E.VereinNr,\r\n"
    "          M.Name,M.Vorname,M.Geschlecht,M.Jahrgang,M.Monat,M.Tag,\r\n"
    "          M.HlKlasse,M.Behindert,\r\n"
    "          D.Name AS DisName,K.Name AS KlaName");

const QString Quelle = QStringLiteral(
    "From Ergebnis E, Mitglied M, Disziplin D, Klasse K\r\n"
    "WHERE E.MitglNr = M.MitglNr\r\n"
    "     AND E.Disziplin = D.Disziplin\r\n"
    "     AND E.Ident = D.Ident\r\n"
    "     AND E.EKlasse = K.Klasse\r\n"
    "     AND E.Ident = K.Ident\r\n"
    "     AND E.Ident = ?");

namespace {

struct Textfeld
{
    const char *name;
    QString Berichtszeile::*ziel;
};
constexpr Textfeld textfelder[] = {
    {"MitglNr", &Berichtszeile::mitglNr},       {"Disziplin", &Berichtszeile::disziplin},
    {"EKlasse", &Berichtszeile::eKlasse},       {"MDisziplin", &Berichtszeile::mDisziplin},
    {"MKlasse", &Berichtszeile::mKlasse},       {"MannschNr", &Berichtszeile::mannschNr},
    {"Abmeldung", &Berichtszeile::abmeldung},   {"VereinNr", &Berichtszeile::vereinNr},
    {"Name", &Berichtszeile::name},             {"Vorname", &Berichtszeile::vorname},
    {"Geschlecht", &Berichtszeile::geschlecht}, {"Jahrgang", &Berichtszeile::jahrgang},
    {"Monat", &Berichtszeile::monat},           {"Tag", &Berichtszeile::tag},
    {"HlKlasse", &Berichtszeile::hlKlasse},     {"Behindert", &Berichtszeile::behindert},
    {"DisName", &Berichtszeile::disName},       {"KlaName", &Berichtszeile::klaName},
};
constexpr int textfeldAnzahl = int(std::size(textfelder));

// Where the fields of a row stand among the columns read, -1 where a field is not read.
struct Feldlage
{
    int ident = -1;
    int ergebnis = -1;
    std::array<int, textfeldAnzahl> text{};

    // spalte(name): the column of that name, -1 for none.
    explicit Feldlage(const std::function<int(const char *)> &spalte)
        : ident(spalte("Ident")), ergebnis(spalte("Ergebnis"))
    {
        for (int i = 0; i < textfeldAnzahl; ++i)
            text[size_t(i)] = spalte(textfelder[i].name);
    }
};

QVariant ergebnisVon(const QVariant &wert)
{
    return wert.isNull() ? QVariant() : QVariant(wert.toDouble());
}

// Through Qt's driver, which reports any error of the engine.
void ueberQt(Database &db, const QString &sql, int ident, const std::function<void(const Berichtszeile &)> &zeile)
{
    QSqlQuery q = db.abfrage(sql, {ident});
    const QSqlRecord satz = q.record();
    const Feldlage lage([&satz](const char *name) { return satz.indexOf(QLatin1String(name)); });
    Berichtszeile z;
    while (q.next()) {
        z.ident = lage.ident < 0 ? 0 : q.value(lage.ident).toInt();
        z.ergebnis = lage.ergebnis < 0 ? QVariant() : ergebnisVon(q.value(lage.ergebnis));
        for (int i = 0; i < textfeldAnzahl; ++i) {
            const int spalte = lage.text[size_t(i)];
            z.*textfelder[i].ziel = spalte < 0 || q.value(spalte).isNull() ? QString() : q.value(spalte).toString();
        }
        zeile(z);
    }
}

// Report rows made from rows packed by the engine, with the values the driver gives. A report
// repeats its codes, classes, disciplines and each member's name over many rows: every
// distinct text of a column becomes one string that the rows showing it share.
class Zeilenbauer
{
public:
    explicit Zeilenbauer(const QStringList &namen)
    {
        // The first column of a name, in any case, as the driver's record finds it.
        const Feldlage lage([&namen](const char *name) {
            for (int i = 0; i < namen.size(); ++i) {
                if (namen.at(i).compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                    return i;
            }
            return -1;
        });
        m_feldVonSpalte.assign(size_t(namen.size()), KeinFeld);
        // In reverse, so the first of two columns of one name wins, as above.
        for (int i = textfeldAnzahl - 1; i >= 0; --i) {
            if (lage.text[size_t(i)] >= 0)
                m_feldVonSpalte[size_t(lage.text[size_t(i)])] = i;
        }
        if (lage.ergebnis >= 0)
            m_feldVonSpalte[size_t(lage.ergebnis)] = ErgebnisFeld;
        if (lage.ident >= 0)
            m_feldVonSpalte[size_t(lage.ident)] = IdentFeld;
    }

    // Fills the fields read; the others keep what they hold.
    void fuellen(QByteArrayView gepackt, Berichtszeile &z)
    {
        GepackteSpalten spalten(gepackt);
        for (const int feld : m_feldVonSpalte) {
            if (!spalten.weitere())
                break;
            const GepackteSpalte s = spalten.naechste();
            if (feld >= 0)
                z.*textfelder[feld].ziel = text(feld, s);
            else if (feld == IdentFeld)
                z.ident = m_entpacker.wertVon(s).toInt();
            else if (feld == ErgebnisFeld)
                z.ergebnis = ergebnisVon(m_entpacker.wertVon(s));
        }
    }

private:
    enum : int { KeinFeld = -1, IdentFeld = -2, ErgebnisFeld = -3 };

    QString text(int feld, const GepackteSpalte &s)
    {
        if (s.art == GepackteSpalte::Null)
            return QString();
        if (s.art != GepackteSpalte::Text)
            return m_entpacker.wertVon(s).toString();
        // The key refers to the packed row, which outlives this builder.
        QHash<QByteArray, QString> &texte = m_texte[size_t(feld)];
        const QByteArray schluessel = QByteArray::fromRawData(s.bytes.data(), s.bytes.size());
        auto it = texte.constFind(schluessel);
        if (it == texte.constEnd())
            it = texte.insert(schluessel, m_entpacker.wertVon(s).toString());
        return it.value();
    }

    std::vector<int> m_feldVonSpalte; // per column: the text field, or one of the markers
    std::array<QHash<QByteArray, QString>, textfeldAnzahl> m_texte;
    Entpacker m_entpacker;
};

// Straight from the engine: the rows are packed while it reads and handed over, their number
// first, only once the whole read has succeeded. False where this way cannot stand for the
// driver's; nothing was handed over then.
bool direkt(Database &db, const QString &sql, int ident, const std::function<void(qsizetype)> &anzahl,
            const std::function<void(const Berichtszeile &)> &zeile)
{
    QStringList namen;
    PackAblage ablage;
    std::vector<QByteArrayView> gepackt;
    const bool gelesen = DirektLesen(
        db.verbindung(), sql, {ident},
        [&namen](const QStringList &n) {
            namen = n;
            return -1;
        },
        [&](std::optional<qint64>, QByteArrayView zeile) { gepackt.push_back(ablage.ablegen(zeile)); });
    if (!gelesen)
        return false;
    anzahl(qsizetype(gepackt.size()));
    Zeilenbauer bauer(namen);
    Berichtszeile z;
    for (QByteArrayView g : gepackt) {
        bauer.fuellen(g, z);
        zeile(z);
    }
    return true;
}

void lesenMitAnzahl(Database &db, const QString &spalten, int ident, const QString &zusatz,
                    const std::function<void(qsizetype)> &anzahl,
                    const std::function<void(const Berichtszeile &)> &zeile)
{
    const QString sql = QStringLiteral("Select ") + spalten + QStringLiteral("\r\n") + Quelle + zusatz;
    if (direkt(db, sql, ident, anzahl ? anzahl : [](qsizetype) {}, zeile))
        return;
    if (!anzahl) {
        ueberQt(db, sql, ident, zeile);
        return;
    }
    // The driver tells the number of rows only at the end.
    QList<Berichtszeile> zeilen;
    ueberQt(db, sql, ident, [&zeilen](const Berichtszeile &z) { zeilen << z; });
    anzahl(zeilen.size());
    for (const Berichtszeile &z : std::as_const(zeilen))
        zeile(z);
}

} // namespace

void lesen(Database &db, const QString &spalten, int ident, const QString &zusatz,
           const std::function<void(const Berichtszeile &)> &zeile)
{
    lesenMitAnzahl(db, spalten, ident, zusatz, {}, zeile);
}

void lesen(Database &db, int ident, const QString &zusatz, Rueckmeldung &rueckmeldung,
           const std::function<void(const Berichtszeile &)> &zeile)
{
    std::optional<Fortschritt> fortschritt;
    lesenMitAnzahl(
        db, Spalten, ident, zusatz, [&](qsizetype anzahl) { fortschritt.emplace(rueckmeldung, anzahl); },
        [&](const Berichtszeile &z) {
            fortschritt->weiter();
            zeile(z);
        });
}

QList<Berichtszeile> lesen(Database &db, int ident, const QString &zusatz)
{
    QList<Berichtszeile> zeilen;
    lesenMitAnzahl(
        db, Spalten, ident, zusatz, [&zeilen](qsizetype anzahl) { zeilen.reserve(anzahl); },
        [&zeilen](const Berichtszeile &z) { zeilen << z; });
    return zeilen;
}

QString NameVorname(const Berichtszeile &z)
{
    return Berichtsschreiber::Einzeilig(z.name + QStringLiteral(", ") + z.vorname);
}

int Alter(const QString &sportjahr, const Berichtszeile &mitglied)
{
    bool ok = false;
    const int jahr = sportjahr.toInt(&ok);
    if (!ok)
        throw Fehler(QStringLiteral("Das Sportjahr %1 ist keine ganze Zahl.").arg(zitiert(sportjahr)));
    const int geboren = mitglied.jahrgang.toInt(&ok);
    if (!ok)
        throw Fehler(QStringLiteral("Der Jahrgang %1 des Mitglieds %2, %3 (Nr. %4) ist keine ganze Zahl.")
                         .arg(zitiert(mitglied.jahrgang), mitglied.name, mitglied.vorname, mitglied.mitglNr));
    return jahr - geboren;
}

} // namespace Berichtsabfrage

QString Berichtszeile::ergebnisText() const
{
    if (ergebnis.isNull())
        return QString();
    return ZahlFormatieren(ergebnis.toDouble());
}
