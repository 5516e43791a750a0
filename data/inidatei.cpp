#include "inidatei.h"

#include "fehler.h"
#include "sicheredatei.h"
#include "win1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringList>

#include <limits>

namespace {

// The file as lines, as it was read; a write changes one line and puts all back.
struct Inhalt
{
    QByteArray bytes;
    QStringList zeilen;
    QString zeilenende = QStringLiteral("\n");
    bool lesbar = true; // false: the file exists but could not be read
};

QString dekodieren(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError())
        return Win1252::dekodieren(bytes);
    return text;
}

Inhalt laden(const QString &pfad)
{
    Inhalt inhalt;
    QFile datei(pfad);
    if (!datei.exists())
        return inhalt;
    if (!datei.open(QIODevice::ReadOnly)) {
        inhalt.lesbar = false;
        return inhalt;
    }
    inhalt.bytes = datei.readAll();
    if (inhalt.bytes.contains("\r\n"))
        inhalt.zeilenende = QStringLiteral("\r\n"); // a file from the Windows world stays one
    // Lines end with CR LF, CR or LF.
    const QString text = dekodieren(inhalt.bytes);
    qsizetype anfang = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        inhalt.zeilen << text.mid(anfang, i - anfang);
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        anfang = i + 1;
    }
    inhalt.zeilen << text.mid(anfang);
    if (!inhalt.zeilen.isEmpty() && inhalt.zeilen.constLast().isEmpty())
        inhalt.zeilen.removeLast(); // the break after the last line starts no line of its own
    return inhalt;
}

enum class Art { Sonstige, Abschnitt, Schluessel };

struct Zeile
{
    Art art = Art::Sonstige;
    QString name;
    QString wert;
};

Zeile zerlegen(const QString &text)
{
    Zeile zeile;
    const QString t = text.trimmed();
    if (t.startsWith(u'[')) {
        zeile.art = Art::Abschnitt;
        const qsizetype ende = t.indexOf(u']');
        zeile.name = (ende < 0 ? t.mid(1) : t.mid(1, ende - 1)).trimmed();
        return zeile;
    }
    if (t.startsWith(u';') || t.startsWith(u'#'))
        return zeile;
    const qsizetype gleich = t.indexOf(u'=');
    if (gleich < 0)
        return zeile;
    zeile.art = Art::Schluessel;
    zeile.name = t.left(gleich).trimmed();
    zeile.wert = t.mid(gleich + 1).trimmed();
    return zeile;
}

bool gleicherName(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

// Where a key stands: its line, or where a new one goes.
struct Fundstelle
{
    int schluesselZeile = -1;  // the key's line
    int einfuegenNach = -1;    // last line of the first matching section that holds a key (or its header)
    QString wert;
};

// The first occurrence of the key in a section of that name (a section may appear twice
// in a hand-edited file; its keys count as one section's).
Fundstelle finden(const QStringList &zeilen, const QString &abschnitt, const QString &schluessel)
{
    Fundstelle fund;
    bool imAbschnitt = false;
    bool imErstenAbschnitt = false;
    for (int i = 0; i < zeilen.size(); ++i) {
        const Zeile z = zerlegen(zeilen.at(i));
        if (z.art == Art::Abschnitt) {
            imAbschnitt = gleicherName(z.name, abschnitt);
            imErstenAbschnitt = imAbschnitt && fund.einfuegenNach < 0;
            if (imErstenAbschnitt)
                fund.einfuegenNach = i;
        } else if (z.art == Art::Schluessel && imAbschnitt) {
            if (gleicherName(z.name, schluessel)) {
                fund.schluesselZeile = i;
                fund.wert = z.wert;
                return fund;
            }
            if (imErstenAbschnitt)
                fund.einfuegenNach = i;
        }
    }
    return fund;
}

// Hand-edited files may hold "$1F" or "0x1F", which the old profile reader took as numbers.
qlonglong hexadezimal(QString text, bool *ok)
{
    *ok = false;
    const bool negativ = text.startsWith(u'-');
    if (negativ || text.startsWith(u'+'))
        text.remove(0, 1);
    if (text.startsWith(u'$'))
        text.remove(0, 1);
    else if (text.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive))
        text.remove(0, 2);
    else
        return 0;
    if (text.isEmpty() || text.startsWith(u'-') || text.startsWith(u'+'))
        return 0;
    const qlonglong zahl = text.toLongLong(ok, 16);
    return negativ ? -zahl : zahl;
}

[[noreturn]] void schreibfehler(const QString &pfad, const QString &grund)
{
    throw Fehler(QStringLiteral("Die Einstellungen können nicht in die Datei \"%1\" geschrieben werden: %2")
                     .arg(QDir::toNativeSeparators(pfad), grund));
}

} // namespace

IniDatei::IniDatei(QString pfad) : m_pfad(std::move(pfad)) {}

QString IniDatei::lesen(const QString &abschnitt, const QString &schluessel, const QString &vorgabe) const
{
    const Fundstelle fund = finden(laden(m_pfad).zeilen, abschnitt, schluessel);
    return fund.schluesselZeile < 0 ? vorgabe : fund.wert;
}

int IniDatei::ganzzahlLesen(const QString &abschnitt, const QString &schluessel, int vorgabe) const
{
    const QString text = lesen(abschnitt, schluessel, QString());
    bool ok = false;
    qlonglong zahl = text.toLongLong(&ok, 10);
    if (!ok)
        zahl = hexadezimal(text, &ok);
    if (!ok || zahl < std::numeric_limits<int>::min() || zahl > std::numeric_limits<int>::max())
        return vorgabe;
    return static_cast<int>(zahl);
}

void IniDatei::schreiben(const QString &abschnitt, const QString &schluessel, const QString &wert)
{
    Inhalt inhalt = laden(m_pfad);
    if (!inhalt.lesbar)
        schreibfehler(m_pfad, QStringLiteral("Die Datei kann nicht gelesen werden.")); // never clobber what we cannot read

    QString einzeilig = wert;
    einzeilig.replace(u'\r', u' ').replace(u'\n', u' ');
    const QString neueZeile = schluessel + u'=' + einzeilig;

    const Fundstelle fund = finden(inhalt.zeilen, abschnitt, schluessel);
    if (fund.schluesselZeile >= 0) {
        inhalt.zeilen[fund.schluesselZeile] = neueZeile;
    } else if (fund.einfuegenNach >= 0) {
        inhalt.zeilen.insert(fund.einfuegenNach + 1, neueZeile);
    } else {
        if (!inhalt.zeilen.isEmpty() && !inhalt.zeilen.constLast().trimmed().isEmpty())
            inhalt.zeilen.append(QString());
        inhalt.zeilen.append(u'[' + abschnitt + u']');
        inhalt.zeilen.append(neueZeile);
    }

    const QByteArray neu = (inhalt.zeilen.join(inhalt.zeilenende) + inhalt.zeilenende).toUtf8();
    if (neu == inhalt.bytes)
        return;
    // A file marked read-only is left as it is, even where the folder would let us replace
    // it (and for root, whom the system lets write anything).
    const QFileInfo info(m_pfad);
    if (info.exists() && (info.permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther)) == 0)
        schreibfehler(m_pfad, QStringLiteral("Die Datei ist schreibgeschützt."));

    try {
        DateiSicherSchreiben(m_pfad, neu);
    } catch (const SchreibFehler &f) {
        schreibfehler(m_pfad, f.grund());
    }
}

void IniDatei::ganzzahlSchreiben(const QString &abschnitt, const QString &schluessel, int wert)
{
    schreiben(abschnitt, schluessel, QString::number(wert));
}
