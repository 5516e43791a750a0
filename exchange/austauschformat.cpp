#include "austauschformat.h"

#include "fehler.h"
#include "schtools.h"
#include "win1252.h"

#include <limits>

namespace {

using Austauschformat::Fundort;

constexpr int smallintMin = std::numeric_limits<qint16>::min();
constexpr int smallintMax = std::numeric_limits<qint16>::max();
// The maximum results are DECIMAL(6,1); the file carries whole numbers.
constexpr int ergebnisMax = 99999;

QString ohneBlanks(const QString &text)
{
    return getrimmt(text);
}

// A value holding the field separator or a line break would shift every following field
// (or line) for the organiser's reader, so it is refused instead of written.
const QString &ausgebbar(const QString &wert, const char *feld)
{
    for (const QChar c : wert) {
        if (c != u'|' && c != u'\r' && c != u'\n')
            continue;
        QString gezeigt = wert;
        gezeigt.replace(u'\r', u' ').replace(u'\n', u' ');
        throw Fehler(QStringLiteral("Der Wert „%1“ im Feld %2 kann nicht in eine Austauschdatei "
                                    "geschrieben werden: %3")
                         .arg(gezeigt, QString::fromUtf8(feld),
                              c == u'|' ? QStringLiteral("das Zeichen „|“ trennt dort die Felder.")
                                        : QStringLiteral("ein Zeilenumbruch trennt dort die Zeilen.")));
    }
    return wert;
}

// Reads the fields of one line in order. Only fields that end in '|' exist: asking for
// more than the layout allows is refused up front, so NaechstesFeld's restart at the
// beginning of the line never hands a value to the wrong column.
class Feldleser
{
public:
    Feldleser(const QString &zeile, const Fundort &ort, int mindestens)
        : m_zeile(zeile), m_ort(ort), m_vorhanden(static_cast<int>(zeile.count(u'|')))
    {
        if (m_vorhanden < mindestens)
            throw EingabeFehler(QStringLiteral("Die Zeile hat zu wenige Felder (%1 statt %2).\n%3")
                                    .arg(m_vorhanden)
                                    .arg(mindestens)
                                    .arg(m_ort.text()));
    }

    // The next field as it stands (trimmed), empty when the line has no such field.
    QString naechstes()
    {
        ++m_nummer;
        QString feld;
        if (m_nummer <= m_vorhanden)
            NaechstesFeld(m_zeile, feld, m_pos);
        return feld;
    }

    QString text(const char *spalte, int breite)
    {
        const QString feld = naechstes();
        if (feld.size() > breite)
            throw EingabeFehler(QStringLiteral("Der Wert „%1“ ist für das Feld %2 zu lang (höchstens %3 Zeichen).\n%4")
                                    .arg(feld, QString::fromUtf8(spalte))
                                    .arg(breite)
                                    .arg(m_ort.text()));
        return feld;
    }

    int zahl(const char *spalte, int kleinste = smallintMin, int groesste = smallintMax)
    {
        const QString feld = naechstes();
        const int wert = Austauschformat::ganzzahl(feld, m_ort);
        if (wert < kleinste || wert > groesste)
            throw EingabeFehler(QStringLiteral("Der Wert %1 liegt für das Feld %2 außerhalb des zulässigen Bereichs "
                                               "(%3 bis %4).\n%5")
                                    .arg(wert)
                                    .arg(QString::fromUtf8(spalte))
                                    .arg(kleinste)
                                    .arg(groesste)
                                    .arg(m_ort.text()));
        return wert;
    }

    void ueberspringen() { naechstes(); }

private:
    const QString &m_zeile;
    const Fundort &m_ort;
    int m_vorhanden;
    int m_nummer = 0;
    int m_pos = 1;
};

} // namespace

