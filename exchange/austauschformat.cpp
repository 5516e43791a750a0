/*
 * Writes and reads the lines of the club's and the organiser's exchange files. Each writer passes
 * every value through ausgebbar, which raises a Fehler for anything ausgabeverstoss refuses. It
 * then pads the value to its column with rechtsbuendig or linksbuendig and joins the columns with
 * '|', closing the line with one more '|'. Each reader wraps its line in a Feldleser, which
 * refuses a line with too few '|' before anything is read, then hands out fields in layout order
 * and checks width, number form and range, raising an EingabeFehler that ends with Fundort::text.
 * The member key "00" + number goes through nenntKeinMitglied on both sides, so a key without a
 * member number is neither written nor read.
 */
#include "austauschformat.h"

#include "feldregeln.h"
#include "fehler.h"
#include "schtools.h"
#include "win1252.h"

namespace {

using Austauschformat::Fundort;
using Austauschformat::Textfeld;
using Austauschformat::Zahlfeld;
namespace Felder = Austauschformat::Felder;

QString ohneBlanks(const QString &text)
{
    return getrimmt(text);
}

// A value the reader would refuse (a separator, a control character, too long, no number
// where one belongs) is refused here instead of written: the organiser's reader refuses it
// as well, or worse, reads the following fields shifted.
const QString &ausgebbar(const Textfeld &feld, const QString &wert)
{
    // An empty text from ausgabeverstoss means the value passes. The caller's own string comes
    // back by reference, so a reference bound to the result is valid only while the argument
    // lives.
    const QString verstoss = Austauschformat::ausgabeverstoss(feld, wert);
    if (!verstoss.isEmpty())
        throw Fehler(verstoss);
    return wert;
}

int ausgebbar(const Zahlfeld &feld, int wert)
{
    const QString verstoss = Austauschformat::ausgabeverstoss(feld, wert);
    if (!verstoss.isEmpty())
        throw Fehler(verstoss);
    return wert;
}

// The member number is the key's tail; a member without one could not be told apart from
// the next such member, nor found again by his starts.
bool nenntKeinMitglied(const QString &schluessel)
{
    // The key loses its first two characters and is trimmed: "00" and "00   " give an empty number
    // and count as no member, while "001234" gives "1234".
    return Austauschformat::mitglNrAusSchluessel(schluessel).trimmed().isEmpty();
}

// The key "00" + number, checked as the reader takes it: within its width, and naming a
// member.
QString schluesselAusgebbar(const Textfeld &feld, const QString &orgMitglNr, const QString &mitglNr)
{
    // The width is checked on the unpadded key. The member test runs on the trimmed key, so empty
    // numbers on both sides give "00", which is refused with a Fehler.
    const QString schluessel = Austauschformat::schluessel(orgMitglNr, mitglNr);
    ausgebbar(feld, schluessel);
    if (nenntKeinMitglied(ohneBlanks(schluessel)))
        throw Fehler(QStringLiteral("Der Wert %1 im Feld %2 kann nicht in eine Austauschdatei geschrieben werden: "
                                    "er ergibt keine Mitgliedsnummer.")
                         .arg(zitiert(ohneBlanks(schluessel)), QString::fromUtf8(feld.name)));
    return schluessel;
}

// Reads the fields of one line in order. Only fields that end in '|' exist: asking for
// more than the layout allows is refused up front, so NaechstesFeld's restart at the
// beginning of the line never hands a value to the wrong column.
class Feldleser
{
public:
    // The field count is the number of '|' characters, because only a field closed by '|' exists:
    // "a|b|c" has two fields. The reader keeps references to the line and the place, so it must
    // not outlive either.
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
        // A field asked for beyond m_vorhanden is returned empty without calling NaechstesFeld.
        // For example, a three-field Veranstalter line gives empty Behindert and Verband. m_pos
        // starts at 1 and is handed to NaechstesFeld on every call.
        ++m_nummer;
        QString feld;
        if (m_nummer <= m_vorhanden)
            NaechstesFeld(m_zeile, feld, m_pos);
        return feld;
    }

