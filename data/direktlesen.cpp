#include "direktlesen.h"

#include "database.h"

#include <QHash>
#include <sqlite3.h>
#include <cstring>
#include <algorithm>
#include <memory>
#include <vector>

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

// The packed form of a row: per column a type byte (GepackteSpalte::Art), then 8 bytes of an
// integer or a real, or 4 bytes of length and the bytes of a text or blob. Most texts are
// short (codes, dates, names): a text of up to 127 bytes has its length in its type byte,
// with the top bit set, and no length field.
using enum GepackteSpalte::Art;
constexpr unsigned char kurzerText = 0x80;
constexpr qint32 kurzerTextBis = 0x7F;

// The packed row being built: one buffer for every row of a read, grown to the largest.
// Plain bytes, as a QByteArray's append checks for sharing and growth at every byte.
class Packer
{
public:
    void leeren() { m_laenge = 0; }
    QByteArrayView gepackt() const { return {m_puffer.data(), m_laenge}; }

    void byte(unsigned char b) { *platz(1) = char(b); }
    void bytes(const void *daten, qsizetype laenge)
    {
        if (laenge > 0)
            std::memcpy(platz(laenge), daten, size_t(laenge));
    }

private:
    char *platz(qsizetype n)
    {
        if (m_laenge + n > qsizetype(m_puffer.size()))
            m_puffer.resize(std::max(2 * m_puffer.size(), size_t(m_laenge + n) + 256));
        char *p = m_puffer.data() + m_laenge;
        m_laenge += n;
        return p;
    }

    std::vector<char> m_puffer;
    qsizetype m_laenge = 0;
};

// One column of the current row, read through its value: asking the statement for type,
// text and length one by one would lock the connection three times per column.
void packen(sqlite3_value *v, Packer &gepackt)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: {
        const qint64 wert = sqlite3_value_int64(v);
        gepackt.byte(Ganzzahl);
        gepackt.bytes(&wert, sizeof wert);
        return;
    }
    case SQLITE_FLOAT: {
        const double wert = sqlite3_value_double(v);
        gepackt.byte(Gleitkomma);
        gepackt.bytes(&wert, sizeof wert);
        return;
    }
    case SQLITE_NULL: gepackt.byte(Null); return;
    case SQLITE_BLOB: {
        const void *daten = sqlite3_value_blob(v);
        const qint32 laenge = sqlite3_value_bytes(v);
        gepackt.byte(Blob);
        gepackt.bytes(&laenge, sizeof laenge);
        gepackt.bytes(daten, laenge);
        return;
    }
    default: {
        const unsigned char *daten = sqlite3_value_text(v);
        const qint32 laenge = sqlite3_value_bytes(v);
        if (laenge <= kurzerTextBis) {
            gepackt.byte(static_cast<unsigned char>(kurzerText | laenge));
        } else {
            gepackt.byte(Text);
            gepackt.bytes(&laenge, sizeof laenge);
        }
        gepackt.bytes(daten, laenge);
        return;
    }
    }
}

// The column at p, p moved on to the next one.
GepackteSpalte naechsteSpalte(const char *&p)
{
    GepackteSpalte s;
    const auto kopf = static_cast<unsigned char>(*p++);
    if (kopf & kurzerText) {
        s.art = Text;
        s.bytes = QByteArrayView(p, kopf & kurzerTextBis);
        p += s.bytes.size();
        return s;
    }
    s.art = static_cast<GepackteSpalte::Art>(kopf);
    switch (s.art) {
    case Ganzzahl:
        std::memcpy(&s.ganzzahl, p, sizeof s.ganzzahl);
        p += sizeof s.ganzzahl;
        break;
    case Gleitkomma:
        std::memcpy(&s.zahl, p, sizeof s.zahl);
        p += sizeof s.zahl;
        break;
    case Text:
    case Blob: {
        qint32 laenge;
        std::memcpy(&laenge, p, sizeof laenge);
        p += sizeof laenge;
        s.bytes = QByteArrayView(p, laenge);
        p += laenge;
        break;
    }
    case Null: break;
    }
    return s;
}

} // namespace

