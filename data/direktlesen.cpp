#include "direktlesen.h"

#include "database.h"

#include <QHash>
#include <sqlite3.h>
#include <memory>

namespace {

struct Abschluss
{
    void operator()(sqlite3_stmt *s) const { sqlite3_finalize(s); }
};
using Anweisung = std::unique_ptr<sqlite3_stmt, Abschluss>;

bool istNull(const QVariant &v)
{
    return v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isNull());
}

// Binds as the driver does; false for a type the driver would turn into text its own way.
bool binden(sqlite3_stmt *s, int stelle, const QVariant &v)
{
    if (istNull(v))
        return sqlite3_bind_null(s, stelle) == SQLITE_OK;
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int: return sqlite3_bind_int(s, stelle, v.toInt()) == SQLITE_OK;
    case QMetaType::UInt:
    case QMetaType::LongLong: return sqlite3_bind_int64(s, stelle, v.toLongLong()) == SQLITE_OK;
    case QMetaType::Double: return sqlite3_bind_double(s, stelle, v.toDouble()) == SQLITE_OK;
    case QMetaType::QString: {
        const QByteArray utf8 = v.toString().toUtf8();
        return sqlite3_bind_text(s, stelle, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    }
    default: return false;
    }
}

// Codes, days, months and years repeat in every row: such short texts share one string
// per read instead of taking memory of their own each.
class KurzeTexte
{
public:
    QString text(const char *utf8, int laenge)
    {
        if (laenge > 4)
            return QString::fromUtf8(utf8, laenge);
        quint64 schluessel = quint64(laenge) << 32;
        for (int i = 0; i < laenge; ++i)
            schluessel |= quint64(static_cast<unsigned char>(utf8[i])) << (8 * i);
        auto it = m_texte.constFind(schluessel);
        if (it == m_texte.constEnd())
            it = m_texte.insert(schluessel, QString::fromUtf8(utf8, laenge));
        return it.value();
    }

private:
    QHash<quint64, QString> m_texte;
};

QVariant wert(sqlite3_stmt *s, int spalte, KurzeTexte &kurz)
{
    switch (sqlite3_column_type(s, spalte)) {
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_column_int64(s, spalte)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(s, spalte));
    case SQLITE_NULL: return QVariant();
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(s, spalte)), sqlite3_column_bytes(s, spalte)));
    default: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(s, spalte));
        // An empty text is an empty string, never a null one.
        return QVariant(kurz.text(text ? text : "", sqlite3_column_bytes(s, spalte)));
    }
    }
}

} // namespace

bool DirektLesen(const QSqlDatabase &db, const QString &sql, const QVariantList &werte,
                 const std::function<void(const QStringList &spalten)> &kopf,
                 const std::function<void(QVariantList &zeile)> &zeile)
{
    sqlite3 *handle = SqliteHandle(db);
    if (!handle)
        return false;
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt *roh = nullptr;
    const char *rest = nullptr;
    if (sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &roh, &rest) != SQLITE_OK || !roh)
        return false;
    Anweisung anweisung(roh);
    if (rest && !QByteArray(rest).trimmed().isEmpty())
        return false;
    // Only plain "?" placeholders, one value each, as the driver binds them by position.
    const int stellen = sqlite3_bind_parameter_count(roh);
    if (stellen != werte.size())
        return false;
    for (int i = 1; i <= stellen; ++i) {
        if (sqlite3_bind_parameter_name(roh, i) || !binden(roh, i, werte.at(i - 1)))
            return false;
    }
    const int spalten = sqlite3_column_count(roh);
    QStringList namen;
    namen.reserve(spalten);
    for (int i = 0; i < spalten; ++i) {
        namen << QString::fromUtf8(sqlite3_column_name(roh, i)).remove(u'"');
        // The driver hands the engine its placeholders as ":0", ":1", ...: a column named
        // after an expression with one would be named differently.
        if (namen.last().contains(u'?'))
            return false;
    }
    kopf(namen);
    QVariantList werteDerZeile;
    KurzeTexte kurz;
    for (;;) {
        const int schritt = sqlite3_step(roh);
        if (schritt == SQLITE_DONE)
            return true;
        if (schritt != SQLITE_ROW)
            return false;
        werteDerZeile.clear();
        werteDerZeile.reserve(spalten);
        for (int i = 0; i < spalten; ++i)
            werteDerZeile << wert(roh, i, kurz);
        zeile(werteDerZeile);
    }
}
