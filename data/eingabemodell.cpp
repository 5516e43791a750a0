/*
 * Implements the edit path of EingabeModell: setData() checks index, role and editability, then
 * hands the value to uebernehmen(), turning each thrown refusal into a fehler() signal and false,
 * while an Abbruch gives false silently; also reads and formats one-decimal numbers.
 */
#include "eingabemodell.h"

#include "fehler.h"
#include "textbereinigung.h"

#include <cmath>

namespace {

double eineNachkommastelle(double z)
{
    // Half away from zero: 12.25 gives 122.5, then 123, then 12.3.
    const double r = std::round(z * 10.0) / 10.0;
    // -0.04 rounds to -0.0, which compares equal to 0.0 and is replaced.
    return r == 0.0 ? 0.0 : r; // no "-0,0"
}

} // namespace

bool EingabeModell::bearbeitungBeginnen(const QModelIndex &index)
{
    return index.isValid() && (flags(index) & Qt::ItemIsEditable);
}

bool EingabeModell::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    try {
        uebernehmen(index, value);
        return true;
    } catch (const Abbruch &) {
        return false;
    } catch (const Fehler &f) {
        emit fehler(f.meldung());
    } catch (const std::exception &e) {
        emit fehler(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        emit fehler(QStringLiteral("Ein unbekannter Fehler ist aufgetreten."));
    }
    return false;
}

double EingabeModell::dezimalLesen(const QString &eingabe)
{
    const QString text = eingabe.trimmed();
    bool ok = false;
    // A copy, so the trimmed text stays as typed for the message; "1,5" becomes "1.5", but
    // "1.234,5" becomes "1.234.5" and fails.
    const double z = QString(text).replace(u',', u'.').toDouble(&ok);
    if (!ok || !std::isfinite(z))
        throw EingabeFehler(QStringLiteral("%1 ist kein gültiger Gleitkommawert.").arg(zitiert(text)));
    return eineNachkommastelle(z);
}

QString EingabeModell::dezimalText(const QVariant &wert)
{
    if (wert.isNull() || (wert.typeId() == QMetaType::QString && wert.toString().isEmpty()))
        return QString();
    bool ok = false;
    const double z = wert.toDouble(&ok);
    // A value that is no number is shown unchanged.
    if (!ok)
        return wert.toString();
    return QString::number(eineNachkommastelle(z), 'f', 1).replace(u'.', u',');
}