    QString text(const Textfeld &regel)
    {
        const QString feld = naechstes();
        // The width is tested first. A field marked ganzzahl is then only checked to be a decimal
        // integer, and the text itself is returned unchanged.
        if (!Austauschformat::passt(regel, feld))
            throw EingabeFehler(QStringLiteral("Der Wert %1 ist für das Feld %2 zu lang (höchstens %3 Zeichen).\n%4")
                                    .arg(zitiert(feld), QString::fromUtf8(regel.name), QString::number(regel.breite),
                                         m_ort.text()));
        if (regel.ganzzahl)
            Austauschformat::ganzzahl(feld, m_ort);
        return feld;
    }

    int zahl(const Zahlfeld &regel)
    {
        // The text is converted first, so a non-number is reported as such before the range check
        // runs.
        return imBereich(regel, Austauschformat::ganzzahl(naechstes(), m_ort));
    }

    int imBereich(const Zahlfeld &regel, int wert) const
    {
        // Both bounds are inclusive: with kleinste 0 and groesste 99, the values 0 and 99 pass and
        // 100 is refused.
        if (wert < regel.kleinste || wert > regel.groesste)
            throw EingabeFehler(QStringLiteral("Der Wert %1 liegt für das Feld %2 außerhalb des zulässigen Bereichs "
                                               "(%3 bis %4).\n%5")
                                    .arg(wert)
                                    .arg(QString::fromUtf8(regel.name))
                                    .arg(regel.kleinste)
                                    .arg(regel.groesste)
                                    .arg(m_ort.text()));
        return wert;
    }

    void ueberspringen() { naechstes(); }

private:
    // These are references, not copies: the line and the place belong to the caller of the reading
    // function.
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
    // Qt does not cut here by default, so a value longer than breite stays whole, as printf's
    // "%Ns" does.
    return wert.rightJustified(breite, u' ');
}

QString linksbuendig(const QString &wert, int breite)
{
    return wert.leftJustified(breite, u' ');
}

QString jahrKurz(const QString &sportjahr)
{
    // "2024" gives "24". A text of two characters or fewer gives an empty text, so the file names
    // then lack the year.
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
    // The club number is checked before it enters the header and the member file name, so a
    // refused number never reaches either.
    const QString &vereinNr = ausgebbar(Felder::Vereine.VereinNr, verein.VereinNr);
    // Abbreviation and name are checked separately, so a refusal names the field that failed. With
    // an empty abbreviation and the name "SV", " SV" trims to "SV" and is written as "SV    ".
    const QString name =
        ausgebbar(Felder::Vereine.Abkuerzung, verein.Abkuerzung) + u' ' + ausgebbar(Felder::Vereine.Name, verein.Name);
    return {rechtsbuendig(vereinNr, 4),
            linksbuendig(ohneBlanks(name), 6),
            rechtsbuendig(mitgliedsdateiName(sportjahr, vereinNr), 12)};
}

QString abschnittszeileVeranstalter()
{
    // The text is 23 characters long, more than 22, so it is written as it stands. Its widths 2,
    // 20 and 50 are those veranstaltungszeile pads to.
    return rechtsbuendig(QStringLiteral(":Veranstalter:1 2,20,50"), 22);
}

QString veranstaltungszeile(const TTalbrix &v)
{
    const int ident = ausgebbar(Felder::Veranstalter.Ident, v.Ident);
    // The number is zero-filled to two digits: 5 gives "05" and 123 gives "123". The outer padding
    // to 2 then never changes the text.
    return rechtsbuendig(QStringLiteral("%1").arg(ident, 2, 10, QChar(u'0')), 2) + u'|'
           + linksbuendig(ausgebbar(Felder::Veranstalter.Veranstaltung, v.Veranstaltung), 20) + u'|'
           + linksbuendig(ausgebbar(Felder::Veranstalter.Bezeichnung, v.Bezeichnung), 50) + u'|';
}

QString schluessel(const QString &orgMitglNr, const QString &mitglNr)
{
    // Only the first character of the federation number decides: "01234" gives "0001234", while
    // "1234" with member number "77" gives "0077", as does an empty federation number.
    return QStringLiteral("00") + (orgMitglNr.startsWith(u'0') ? orgMitglNr : mitglNr);
}

