#include "schtools.h"

#include "dataset.h"
#include "fehler.h"
#include "settings.h"
#include "textbereinigung.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// --- Results: fixed German number format, four decimals as the old currency type ---

constexpr qint64 nachkommaFaktor = 10000; // the currency type keeps four decimals

bool istZiffer(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Reads "[-+]digits[,digits][E[-+]digits]" (blanks around it allowed, no thousands
// separators) exactly into ten-thousandths, rounding further decimals half to even.
// Empty when the text is not such a number or is out of the currency range.
std::optional<qint64> zehntausendstelLesen(const QString &text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto ist = [&](char16_t c) { return i < n && text.at(i) == c; };

    while (ist(u' '))
        ++i;
    bool negativ = false;
    if (ist(u'-') || ist(u'+'))
        negativ = text.at(i++) == u'-';

    QString ziffern; // mantissa digits without the comma
    qsizetype nachkommastellen = 0;
    while (i < n && istZiffer(text.at(i)))
        ziffern += text.at(i++);
    if (ist(u',')) {
        ++i;
        while (i < n && istZiffer(text.at(i))) {
            ziffern += text.at(i++);
            ++nachkommastellen;
        }
    }
    if (ziffern.isEmpty())
        return std::nullopt;

    qint64 exponent = 0;
    if (ist(u'E') || ist(u'e')) {
        ++i;
        bool expNegativ = false;
        if (ist(u'-') || ist(u'+'))
            expNegativ = text.at(i++) == u'-';
        if (!(i < n && istZiffer(text.at(i))))
            return std::nullopt;
        while (i < n && istZiffer(text.at(i))) {
            if (exponent < 100000) // far beyond any representable value either way
                exponent = exponent * 10 + (text.at(i).unicode() - u'0');
            ++i;
        }
        if (expNegativ)
            exponent = -exponent;
    }
    while (ist(u' '))
        ++i;
    if (i != n)
        return std::nullopt;

    // value = ziffern * 10^(exponent - nachkommastellen); in ten-thousandths shift by 4 more.
    while (ziffern.size() > 1 && ziffern.startsWith(u'0'))
        ziffern.remove(0, 1);
    if (ziffern == QStringLiteral("0"))
        return 0;
    const qint64 verschiebung = exponent - nachkommastellen + 4;

    QString ganz;   // digits of the whole ten-thousandths
    QString rest;   // digits dropped behind them
    if (verschiebung >= 0) {
        if (ziffern.size() + verschiebung > 19)
            return std::nullopt;
        ganz = ziffern + QString(verschiebung, u'0');
    } else {
        const qint64 behalten = ziffern.size() + verschiebung;
        ganz = behalten > 0 ? ziffern.left(behalten) : QString();
        rest = behalten > 0 ? ziffern.mid(behalten) : QString(-behalten, u'0') + ziffern;
    }
    if (ganz.size() > 19)
        return std::nullopt;
    bool ok = true;
    quint64 betrag = ganz.isEmpty() ? 0 : ganz.toULongLong(&ok);
    if (!ok)
        return std::nullopt;
    if (!rest.isEmpty()) {
        const QChar erste = rest.at(0);
        const bool nachFuenfMehr = std::any_of(rest.cbegin() + 1, rest.cend(), [](QChar c) { return c != u'0'; });
        const bool mehrAlsHalb = erste > u'5' || (erste == u'5' && nachFuenfMehr);
        const bool genauHalb = erste == u'5' && !mehrAlsHalb;
        if (mehrAlsHalb || (genauHalb && (betrag % 2) == 1))
            ++betrag;
    }
    if (betrag > static_cast<quint64>(std::numeric_limits<qint64>::max()))
        return std::nullopt;
    const qint64 wert = static_cast<qint64>(betrag);
    return negativ ? -wert : wert;
}

// The old program's simple rounding to one decimal: the value as a double is divided by
// the double nearest to 0.1, 0.5 is added (subtracted for a negative value), the quotient is
// truncated and multiplied by that factor again, and the product becomes a four-decimal
// value. The old floating-point unit kept the intermediate results in extended precision;
// that is what makes "95,45" give 95.4 while "0,05" gives 0.1, so the steps run in long
// double here as well.
static_assert(std::numeric_limits<long double>::digits >= 64,
              "the rounding of results needs an extended-precision long double");

qint64 aufEineStelleRunden(qint64 zehntausendstel)
{
    using Erweitert = long double;
    const double faktor = 0.1;
    const double wert = static_cast<double>(static_cast<Erweitert>(zehntausendstel) / nachkommaFaktor);
    Erweitert quotient = static_cast<Erweitert>(wert) / static_cast<Erweitert>(faktor);
    quotient = wert < 0 ? quotient - 0.5L : quotient + 0.5L;
    const double produkt = static_cast<double>(std::trunc(quotient) * static_cast<Erweitert>(faktor));
    return std::llrint(static_cast<Erweitert>(produkt) * nachkommaFaktor);
}

// --- List files ---

void listenDateienLoeschen(const QString &start, const QString &ordner)
{
    const QFileInfoList eintraege = QDir(ordner).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo &eintrag : eintraege) {
        const QString pfad = ordner + eintrag.fileName();
        // A link is an entry of its own: it may be removed itself, but is never entered
        // and never leads to its target.
        if (eintrag.isDir() && !eintrag.isSymLink()) {
            listenDateienLoeschen(start, pfad + u'/');
            continue;
        }
        // The rule reads the path below the start folder, so a '.' in the program folder's
        // own path (a hidden per-user folder, say) does not spoil it.
        const QString unterhalb = pfad.mid(start.size());
        const qsizetype punkt = unterhalb.indexOf(u'.');
        if (punkt >= 0 && unterhalb.mid(punkt, 99) == QStringLiteral(".LST"))
            QFile::remove(pfad);
    }
}

} // namespace