namespace Austauschformat {

QString rechtsbuendig(const QString &wert, int breite)
{
    return wert.rightJustified(breite, u' ');
}

QString linksbuendig(const QString &wert, int breite)
{
    return wert.leftJustified(breite, u' ');
}

QString jahrKurz(const QString &sportjahr)
{
    return sportjahr.mid(2, 2);
}

QString konfigurationsdateiName(const QString &vereinNr)
{
    return vereinNr + QStringLiteral(".CFG");
}

QString mitgliedsdateiName(const QString &sportjahr, const QString &vereinNr)
{
    return QStringLiteral("M") + jahrKurz(sportjahr) + vereinNr + QStringLiteral("M.ASC");
}

QString startdateiName(const QString &sportjahr, const QString &vereinNr)
{
    return QStringLiteral("S") + jahrKurz(sportjahr) + vereinNr + QStringLiteral("M.ASC");
}

QString archivName(const QString &vereinNr)
{
    return vereinNr + QStringLiteral(".ZIP");
}

QStringList kopfzeilen(const TVerein &verein, const QString &sportjahr)
{
    const QString &vereinNr = ausgebbar(verein.VereinNr, "VereinNr");
    const QString name = ausgebbar(verein.Abkuerzung, "Abkuerzung") + u' ' + ausgebbar(verein.Name, "Name");
    return {rechtsbuendig(vereinNr, 4),
            linksbuendig(ohneBlanks(name), 6),
            rechtsbuendig(mitgliedsdateiName(sportjahr, vereinNr), 12)};
}

QString abschnittszeileVeranstalter()
{
    return rechtsbuendig(QStringLiteral(":Veranstalter:1 2,20,50"), 22);
}

QString veranstaltungszeile(const TTalbrix &v)
{
    return rechtsbuendig(QStringLiteral("%1").arg(v.Ident, 2, 10, QChar(u'0')), 2) + u'|'
           + linksbuendig(ausgebbar(v.Veranstaltung, "Veranstaltung"), 20) + u'|'
           + linksbuendig(ausgebbar(v.Bezeichnung, "Bezeichnung"), 50) + u'|';
}

QString schluessel(const QString &orgMitglNr, const QString &mitglNr)
{
    return QStringLiteral("00") + (orgMitglNr.startsWith(u'0') ? orgMitglNr : mitglNr);
}

QString mitgliedszeile(const MitgliedSatz &m)
{
    const QString geschlecht = m.Geschlecht.toLower();
    const QStringList felder{
        rechtsbuendig(schluessel(ausgebbar(m.OrgMitglNr, "OrgMitglNr"), ausgebbar(m.MitglNr, "MitglNr")), 10),
        linksbuendig(ausgebbar(m.Name, "Name"), 25),
        linksbuendig(ausgebbar(m.Vorname, "Vorname"), 20),
        rechtsbuendig(ausgebbar(m.Jahrgang, "Jahrgang"), 4),
        rechtsbuendig(ausgebbar(m.Monat, "Monat"), 2),
        rechtsbuendig(ausgebbar(m.Tag, "Tag"), 2),
        rechtsbuendig(geschlecht == u"m" || geschlecht == u"w" ? geschlecht : QStringLiteral("m"), 1),
        rechtsbuendig(m.HlKlasse.isEmpty() ? QStringLiteral("n") : QStringLiteral("j"), 1),
        rechtsbuendig(ausgebbar(m.Behindert, "Behindert").toLower(), 1),
        linksbuendig(ausgebbar(m.Titel, "Titel"), 10),
        rechtsbuendig(ausgebbar(m.HlKlasse, "HlKlasse"), 2),
        rechtsbuendig(QString(), 4),
        linksbuendig(QString(), 8),
        linksbuendig(ausgebbar(m.GebName, "GebName"), 25),
        linksbuendig(m.OrgMitglNr, 8),
    };
    return felder.join(u'|') + u'|';
}

QString startzeile(const StartSatz &s)
{
    const QString &mannschNr = ausgebbar(s.MannschNr, "MannschNr");
    const QStringList felder{
        rechtsbuendig(schluessel(ausgebbar(s.OrgMitglNr, "OrgMitglNr"), ausgebbar(s.MitglNr, "MitglNr")), 10),
        linksbuendig(ausgebbar(s.Disziplin, "Disziplin"), 5),
        linksbuendig(ausgebbar(s.EKlasse, "EKlasse"), 3),
        rechtsbuendig(rechtsbuendig(ZahlFormatieren(s.Ergebnis), 7), 4),
        linksbuendig(ausgebbar(s.MDisziplin, "MDisziplin"), 5),
        linksbuendig(ausgebbar(s.MKlasse, "MKlasse"), 3),
        rechtsbuendig(mannschNr.isEmpty() ? QString() : mannschNr.rightJustified(2, u'0'), 2),
        rechtsbuendig(QString(), 2),
        rechtsbuendig(QString(), 5),
        rechtsbuendig(QString(), 4),
        QStringLiteral("1"),
        s.Abmeldung.compare(u"J", Qt::CaseInsensitive) == 0 ? QStringLiteral("j") : QStringLiteral("n"),
        QStringLiteral("n"),
        rechtsbuendig(QString(), 2),
        linksbuendig(ausgebbar(s.VereinNr, "VereinNr"), 9),
        rechtsbuendig(QString(), 12),
        linksbuendig(ausgebbar(s.MVereinNr, "MVereinNr"), 9),
        linksbuendig(ausgebbar(s.WaffenGrp, "WaffenGrp"), 3),
        rechtsbuendig(QStringLiteral("%1").arg(s.Ident, 2, 10, QChar(u'0')), 2),
    };
    return felder.join(u'|') + u'|';
}

QString Fundort::text() const
{
    QString text = QStringLiteral("(Datei „%1“").arg(datei);
    if (!archiv.isEmpty())
        text += QStringLiteral(" im Archiv „%1“").arg(archiv);
    if (zeile > 0)
        text += QStringLiteral(", Zeile %1").arg(zeile);
    return text + u')';
}

void steuerzeichenPruefen(const QString &zeile, const Fundort &ort)
{
    int feld = 1;
    for (const QChar c : zeile) {
        if (c == u'|')
            ++feld;
        else if (c.unicode() < 0x20)
            throw EingabeFehler(QStringLiteral("Das Feld %1 enthält ein Steuerzeichen (Code %2); die Datei ist "
                                               "beschädigt und wird nicht übernommen.\n%3")
                                    .arg(feld)
                                    .arg(c.unicode())
                                    .arg(ort.text()));
    }
}

QString abschnitt(const QString &zeile)
{
    if (!zeile.startsWith(u':'))
        return {};
    const qsizetype ende = zeile.indexOf(u':', 1);
    return ende < 0 ? zeile.mid(1) : zeile.mid(1, ende - 1);
}

int ZahlAusSpalte(const QString &zeile, int erstes, int anzahl)
{
    bool ok = false;
    const int wert = ohneBlanks(zeile.mid(erstes - 1, anzahl)).toInt(&ok, 10);
    return ok ? wert : 0;
}

VeranstaltungSpalten veranstaltungAusSpalten(const QString &zeile)
{
    return {ZahlAusSpalte(zeile, 1, 2), ohneBlanks(zeile.mid(3, 20)), ohneBlanks(zeile.mid(24, 50))};
}

int ganzzahl(const QString &text, const Fundort &ort)
{
    bool ok = false;
    const int wert = ohneBlanks(text).toInt(&ok, 10);
    if (!ok)
        throw EingabeFehler(QStringLiteral("'%1' ist kein gültiger Integerwert\n%2").arg(text, ort.text()));
    return wert;
}

TTalbrix veranstaltungLesen(const QString &zeile, const Fundort &ort)
{
    // The club's own file carries three fields; Behindert and Verband then read as empty.
    Feldleser f(zeile, ort, 3);
    TTalbrix v;
    v.Ident = f.zahl("Ident");
    v.Veranstaltung = f.text("Veranstaltung", 20);
    v.Bezeichnung = f.text("Bezeichnung", 50);
    v.Behindert = f.text("Behindert", 1);
    v.Verband = f.text("Verband", 2);
    v.Frei = QStringLiteral("N");
    return v;
}

TDisKla disKlaLesen(const QString &zeile, const Fundort &ort)
{
    Feldleser f(zeile, ort, 17);
    TDisKla d;
    d.Disziplin = f.text("Disziplin", 5);
    d.Klasse = f.text("Klasse", 3);
    d.AbwEKlasse = f.text("AbwEKlasse", 12);
    d.AbwMKlasse = f.text("AbwMKlasse", 12);
    d.AnzSerien = f.zahl("AnzSerien");
    d.AnzWertung = f.zahl("AnzWertung");
    d.ErgebEinzel = f.zahl("ErgebEinzel", 0, ergebnisMax);
    d.ErgebMannsch = f.zahl("ErgebMannsch", 0, ergebnisMax);
    d.MDisziplin = f.text("MDisziplin", 5);
    d.MDisziplinAnz = f.zahl("MDisziplinAnz");
    d.OlDisziGrp = f.text("OlDisziGrp", 1);
    // Field 12, when given, is the team size that counts.
    const QString anzWertung = f.naechstes();
    if (!anzWertung.isEmpty()) {
        const int wert = ganzzahl(anzWertung, ort);
        if (wert < smallintMin || wert > smallintMax)
            throw EingabeFehler(QStringLiteral("Der Wert %1 liegt für das Feld AnzWertung außerhalb des zulässigen "
                                               "Bereichs (%2 bis %3).\n%4")
                                    .arg(wert)
                                    .arg(smallintMin)
                                    .arg(smallintMax)
                                    .arg(ort.text()));
        d.AnzWertung = wert;
    }
    for (int i = 13; i <= 16; ++i)
        f.ueberspringen();
    d.Ident = f.zahl("Ident");
    return d;
}

TDisziplin disziplinLesen(const QString &zeile, const Fundort &ort)
{
    Feldleser f(zeile, ort, 8);
    TDisziplin d;
    d.Disziplin = f.text("Disziplin", 5);
    d.Name = f.text("Name", 25);
    d.Kurz = f.text("Kurz", 10);
    d.Ausgabe = f.text("Ausgabe", 10);
    d.KlmDis = f.text("KlmDis", 5);
    d.Kennung = f.text("Kennung", 1);
    d.KlassenSprung = f.text("KlassenSprung", 1);
    d.Ident = f.zahl("Ident");
    return d;
}

TKlasse klasseLesen(const QString &zeile, const Fundort &ort)
{
    Feldleser f(zeile, ort, 10);
    TKlasse k;
    k.Klasse = f.text("Klasse", 3);
    k.Name = f.text("Name", 25);
    k.Zusatz = f.text("Zusatz", 10);
    k.Kurz = f.text("Kurz", 3);
    k.VonAlter = f.zahl("VonAlter");
    k.BisAlter = f.zahl("BisAlter");
    k.Geschlecht = Win1252::gross(f.text("Geschlecht", 1));
    k.Behindert = Win1252::gross(f.text("Behindert", 1));
    k.HlKlasse = f.text("HlKlasse", 8);
    k.Ident = f.zahl("Ident");
    return k;
}

TVerein vereinLesen(const QString &zeile, const Fundort &ort)
{
    // Fields 5 and 6 of the layout are not used, so a line may end after field 4.
    Feldleser f(zeile, ort, 4);
    TVerein v;
    v.VereinNr = f.text("VereinNr", 9);
    v.Titel = f.text("Titel", 50);
    v.Abkuerzung = f.text("Abkuerzung", 6);
    v.Name = f.text("Name", 50);
    return v;
}

TMehrfach mehrfachLesen(const QString &zeile, const Fundort &ort)
{
    Feldleser f(zeile, ort, 3);
    TMehrfach m;
    m.MitglNr = f.text("MitglNr", 8);
    m.VereinNr = f.text("VereinNr", 9);
    m.Disziplin = f.text("Disziplin", 5);
    return m;
}

QString mitglNrAusSchluessel(const QString &schluessel)
{
    return schluessel.mid(2);
}

TMitglied mitgliedLesen(const QString &zeile, const Fundort &ort)
{
    Feldleser f(zeile, ort, 15);
    TMitglied m;
    m.Schluessel = f.text("Schlüssel", 10);
    // The member number is the key's tail; a member without one could not be told apart
    // from the next such member, nor found again by his starts.
    if (mitglNrAusSchluessel(m.Schluessel).trimmed().isEmpty())
        throw EingabeFehler(QStringLiteral("Der Schlüssel „%1“ im Feld Schlüssel ergibt keine Mitgliedsnummer.\n%2")
                                .arg(m.Schluessel, ort.text()));
    m.Name = f.text("Name", 25);
    m.Vorname = f.text("Vorname", 20);
    m.Jahrgang = f.text("Jahrgang", 4);
    ganzzahl(m.Jahrgang, ort);
    m.Monat = f.text("Monat", 2);
    ganzzahl(m.Monat, ort);
    m.Tag = f.text("Tag", 2);
    m.Geschlecht = Win1252::gross(f.text("Geschlecht", 1));
    m.Klassensprung = Win1252::gross(f.naechstes());
    m.Behindert = Win1252::gross(f.text("Behindert", 1));
    m.Titel = f.text("Titel", 10);
    m.HlKlasse = f.text("HlKlasse", 3);
    f.ueberspringen();
    f.ueberspringen();
    m.GebName = f.text("GebName", 25);
    m.OrgMitglNr = f.text("OrgMitglNr", 8);
    return m;
}

} // namespace Austauschformat