QString mitgliedszeile(const MitgliedSatz &m)
{
    const auto &f = Felder::Mitglied;
    // Only "m" or "w", in any case, is kept; any other value, empty included, is written as "m".
    const QString geschlecht = m.Geschlecht.toLower();
    const QStringList felder{
        rechtsbuendig(schluesselAusgebbar(f.Schluessel, m.OrgMitglNr, m.MitglNr), 10),
        linksbuendig(ausgebbar(f.Name, m.Name), 25),
        linksbuendig(ausgebbar(f.Vorname, m.Vorname), 20),
        rechtsbuendig(ausgebbar(f.Jahrgang, m.Jahrgang), 4),
        rechtsbuendig(ausgebbar(f.Monat, m.Monat), 2),
        rechtsbuendig(ausgebbar(f.Tag, m.Tag), 2),
        rechtsbuendig(geschlecht == u"m" || geschlecht == u"w" ? geschlecht : QStringLiteral("m"), 1),
        rechtsbuendig(m.HlKlasse.isEmpty() ? QStringLiteral("n") : QStringLiteral("j"), 1),
        rechtsbuendig(ausgebbar(f.Behindert, m.Behindert).toLower(), 1),
        linksbuendig(ausgebbar(f.Titel, m.Titel), 10),
        rechtsbuendig(ausgebbar(f.HlKlasse, m.HlKlasse), 2),
        rechtsbuendig(QString(), 4),
        linksbuendig(QString(), 8),
        linksbuendig(ausgebbar(f.GebName, m.GebName), 25),
        linksbuendig(ausgebbar(f.OrgMitglNr, m.OrgMitglNr), 8),
    };
    return felder.join(u'|') + u'|';
}