bool DirektLesen(const QSqlDatabase &db, const QString &sql, const QVariantList &werte,
                 const std::function<int(const QStringList &spalten)> &kopf,
                 const std::function<void(std::optional<qint64> id, QByteArrayView gepackt)> &zeile)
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
    const int idSpalte = kopf(namen);
    Packer gepackt;
    for (;;) {
        const int schritt = sqlite3_step(roh);
        if (schritt == SQLITE_DONE)
            return true;
        if (schritt != SQLITE_ROW)
            return false;
        std::optional<qint64> id;
        gepackt.leeren();
        {
            // The row's values are read under the connection's lock, as its own accessors do.
            sqlite3_mutex *sperre = sqlite3_db_mutex(handle);
            sqlite3_mutex_enter(sperre);
            for (int i = 0; i < spalten; ++i) {
                sqlite3_value *v = sqlite3_column_value(roh, i);
                if (i != idSpalte)
                    packen(v, gepackt);
                else if (sqlite3_value_type(v) != SQLITE_NULL)
                    id = sqlite3_value_int64(v);
            }
            sqlite3_mutex_leave(sperre);
        }
        zeile(id, gepackt.gepackt());
    }
}

QByteArrayView PackAblage::ablegen(QByteArrayView gepackt)
{
    constexpr qsizetype blockgroesse = 64 * 1024;
    if (!m_frei || m_rest < gepackt.size()) {
        const qsizetype groesse = std::max(blockgroesse, gepackt.size());
        m_bloecke.push_back(std::make_unique_for_overwrite<char[]>(size_t(groesse)));
        m_frei = m_bloecke.back().get();
        m_rest = groesse;
    }
    char *const ziel = m_frei;
    if (!gepackt.isEmpty())
        std::memcpy(ziel, gepackt.data(), size_t(gepackt.size()));
    m_frei += gepackt.size();
    m_rest -= gepackt.size();
    return {ziel, gepackt.size()};
}

QString Entpacker::text(const char *utf8, int laenge)
{
    if (laenge > 4)
        return QString::fromUtf8(utf8, laenge);
    quint64 schluessel = quint64(laenge) << 32;
    for (int i = 0; i < laenge; ++i)
        schluessel |= quint64(static_cast<unsigned char>(utf8[i])) << (8 * i);
    auto it = m_kurzeTexte.constFind(schluessel);
    if (it == m_kurzeTexte.constEnd())
        it = m_kurzeTexte.insert(schluessel, QString::fromUtf8(utf8, laenge));
    return it.value();
}

GepackteSpalte GepackteSpalten::naechste()
{
    return naechsteSpalte(m_p);
}

QVariantList Entpacker::entpacken(QByteArrayView gepackt)
{
    QVariantList werte;
    for (GepackteSpalten spalten(gepackt); spalten.weitere();)
        werte << wertVon(spalten.naechste());
    return werte;
}

QVariant Entpacker::wert(QByteArrayView gepackt, int spalte)
{
    return wertVon(GepackteSpalteLesen(gepackt, spalte));
}

GepackteSpalte GepackteSpalteLesen(QByteArrayView gepackt, int spalte)
{
    GepackteSpalten spalten(gepackt);
    for (int i = 0; spalten.weitere(); ++i) {
        const GepackteSpalte s = spalten.naechste();
        if (i == spalte)
            return s;
    }
    return {};
}

QVariant Entpacker::wertVon(const GepackteSpalte &s)
{
    switch (s.art) {
    case Ganzzahl: return QVariant(qlonglong(s.ganzzahl));
    case Gleitkomma: return QVariant(s.zahl);
    // An empty text is an empty string, never a null one.
    case Text: return QVariant(text(s.bytes.data(), int(s.bytes.size())));
    case Blob: return QVariant(s.bytes.toByteArray());
    case Null: break;
    }
    return {};
}