double ErgebnisLesen(const QString &text)
{
    QString zahl = text;
    qsizetype fuehrend = 0;
    while (fuehrend < zahl.size() - 1 && zahl.at(fuehrend) == u'0')
        ++fuehrend;
    zahl.remove(0, fuehrend);
    if (!zahl.contains(u','))
        zahl += u',';
    const std::optional<qint64> wert = zehntausendstelLesen(zahl);
    if (!wert)
        throw Fehler(QStringLiteral("%1 ist kein gültiger Gleitkommawert").arg(zitiert(zahl, u"'", u"'")));
    return static_cast<double>(aufEineStelleRunden(*wert)) / static_cast<double>(nachkommaFaktor);
}

QString ZahlFormatieren(double wert)
{
    const double skaliert = wert * static_cast<double>(nachkommaFaktor);
    if (!std::isfinite(skaliert) || std::fabs(skaliert) >= 9.2e18) {
        QString text = QString::number(wert, 'f', 4);
        while (text.contains(u'.') && (text.endsWith(u'0') || text.endsWith(u'.')))
            text.chop(1);
        return text.replace(u'.', u',');
    }
    const qint64 zehntausendstel = std::llrint(skaliert);
    const quint64 betrag = zehntausendstel < 0 ? 0 - static_cast<quint64>(zehntausendstel)
                                               : static_cast<quint64>(zehntausendstel);
    QString text = QString::number(betrag / nachkommaFaktor);
    quint64 nachkomma = betrag % nachkommaFaktor;
    if (nachkomma != 0) {
        QString stellen = QStringLiteral("%1").arg(nachkomma, 4, 10, QLatin1Char('0'));
        while (stellen.endsWith(u'0'))
            stellen.chop(1);
        text += u',' + stellen;
    }
    return zehntausendstel < 0 ? u'-' + text : text;
}

void SuchtextZerlegen(const QString &suchtext, QString &name, QString &vorname)
{
    name.clear();
    vorname.clear();
    qsizetype trenner = suchtext.indexOf(u',');
    if (trenner < 0)
        trenner = suchtext.indexOf(u' ');
    if (trenner >= 0) {
        name = linksGetrimmt(suchtext.left(trenner));
        vorname = linksGetrimmt(suchtext.mid(trenner + 1, 99));
    } else {
        name = linksGetrimmt(suchtext.left(99));
    }
    name += u'%';
    vorname += u'%';
}

QStringList mitgliederReihenfolge()
{
    return {QStringLiteral("Name"), QStringLiteral("Vorname")};
}

void MitgliederAbfrage(Dataset &dataset, const QString &name, const QString &vorname)
{
    dataset.schliessen();
    if (name.isEmpty()) {
        dataset.setSql(QStringLiteral("SELECT *\r\nFROM MITGLIED"));
    } else {
        dataset.setSql(QStringLiteral("SELECT *\r\nFROM MITGLIED\r\nWHERE Name LIKE ?\r\n  AND Vorname LIKE ?"),
                       {name, vorname});
    }
    // Sorted by the dataset, as ORDER BY Name COLLATE DEUTSCH, Vorname COLLATE DEUTSCH would.
    dataset.setReihenfolge(mitgliederReihenfolge());
    dataset.setAenderungsTabelle(QStringLiteral("MITGLIED"));
    dataset.oeffnen();
}

int NaechstesFeld(const QString &zeile, QString &feld, int &pos)
{
    feld.clear();
    const qsizetype strich = pos >= 1 ? zeile.indexOf(u'|', pos - 1) : -1;
    if (strich < 0) {
        pos = 1;
        return pos;
    }
    feld = getrimmt(zeile.mid(pos - 1, strich - (pos - 1)));
    pos = static_cast<int>(strich) + 2;
    return pos;
}

QString LaufwerkLesen(bool ein)
{
    return LaufwerkLesen(ein, Settings());
}

QString LaufwerkLesen(bool ein, const TSettings &settings)
{
    return ein ? settings.GetLaufwerkEin() : settings.GetLaufwerkAus();
}

QString OrdnerMitSchraegstrich(const QString &ordner)
{
    if (ordner.isEmpty() || ordner.endsWith(u'/'))
        return ordner;
    return ordner + u'/';
}

void ListenDateienLoeschen(const QString &ordner)
{
    if (ordner.isEmpty())
        return; // never the working folder by accident
    const QString start = OrdnerMitSchraegstrich(ordner);
    // A folder that is itself a link leads somewhere else: its target is not ours to clean.
    if (QFileInfo(start.chopped(1)).isSymLink())
        return;
    listenDateienLoeschen(start, start);
}

void OrdnerBereinigen(const QString &ordner)
{
    ListenDateienLoeschen(ordner);
}