QString startzeile(const StartSatz &s)
{
    const auto &f = Felder::Start;
    const QString &mannschNr = ausgebbar(f.MannschNr, s.MannschNr);
    const QStringList felder{
        rechtsbuendig(schluesselAusgebbar(f.Schluessel, s.OrgMitglNr, s.MitglNr), 10),
        linksbuendig(ausgebbar(f.Disziplin, s.Disziplin), 5),
        linksbuendig(ausgebbar(f.EKlasse, s.EKlasse), 3),
        rechtsbuendig(rechtsbuendig(ZahlFormatieren(s.Ergebnis), 7), 4),
        linksbuendig(ausgebbar(f.MDisziplin, s.MDisziplin), 5),
        linksbuendig(ausgebbar(f.MKlasse, s.MKlasse), 3),
        rechtsbuendig(mannschNr.isEmpty() ? QString() : mannschNr.rightJustified(2, u'0'), 2),
        rechtsbuendig(QString(), 2),
        rechtsbuendig(QString(), 5),
        rechtsbuendig(QString(), 4),
        QStringLiteral("1"),
        s.Abmeldung.compare(u"J", Qt::CaseInsensitive) == 0 ? QStringLiteral("j") : QStringLiteral("n"),
        QStringLiteral("n"),
        rechtsbuendig(QString(), 2),
        linksbuendig(ausgebbar(f.VereinNr, s.VereinNr), 9),
        rechtsbuendig(QString(), 12),
        linksbuendig(ausgebbar(f.MVereinNr, s.MVereinNr), 9),
        linksbuendig(ausgebbar(f.WaffenGrp, s.WaffenGrp), 3),
        rechtsbuendig(QStringLiteral("%1").arg(ausgebbar(f.Ident, s.Ident), 2, 10, QChar(u'0')), 2),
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
    // Fields are counted from 1 and advanced at each '|', so "ab|c\x01|" reports field 2. A
    // character after the last '|' gets a number one past the line's fields.
    int feld = 1;
    for (const QChar c : zeile) {
        if (c == u'|')
            ++feld;
        else if (istSteuerzeichen(c))
            throw EingabeFehler(QStringLiteral("Das Feld %1 enthält ein Steuerzeichen (Code %2); die Datei ist "
                                               "beschädigt und wird nicht übernommen.\n%3")
                                    .arg(feld)
                                    .arg(c.unicode())
                                    .arg(ort.text()));
    }
}

QString abschnitt(const QString &zeile)
{
    // ":Veranstalter:1 2,20,50" gives "Veranstalter". Without a second ':' the rest of the line is
    // the name, so ":Foo" gives "Foo".
    if (!zeile.startsWith(u':'))
        return {};
    const qsizetype ende = zeile.indexOf(u':', 1);
    return ende < 0 ? zeile.mid(1) : zeile.mid(1, ende - 1);
}

int ZahlAusSpalte(const QString &zeile, int erstes, int anzahl)
{
    bool ok = false;
    // erstes counts from 1, hence the -1. A blank or non-decimal slice fails toInt and yields 0:
    // in "12ab", the slice (1, 2) gives 12 and (3, 2) gives 0.
    const int wert = ohneBlanks(zeile.mid(erstes - 1, anzahl)).toInt(&ok, 10);
    return ok ? wert : 0;
}

VeranstaltungSpalten veranstaltungAusSpalten(const QString &zeile)
{
    // mid counts from 0, so mid(3, 20) takes characters 4-23 and mid(24, 50) takes 25-74. This
    // skips the '|' that veranstaltungszeile writes after each column.
    return {ZahlAusSpalte(zeile, 1, 2), ohneBlanks(zeile.mid(3, 20)), ohneBlanks(zeile.mid(24, 50))};
}

int ganzzahl(const QString &text, const Fundort &ort)
{
    int wert = 0;
    if (!alsGanzzahl(text, wert))
        throw EingabeFehler(QStringLiteral("%1 ist kein gültiger Integerwert\n%2").arg(zitiert(text, u"'", u"'"), ort.text()));
    return wert;
}

TTalbrix veranstaltungLesen(const QString &zeile, const Fundort &ort)
{
    // The club's own file carries three fields; Behindert and Verband then read as empty.
    Feldleser f(zeile, ort, 3);
    TTalbrix v;
    v.Ident = f.zahl(Felder::Veranstalter.Ident);
    v.Veranstaltung = f.text(Felder::Veranstalter.Veranstaltung);
    v.Bezeichnung = f.text(Felder::Veranstalter.Bezeichnung);
    v.Behindert = f.text(Felder::Veranstalter.Behindert);
    v.Verband = f.text(Felder::Veranstalter.Verband);
    // Frei is set to "N" whatever the line holds.
    v.Frei = QStringLiteral("N");
    return v;
}

TDisKla disKlaLesen(const QString &zeile, const Fundort &ort)
{
    // The line must carry all 17 fields, since Ident is read from field 17.
    Feldleser f(zeile, ort, 17);
    TDisKla d;
    d.Disziplin = f.text(Felder::KlassenDisziplin.Disziplin);
    d.Klasse = f.text(Felder::KlassenDisziplin.Klasse);
    d.AbwEKlasse = f.text(Felder::KlassenDisziplin.AbwEKlasse);
    d.AbwMKlasse = f.text(Felder::KlassenDisziplin.AbwMKlasse);
    d.AnzSerien = f.zahl(Felder::KlassenDisziplin.AnzSerien);
    d.AnzWertung = f.zahl(Felder::KlassenDisziplin.AnzWertung);
    d.ErgebEinzel = f.zahl(Felder::KlassenDisziplin.ErgebEinzel);
    d.ErgebMannsch = f.zahl(Felder::KlassenDisziplin.ErgebMannsch);
    d.MDisziplin = f.text(Felder::KlassenDisziplin.MDisziplin);
    d.MDisziplinAnz = f.zahl(Felder::KlassenDisziplin.MDisziplinAnz);
    d.OlDisziGrp = f.text(Felder::KlassenDisziplin.OlDisziGrp);
    // Field 12, when given, is the team size that counts.
    const QString anzWertung = f.naechstes();
    // An empty field 12 keeps the value from field 6. With field 6 "3" and field 12 "4",
    // AnzWertung becomes 4, checked against the same range as field 6.
    if (!anzWertung.isEmpty())
        d.AnzWertung = f.imBereich(Felder::KlassenDisziplin.AnzWertung, ganzzahl(anzWertung, ort));
    // Fields 13 to 16 are passed over so that Ident comes from field 17.
    for (int i = 13; i <= 16; ++i)
        f.ueberspringen();
    d.Ident = f.zahl(Felder::KlassenDisziplin.Ident);
    return d;
}

TDisziplin disziplinLesen(const QString &zeile, const Fundort &ort)
{
    Feldleser f(zeile, ort, 8);
    TDisziplin d;
    d.Disziplin = f.text(Felder::Disziplinen.Disziplin);
    d.Name = f.text(Felder::Disziplinen.Name);
    d.Kurz = f.text(Felder::Disziplinen.Kurz);
    d.Ausgabe = f.text(Felder::Disziplinen.Ausgabe);
    d.KlmDis = f.text(Felder::Disziplinen.KlmDis);
    d.Kennung = f.text(Felder::Disziplinen.Kennung);
    d.KlassenSprung = f.text(Felder::Disziplinen.KlassenSprung);
    d.Ident = f.zahl(Felder::Disziplinen.Ident);
    return d;
}

TKlasse klasseLesen(const QString &zeile, const Fundort &ort)
{
    Feldleser f(zeile, ort, 10);
    TKlasse k;
    k.Klasse = f.text(Felder::Klassen.Klasse);
    k.Name = f.text(Felder::Klassen.Name);
    k.Zusatz = f.text(Felder::Klassen.Zusatz);
    k.Kurz = f.text(Felder::Klassen.Kurz);
    k.VonAlter = f.zahl(Felder::Klassen.VonAlter);
    k.BisAlter = f.zahl(Felder::Klassen.BisAlter);
    // Geschlecht and Behindert are stored upper-cased by Win1252::gross after their width check.
    k.Geschlecht = Win1252::gross(f.text(Felder::Klassen.Geschlecht));
    k.Behindert = Win1252::gross(f.text(Felder::Klassen.Behindert));
    k.HlKlasse = f.text(Felder::Klassen.HlKlasse);
    k.Ident = f.zahl(Felder::Klassen.Ident);
    return k;
}

TVerein vereinLesen(const QString &zeile, const Fundort &ort)
{
    // Fields 5 and 6 of the layout are not used, so a line may end after field 4.
    Feldleser f(zeile, ort, 4);
    TVerein v;
    v.VereinNr = f.text(Felder::Vereine.VereinNr);
    v.Titel = f.text(Felder::Vereine.Titel);
    v.Abkuerzung = f.text(Felder::Vereine.Abkuerzung);
    v.Name = f.text(Felder::Vereine.Name);
    return v;
}

TMehrfach mehrfachLesen(const QString &zeile, const Fundort &ort)
{
    Feldleser f(zeile, ort, 3);
    TMehrfach m;
    m.MitglNr = f.text(Felder::Mehrfach.MitglNr);
    m.VereinNr = f.text(Felder::Mehrfach.VereinNr);
    m.Disziplin = f.text(Felder::Mehrfach.Disziplin);
    return m;
}

QString mitglNrAusSchluessel(const QString &schluessel)
{
    // The first two characters are dropped whatever they are: "001234" gives "1234", and a key of
    // two characters or fewer gives an empty text.
    return schluessel.mid(2);
}

TMitglied mitgliedLesen(const QString &zeile, const Fundort &ort)
{
    Feldleser f(zeile, ort, 15);
    TMitglied m;
    m.Schluessel = f.text(Felder::Mitglied.Schluessel);
    // The key is tested before the other fields are read, on its trimmed text, so a blank key
    // fails here even when the rest of the line is valid.
    if (nenntKeinMitglied(m.Schluessel))
        throw EingabeFehler(QStringLiteral("Der Schlüssel %1 im Feld Schlüssel ergibt keine Mitgliedsnummer.\n%2")
                                .arg(zitiert(m.Schluessel), ort.text()));
    m.Name = f.text(Felder::Mitglied.Name);
    m.Vorname = f.text(Felder::Mitglied.Vorname);
    m.Jahrgang = f.text(Felder::Mitglied.Jahrgang);
    m.Monat = f.text(Felder::Mitglied.Monat);
    m.Tag = f.text(Felder::Mitglied.Tag);
    m.Geschlecht = Win1252::gross(f.text(Felder::Mitglied.Geschlecht));
    // Column 8 is taken without a field rule, so neither its width nor its content is checked
    // before it is upper-cased.
    m.Klassensprung = Win1252::gross(f.naechstes());
    m.Behindert = Win1252::gross(f.text(Felder::Mitglied.Behindert));
    m.Titel = f.text(Felder::Mitglied.Titel);
    m.HlKlasse = f.text(Felder::Mitglied.HlKlasse);
    // The two skipped fields are the blank columns 12 and 13 of mitgliedszeile, so GebName and
    // OrgMitglNr come from fields 14 and 15.
    f.ueberspringen();
    f.ueberspringen();
    m.GebName = f.text(Felder::Mitglied.GebName);
    m.OrgMitglNr = f.text(Felder::Mitglied.OrgMitglNr);
    return m;
}

} // namespace Austauschformat
