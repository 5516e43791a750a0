#include "dataset.h"

#include "database.h"
#include "direktlesen.h"
#include "fehler.h"
#include "sqlitetext.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace {

QString bezeichner(const QString &name)
{
    QString s = name;
    return u'"' + s.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

QString schluessel(const QString &feld)
{
    return feld.toCaseFolded();
}

// Qt binds a null QString as NULL, so it counts as null here too.
bool istNullWert(const QVariant &v)
{
    if (v.isNull())
        return true;
    return v.typeId() == QMetaType::QString && v.toString().isNull();
}

QVariant normalisiert(const QVariant &v)
{
    return istNullWert(v) ? QVariant() : v;
}

bool istZahlTyp(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// Numbers can reach a text column (or a decimal column as text); accept both decimal marks.
double alsZahl(const QVariant &v, bool *ok)
{
    *ok = false;
    if (istNullWert(v))
        return 0.0;
    if (istZahlTyp(v)) {
        *ok = true;
        return v.toDouble();
    }
    const QString text = v.toString().trimmed();
    double z = text.toDouble(ok);
    if (!*ok && text.contains(u','))
        z = QString(text).replace(u',', u'.').toDouble(ok);
    return *ok ? z : 0.0;
}

bool gleicheWerte(const QVariant &gespeichert, const QVariant &gesucht)
{
    if (istNullWert(gespeichert) || istNullWert(gesucht))
        return false;
    if (istZahlTyp(gespeichert) || istZahlTyp(gesucht)) {
        bool ok1 = false;
        bool ok2 = false;
        const double a = alsZahl(gespeichert, &ok1);
        const double b = alsZahl(gesucht, &ok2);
        if (ok1 && ok2)
            return std::abs(a - b) < 1e-9;
        if (istZahlTyp(gesucht))
            return false;
    }
    return TextRegeln::gleich(gespeichert.toString(), gesucht.toString());
}

// Change detection for an update: a value counts as changed unless type and value agree.
bool identisch(const QVariant &a, const QVariant &b)
{
    const bool nullA = istNullWert(a);
    const bool nullB = istNullWert(b);
    if (nullA || nullB)
        return nullA == nullB;
    return a.metaType() == b.metaType() && a == b;
}

Fehler unbekanntesFeld(const QString &feld)
{
    return Fehler(QStringLiteral("Das Feld „%1“ gibt es in der Datenmenge nicht.").arg(feld));
}

Fehler nichtGeoeffnet()
{
    return Fehler(QStringLiteral("Die Datenmenge ist nicht geöffnet."));
}

// The condition that finds the row by its id, and only while the columns still hold the
// values that were read (compared exactly, whatever the column's collation): SQLite reuses
// row ids, so the id alone could name another record by now. Appends its values to `werte`.
QString wieGelesen(qint64 id, const QList<QPair<QString, QVariant>> &gelesen, QVariantList &werte)
{
    QStringList teile{QStringLiteral("rowid = ?")};
    werte << id;
    for (const auto &[spalte, wert] : gelesen) {
        teile << bezeichner(spalte) + QStringLiteral(" IS ? COLLATE BINARY");
        werte << wert;
    }
    return teile.join(QStringLiteral(" AND "));
}

// The message for a row that another writer changed or removed since it was read; folge says
// what therefore cannot be done.
QString inzwischenGeaendert(const QString &tabelle, const QString &folge)
{
    return QStringLiteral("Der Datensatz wurde in der Tabelle „%1“ inzwischen geändert oder gelöscht; %2. "
                          "Bitte lesen Sie die Daten neu ein.")
        .arg(tabelle, folge);
}

// The message for a row of a query that names no row of the update table.
QString keinerZeileZugeordnet(const QString &tabelle)
{
    return QStringLiteral("Der Datensatz kann nicht gelöscht werden: er ist keiner Zeile der Tabelle „%1“ zugeordnet.")
        .arg(tabelle);
}

// A row's values stay packed as read until they are first used (Dataset::Impl::werte()):
// the packed bytes lie in the dataset's blocks (PackAblage), and a grid turns only the rows
// it shows into values. A row read through Qt, or inserted, holds its values at once.
// 32 bytes, as a list holds thousands: the row id without std::optional's padding, the
// packed bytes as a plain view, the values behind a pointer that most rows never fill.
class Zeile
{
public:
    Zeile() = default;
    Zeile(std::optional<qint64> id, QByteArrayView gepackt)
        : m_daten(gepackt.data()), m_laenge(qint32(gepackt.size())), m_istGepackt(true)
    {
        setRowid(id);
    }
    explicit Zeile(QVariantList werte) : m_werte(new QVariantList(std::move(werte))) {}
    Zeile(const Zeile &andere)
        : m_rowid(andere.m_rowid), m_daten(andere.m_daten), m_laenge(andere.m_laenge),
          m_hatRowid(andere.m_hatRowid), m_istGepackt(andere.m_istGepackt),
          m_werte(andere.m_werte ? new QVariantList(*andere.m_werte) : nullptr)
    {
    }
    Zeile(Zeile &&andere) noexcept { tauschen(andere); }
    Zeile &operator=(Zeile andere) noexcept
    {
        tauschen(andere);
        return *this;
    }
    ~Zeile() { delete m_werte; }

    std::optional<qint64> rowid() const { return m_hatRowid ? std::optional<qint64>(m_rowid) : std::nullopt; }
    void setRowid(std::optional<qint64> id)
    {
        m_hatRowid = id.has_value();
        m_rowid = id.value_or(0);
    }
    bool istGepackt() const { return m_istGepackt; }
    QByteArrayView gepackt() const { return {m_daten, m_laenge}; }
    // The values; a packed row is unpacked by the given function first.
    template<typename Entpacken>
    QVariantList &werte(Entpacken &&entpacken) const
    {
        if (m_istGepackt) {
            m_werte = new QVariantList(entpacken(gepackt()));
            m_istGepackt = false;
        } else if (!m_werte) {
            m_werte = new QVariantList;
        }
        return *m_werte;
    }

private:
    void tauschen(Zeile &andere) noexcept
    {
        std::swap(m_rowid, andere.m_rowid);
        std::swap(m_daten, andere.m_daten);
        std::swap(m_laenge, andere.m_laenge);
        std::swap(m_hatRowid, andere.m_hatRowid);
        std::swap(m_istGepackt, andere.m_istGepackt);
        std::swap(m_werte, andere.m_werte);
    }

    qint64 m_rowid = 0;
    const char *m_daten = nullptr;
    qint32 m_laenge = 0;
    bool m_hatRowid = false;
    mutable bool m_istGepackt = false;
    mutable QVariantList *m_werte = nullptr;
};
static_assert(sizeof(Zeile) == 32);

} // namespace

// Rows move by their bytes when the list of thousands of them grows.
Q_DECLARE_TYPEINFO(Zeile, Q_RELOCATABLE_TYPE);

namespace {

struct Gelesen
{
    QStringList spalten;
    QList<Zeile> zeilen;
    PackAblage ablage; // the bytes of the packed rows
};

// Takes the rows of a query as they come: the row id apart, the other columns as fields.
struct Sammler
{
    Gelesen gelesen;
    int rowidSpalte = -1;
    QList<int> quellen;

    // The column of the row id, -1 for none.
    int kopf(const QStringList &namen)
    {
        for (int i = 0; i < namen.size(); ++i) {
            if (rowidSpalte < 0 && namen.at(i).compare(QLatin1String(Dataset::RowidSpalte), Qt::CaseInsensitive) == 0) {
                rowidSpalte = i;
                continue;
            }
            gelesen.spalten << namen.at(i);
            quellen << i;
        }
        return rowidSpalte;
    }

    void gepackteZeile(std::optional<qint64> id, QByteArrayView gepackt)
    {
        gelesen.zeilen.emplaceBack(id, gelesen.ablage.ablegen(gepackt));
    }

    void zeile(QVariantList &werte)
    {
        QVariantList felder;
        felder.reserve(quellen.size());
        for (int i : quellen)
            felder << std::move(werte[i]);
        Zeile z(std::move(felder));
        if (rowidSpalte >= 0) {
            const QVariant &id = werte.at(rowidSpalte);
            if (!istNullWert(id))
                z.setRowid(id.toLongLong());
        }
        gelesen.zeilen << std::move(z);
    }
};

// Brackets a change of the set of rows with datenWerdenGeaendert/datenGeaendert; a change
// nested in another one (a hook inside an operation) is reported with the outer one.
class Umbau
{
public:
    Umbau(Dataset &ds, int &tiefe, quint64 &lesestand) : m_ds(ds), m_tiefe(tiefe)
    {
        ++lesestand;
        if (m_tiefe++ == 0)
            emit m_ds.datenWerdenGeaendert();
    }
    ~Umbau()
    {
        if (--m_tiefe == 0)
            emit m_ds.datenGeaendert();
    }
    Umbau(const Umbau &) = delete;
    Umbau &operator=(const Umbau &) = delete;

private:
    Dataset &m_ds;
    int &m_tiefe;
};

} // namespace

struct Dataset::Impl
{
    explicit Impl(Dataset &dataset, Database &datenbank) : q(dataset), db(datenbank) {}

    Dataset &q;
    Database &db;

    // Source
    QString tabelle;
    QStringList sortierung;
    QString sql;
    QVariantList parameter;
    QString aenderungsTabelle;
    QStringList reihenfolge;

    // Rows
    bool offen = false;
    QStringList spalten;
    QHash<QString, int> spaltenIndex;
    struct Berechnet
    {
        QString name;
        Berechnung berechnung;
    };
    QList<Berechnet> berechnet;
    QList<Zeile> zeilen;
    PackAblage ablage; // the bytes of the rows still packed
    QList<int> sichtbar; // indexes into zeilen, in display order
    mutable Entpacker entpacker;
    int pos = -1;
    bool bof = true;
    bool eof = true;

    // Editing
    Zustand zustand = Zustand::Inaktiv;
    QVariantList sicherung; // the row's values when editing began
    bool geaendert = false;
    int posVorEinfuegen = -1;
    bool imSpeichern = false;

    // Filter
    QList<Bedingung> bedingungen;
    FilterFunktion filterFunktion;
    bool filterAktiv = false;

    int umbauTiefe = 0;
    quint64 lesestand = 0;       // counts every change of the set of rows
    QStringList tabellenSpalten; // of the update table, read at the first write
    std::optional<QStringList> schluesselSpalten; // of the update table, read at the first write
    bool veraltet = false;       // another writer changed a table shown here

    Umbau umbau() { return Umbau(q, umbauTiefe, lesestand); }

    QString abfrageText() const;
    Gelesen lesen() const;
    void ordnen(Gelesen &gelesen) const;
    QList<int> folgeNachWerten(const Gelesen &gelesen, const QList<int> &spaltenDerFolge) const;
    void uebernehmen(Gelesen gelesen);
    void filterPruefen(const QList<Bedingung> &liste) const;
    bool passt(int roh, const QList<int> &indizes) const;
    void filterAnwenden();
    void neuFiltern();
    int feldIndex(const QString &feld) const { return spaltenIndex.value(schluessel(feld), -1); }
    int berechnetIndex(const QString &feld) const;
    Zeile &aktuelleZeile() { return zeilen[sichtbar.at(pos)]; }
    // A row's values, unpacked on first use.
    QVariantList &werte(const Zeile &zeile) const
    {
        return zeile.werte([this](QByteArrayView gepackt) { return entpacker.entpacken(gepackt); });
    }
    // One stored value of a row; a packed row stays packed.
    QVariant spaltenwert(const Zeile &zeile, int spalte) const
    {
        return zeile.istGepackt() ? entpacker.wert(zeile.gepackt(), spalte) : werte(zeile).at(spalte);
    }
    void zeileEntfernen(int sichtbarePos);
    void gehe(int neu, bool amAnfang, bool amEnde);
    void pruefeAenderbar() const;
    const QStringList &spaltenDerAenderungstabelle();
    const QStringList &schluesselDerAenderungstabelle();
    QList<QPair<QString, QVariant>> schluesselWerte(const QVariantList &gelesen);
    // The current row's values as read: a row being edited keeps them aside.
    QVariantList gelesen() { return zustand == Zustand::Bearbeiten ? sicherung : werte(aktuelleZeile()); }
    // Whether the current row is still in the update table as it was read (id and key).
    bool wieGelesenVorhanden();
    void schreiben();
    void nachLesen(const std::optional<qint64> &alteId, int altePos);
    bool zeigt(const QString &tabelle) const;
    void fremdeAenderung(const QString &tabelle, const QObject *quelle);
    void nachziehen();
};

// Whether rows of the table may be among the rows shown: the table, the update table, or a
// table the query names (a word of the SQL; a column of the same name costs a needless read).
bool Dataset::Impl::zeigt(const QString &name) const
{
    if (name.compare(tabelle, Qt::CaseInsensitive) == 0 || name.compare(aenderungsTabelle, Qt::CaseInsensitive) == 0)
        return true;
    if (sql.isEmpty())
        return false;
    const QRegularExpression wort(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(name)),
                                  QRegularExpression::CaseInsensitiveOption);
    return wort.match(sql).hasMatch();
}

void Dataset::Impl::fremdeAenderung(const QString &name, const QObject *quelle)
{
    if (quelle == &q || !offen || !zeigt(name))
        return;
    veraltet = true;
    nachziehen();
}

// Reads the rows again after another writer changed them, keeping the current row. A row
// being edited is never replaced under the officer's hands: the read waits for its end.
void Dataset::Impl::nachziehen()
{
    if (!veraltet)
        return;
    if (!offen) {
        veraltet = false;
        return;
    }
    if (q.wirdBearbeitet() || imSpeichern || umbauTiefe > 0)
        return;
    veraltet = false;
    try {
        q.aktualisieren();
    } catch (...) {
        // Called from the event loop: the rows read before stay until the next read.
    }
}

QString Dataset::Impl::abfrageText() const
{
    if (!tabelle.isEmpty()) {
        QStringList reihenfolge;
        // German order for text; numbers compare as numbers whatever the collation.
        for (const QString &s : sortierung)
            reihenfolge << bezeichner(s) + QStringLiteral(" COLLATE DEUTSCH");
        if (reihenfolge.isEmpty())
            reihenfolge << QStringLiteral("rowid");
        return QStringLiteral("SELECT rowid AS %1, * FROM %2 ORDER BY %3")
            .arg(QLatin1String(RowidSpalte), bezeichner(tabelle), reihenfolge.join(QStringLiteral(", ")));
    }
    if (sql.trimmed().isEmpty())
        throw Fehler(QStringLiteral("Für die Datenmenge ist keine Abfrage festgelegt."));
    if (aenderungsTabelle.isEmpty() || sql.contains(QLatin1String(RowidSpalte), Qt::CaseInsensitive))
        return sql;
    // After "SELECT" and the blanks that follow it.
    const auto leer = [](QChar c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); };
    qsizetype i = 0;
    while (i < sql.size() && leer(sql.at(i)))
        ++i;
    const qsizetype nachSelect = i + 6;
    if (QStringView(sql).mid(i, 6).compare(QLatin1String("SELECT"), Qt::CaseInsensitive) != 0 ||
        nachSelect >= sql.size() || !leer(sql.at(nachSelect)))
        throw Fehler(QStringLiteral("Die Abfrage der Datenmenge beginnt nicht mit SELECT:\n%1").arg(sql));
    i = nachSelect;
    while (i < sql.size() && leer(sql.at(i)))
        ++i;
    QString text = sql;
    text.insert(i, QStringLiteral("%1.rowid AS %2, ").arg(bezeichner(aenderungsTabelle), QLatin1String(RowidSpalte)));
    return text;
}

namespace {

// The rank of a value's kind in the engine's order: NULL, numbers, texts, blobs.
int rang(const QVariant &v)
{
    if (istNullWert(v))
        return 0;
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double: return 1;
    case QMetaType::QByteArray: return 3;
    default: return 2;
    }
}

int alsZahlVergleichen(const QVariant &a, const QVariant &b)
{
    if (a.typeId() != QMetaType::Double && b.typeId() != QMetaType::Double) {
        const qlonglong x = a.toLongLong();
        const qlonglong y = b.toLongLong();
        return x == y ? 0 : (x < y ? -1 : 1);
    }
    const double x = a.toDouble();
    const double y = b.toDouble();
    return x == y ? 0 : (x < y ? -1 : 1);
}

int wieOrderByVergleichen(const QVariant &a, const QVariant &b)
{
    const int ra = rang(a);
    const int rb = rang(b);
    if (ra != rb)
        return ra < rb ? -1 : 1;
    switch (ra) {
    case 0: return 0;
    case 1: return alsZahlVergleichen(a, b);
    case 3: {
        const int r = a.toByteArray().compare(b.toByteArray());
        return r == 0 ? 0 : (r < 0 ? -1 : 1);
    }
    default: return TextRegeln::vergleichen(a.toString(), b.toString());
    }
}

// The usual sort, of rows read straight by fields of texts, by ranks: each field's distinct
// texts are put in order once (a club has far fewer surnames and first names than members),
// then the rows by the ranks of their texts, NULL first, equal rows in the order read. False,
// with nothing changed, for a row already unpacked or a field with a value other than a text.
bool folgeNachRaengen(const QList<Zeile> &zeilen, const QList<int> &spaltenDerFolge, QList<int> &folge)
{
    const qsizetype n = zeilen.size();
    const qsizetype m = spaltenDerFolge.size();
    QList<int> raenge(n * m);
    for (qsizetype k = 0; k < m; ++k) {
        QHash<QByteArrayView, int> nummern;
        QList<QByteArrayView> texte;
        for (qsizetype z = 0; z < n; ++z) {
            const Zeile &zeile = zeilen.at(z);
            if (!zeile.istGepackt())
                return false;
            const GepackteSpalte s = GepackteSpalteLesen(zeile.gepackt(), spaltenDerFolge.at(k));
            if (s.art == GepackteSpalte::Null) {
                raenge[z * m + k] = -1;
                continue;
            }
            if (s.art != GepackteSpalte::Text)
                return false;
            auto it = nummern.constFind(s.bytes);
            if (it == nummern.constEnd()) {
                it = nummern.insert(s.bytes, int(texte.size()));
                texte << s.bytes;
            }
            raenge[z * m + k] = it.value();
        }
        // The distinct texts in order, by their weights where they have some.
        QList<quint16> gewichte;
        QList<std::pair<qsizetype, qsizetype>> bereiche; // of each text's weights; {-1, 0} for none
        bereiche.reserve(texte.size());
        for (const QByteArrayView text : std::as_const(texte)) {
            const qsizetype vorher = gewichte.size();
            bereiche << (TextRegeln::gewichteAnhaengen(text, gewichte) ? std::pair{vorher, gewichte.size() - vorher}
                                                                       : std::pair<qsizetype, qsizetype>{-1, 0});
        }
        auto vergleichen = [&](int a, int b) {
            const auto [vonA, laengeA] = bereiche.at(a);
            const auto [vonB, laengeB] = bereiche.at(b);
            if (vonA >= 0 && vonB >= 0)
                return TextRegeln::gewichteVergleichen(gewichte.constData() + vonA, laengeA,
                                                       gewichte.constData() + vonB, laengeB);
            return TextRegeln::vergleichen(QString::fromUtf8(texte.at(a)), QString::fromUtf8(texte.at(b)));
        };
        QList<int> geordnet(texte.size());
        std::iota(geordnet.begin(), geordnet.end(), 0);
        std::sort(geordnet.begin(), geordnet.end(), [&](int a, int b) { return vergleichen(a, b) < 0; });
        // Texts that compare equal share their rank.
        QList<int> rangDes(texte.size());
        int rang = 0;
        for (qsizetype i = 0; i < geordnet.size(); ++i) {
            if (i > 0 && vergleichen(geordnet.at(i - 1), geordnet.at(i)) != 0)
                ++rang;
            rangDes[geordnet.at(i)] = rang;
        }
        for (qsizetype z = 0; z < n; ++z) {
            int &r = raenge[z * m + k];
            if (r >= 0)
                r = rangDes.at(r);
        }
    }
    folge.resize(n);
    std::iota(folge.begin(), folge.end(), 0);
    const int *r = raenge.constData();
    std::stable_sort(folge.begin(), folge.end(), [&](int a, int b) {
        return std::lexicographical_compare(r + a * m, r + (a + 1) * m, r + b * m, r + (b + 1) * m);
    });
    return true;
}

// The rows into the places the order gives them, moved along the permutation's cycles.
void inFolgeBringen(QList<Zeile> &zeilen, QList<int> &folge)
{
    const qsizetype n = zeilen.size();
    for (qsizetype start = 0; start < n; ++start) {
        if (folge.at(start) < 0)
            continue;
        qsizetype ziel = start;
        Zeile zwischen = std::move(zeilen[start]);
        while (folge.at(ziel) != start) {
            const qsizetype quelle = folge.at(ziel);
            zeilen[ziel] = std::move(zeilen[quelle]);
            folge[ziel] = -1;
            ziel = quelle;
        }
        zeilen[ziel] = std::move(zwischen);
        folge[ziel] = -1;
    }
}

} // namespace

void Dataset::Impl::ordnen(Gelesen &gelesen) const
{
    if (reihenfolge.isEmpty())
        return;
    QList<int> spaltenDerFolge;
    for (const QString &feld : reihenfolge) {
        const auto gefunden = std::find_if(gelesen.spalten.cbegin(), gelesen.spalten.cend(), [&](const QString &s) {
            return s.compare(feld, Qt::CaseInsensitive) == 0;
        });
        if (gefunden == gelesen.spalten.cend())
            throw Fehler(QStringLiteral("Das Feld „%1“ der Reihenfolge gibt es in der Datenmenge nicht.").arg(feld));
        spaltenDerFolge << int(gefunden - gelesen.spalten.cbegin());
    }
    QList<int> folge;
    if (!folgeNachRaengen(gelesen.zeilen, spaltenDerFolge, folge))
        folge = folgeNachWerten(gelesen, spaltenDerFolge);
    inFolgeBringen(gelesen.zeilen, folge);
}

// Any other sort (rows read through Qt's driver, a field holding a number or a blob): each
// row's fields taken once and compared as ORDER BY ... COLLATE DEUTSCH compares them.
QList<int> Dataset::Impl::folgeNachWerten(const Gelesen &gelesen, const QList<int> &spaltenDerFolge) const
{
    const qsizetype n = gelesen.zeilen.size();
    const qsizetype m = spaltenDerFolge.size();
    QVariantList werte;
    werte.reserve(n * m);
    for (const Zeile &zeile : gelesen.zeilen) {
        for (int spalte : spaltenDerFolge)
            werte << spaltenwert(zeile, spalte);
    }
    QList<int> folge(n);
    std::iota(folge.begin(), folge.end(), 0);
    std::stable_sort(folge.begin(), folge.end(), [&](int a, int b) {
        for (qsizetype k = 0; k < m; ++k) {
            if (const int r = wieOrderByVergleichen(werte.at(a * m + k), werte.at(b * m + k)))
                return r < 0;
        }
        return false;
    });
    return folge;
}

Gelesen Dataset::Impl::lesen() const
{
    const QString text = abfrageText();
    const QVariantList werte = tabelle.isEmpty() ? parameter : QVariantList();
    {
        Sammler direkt;
        if (DirektLesen(
                db.verbindung(), text, werte, [&](const QStringList &namen) { return direkt.kopf(namen); },
                [&](std::optional<qint64> id, QByteArrayView gepackt) { direkt.gepackteZeile(id, gepackt); })) {
            ordnen(direkt.gelesen);
            return std::move(direkt.gelesen);
        }
    }
    QSqlQuery query = db.abfrage(text, werte);
    const QSqlRecord record = query.record();
    Sammler sammler;
    QStringList namen;
    for (int i = 0; i < record.count(); ++i)
        namen << record.fieldName(i);
    sammler.kopf(namen);
    QVariantList zeile;
    while (query.next()) {
        zeile.clear();
        for (int i = 0; i < record.count(); ++i)
            zeile << normalisiert(query.value(i));
        sammler.zeile(zeile);
    }
    if (query.lastError().isValid())
        Database::fehlerMelden(query);
    ordnen(sammler.gelesen);
    return std::move(sammler.gelesen);
}

void Dataset::Impl::uebernehmen(Gelesen gelesen)
{
    spalten = std::move(gelesen.spalten);
    zeilen = std::move(gelesen.zeilen);
    ablage = std::move(gelesen.ablage);
    spaltenIndex.clear();
    for (int i = 0; i < spalten.size(); ++i) {
        const QString k = schluessel(spalten.at(i));
        if (!spaltenIndex.contains(k))
            spaltenIndex.insert(k, i);
    }
    tabellenSpalten.clear();
    schluesselSpalten.reset();
}

void Dataset::Impl::filterPruefen(const QList<Bedingung> &liste) const
{
    for (const Bedingung &b : liste) {
        if (feldIndex(b.feld) < 0)
            throw Fehler(QStringLiteral("Das Feld „%1“ des Filters gibt es in der Datenmenge nicht.").arg(b.feld));
    }
}

bool Dataset::Impl::passt(int roh, const QList<int> &indizes) const
{
    if (!filterAktiv)
        return true;
    const QVariantList &werte = this->werte(zeilen.at(roh));
    for (int k = 0; k < indizes.size(); ++k) {
        if (!gleicheWerte(werte.at(indizes.at(k)), bedingungen.at(k).wert))
            return false;
    }
    return !filterFunktion || filterFunktion(q, roh);
}

void Dataset::Impl::filterAnwenden()
{
    QList<int> neu;
    neu.reserve(zeilen.size());
    try {
        QList<int> indizes;
        if (filterAktiv) {
            filterPruefen(bedingungen);
            for (const Bedingung &b : bedingungen)
                indizes << feldIndex(b.feld);
        }
        for (int i = 0; i < zeilen.size(); ++i) {
            if (passt(i, indizes))
                neu << i;
        }
    } catch (...) {
        // A failing filter shows nothing rather than rows that do not belong to the data read.
        sichtbar.clear();
        pos = -1;
        bof = eof = true;
        throw;
    }
    sichtbar = std::move(neu);
}

// Applies the filter to the rows read and stands on the first visible row.
void Dataset::Impl::neuFiltern()
{
    {
        Umbau u = umbau();
        filterAnwenden();
        pos = sichtbar.isEmpty() ? -1 : 0;
        bof = true;
        eof = sichtbar.isEmpty();
    }
    emit q.satzGewechselt();
    if (q.nachBewegen)
        q.nachBewegen(q);
}

int Dataset::Impl::berechnetIndex(const QString &feld) const
{
    for (int i = 0; i < berechnet.size(); ++i) {
        if (berechnet.at(i).name.compare(feld, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void Dataset::Impl::zeileEntfernen(int sichtbarePos)
{
    const int roh = sichtbar.at(sichtbarePos);
    zeilen.removeAt(roh);
    sichtbar.removeAt(sichtbarePos);
    for (int &i : sichtbar) {
        if (i > roh)
            --i;
    }
}

void Dataset::Impl::gehe(int neu, bool amAnfang, bool amEnde)
{
    const bool gewechselt = neu != pos;
    pos = neu;
    bof = amAnfang;
    eof = amEnde;
    if (!gewechselt)
        return;
    emit q.satzGewechselt();
    if (q.nachBewegen)
        q.nachBewegen(q);
}

void Dataset::Impl::pruefeAenderbar() const
{
    if (!offen)
        throw nichtGeoeffnet();
    if (aenderungsTabelle.isEmpty())
        throw Fehler(QStringLiteral("Die Daten dieser Abfrage können nicht geändert werden."));
}

const QStringList &Dataset::Impl::spaltenDerAenderungstabelle()
{
    if (tabellenSpalten.isEmpty()) {
        tabellenSpalten = db.spalten(aenderungsTabelle);
        if (tabellenSpalten.isEmpty())
            throw Fehler(QStringLiteral("Die Tabelle „%1“ gibt es in der Datenbank nicht.").arg(aenderungsTabelle));
    }
    return tabellenSpalten;
}

// The columns that identify a row: the update table's primary key or first unique index
// whose columns the dataset holds; every column the dataset holds when there is none.
const QStringList &Dataset::Impl::schluesselDerAenderungstabelle()
{
    if (schluesselSpalten)
        return *schluesselSpalten;
    QStringList gefunden;
    QSqlQuery indexe = db.abfrage(QStringLiteral("SELECT name FROM pragma_index_list(?) WHERE \"unique\" = 1 AND partial = 0 "
                                                 "ORDER BY origin = 'pk' DESC, seq DESC"),
                                  {aenderungsTabelle});
    QStringList namen;
    while (indexe.next())
        namen << indexe.value(0).toString();
    indexe.finish();
    for (const QString &index : namen) {
        QStringList spalten;
        bool vollstaendig = true;
        QSqlQuery q = db.abfrage(QStringLiteral("SELECT name FROM pragma_index_info(?) ORDER BY seqno"), {index});
        while (q.next()) {
            const QString spalte = q.value(0).toString();
            vollstaendig = vollstaendig && !spalte.isEmpty() && feldIndex(spalte) >= 0;
            spalten << spalte;
        }
        if (vollstaendig && !spalten.isEmpty()) {
            gefunden = spalten;
            break;
        }
    }
    if (gefunden.isEmpty()) {
        for (const QString &spalte : spaltenDerAenderungstabelle()) {
            if (feldIndex(spalte) >= 0)
                gefunden << spalte;
        }
    }
    schluesselSpalten = gefunden;
    return *schluesselSpalten;
}

QList<QPair<QString, QVariant>> Dataset::Impl::schluesselWerte(const QVariantList &gelesen)
{
    QList<QPair<QString, QVariant>> paare;
    for (const QString &spalte : schluesselDerAenderungstabelle())
        paare.append({spalte, gelesen.at(feldIndex(spalte))});
    return paare;
}

bool Dataset::Impl::wieGelesenVorhanden()
{
    QVariantList werte;
    const QString bedingung = wieGelesen(*aktuelleZeile().rowid(), schluesselWerte(gelesen()), werte);
    return db.wert(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(bezeichner(aenderungsTabelle), bedingung), werte)
               .toInt()
           > 0;
}

// Writes the current row and reads its columns back. Nothing of the dataset changes
// unless everything succeeded, so a failed post leaves the row as it was typed.
void Dataset::Impl::schreiben()
{
    const Database::Schreibquelle quelle(db, &q);
    Zeile &zeile = aktuelleZeile();
    QVariantList &werteDerZeile = werte(zeile);
    const QString tabellenName = bezeichner(aenderungsTabelle);
    struct Paar
    {
        QString spalte;
        int feld;
    };
    QList<Paar> paare;
    for (const QString &spalte : spaltenDerAenderungstabelle()) {
        const int i = feldIndex(spalte);
        if (i >= 0)
            paare << Paar{spalte, i};
    }

    Transaktion transaktion(db);
    qint64 id = 0;
    if (zustand == Zustand::Einfuegen) {
        QStringList namen;
        QStringList marken;
        QVariantList werte;
        for (const Paar &p : paare) {
            // A field left empty takes the column's default (a result column holds 0, never NULL).
            if (istNullWert(werteDerZeile.at(p.feld)))
                continue;
            namen << bezeichner(p.spalte);
            marken << QStringLiteral("?");
            werte << werteDerZeile.at(p.feld);
        }
        const QString text = namen.isEmpty()
                                 ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(tabellenName)
                                 : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                       .arg(tabellenName, namen.join(QStringLiteral(", ")), marken.join(QStringLiteral(", ")));
        QSqlQuery query = db.vorbereiten(text);
        Database::bindeUndFuehreAus(query, werte);
        id = query.lastInsertId().toLongLong();
    } else {
        if (!zeile.rowid())
            throw Fehler(QStringLiteral("Der Datensatz kann nicht gespeichert werden: er ist keiner Zeile der Tabelle „%1“ zugeordnet.")
                             .arg(aenderungsTabelle));
        id = *zeile.rowid();
        QStringList zuweisungen;
        QVariantList werte;
        for (const Paar &p : paare) {
            if (identisch(werteDerZeile.at(p.feld), sicherung.at(p.feld)))
                continue;
            zuweisungen << bezeichner(p.spalte) + QStringLiteral(" = ?");
            werte << werteDerZeile.at(p.feld);
        }
        if (!zuweisungen.isEmpty()) {
            // The row by its key, and each changed column as it was read: a change another
            // program made to other columns meanwhile stays.
            QList<QPair<QString, QVariant>> gelesen = schluesselWerte(sicherung);
            for (const Paar &p : paare) {
                if (!identisch(werteDerZeile.at(p.feld), sicherung.at(p.feld)) && !schluesselDerAenderungstabelle().contains(p.spalte))
                    gelesen.append({p.spalte, sicherung.at(p.feld)});
            }
            const QString bedingung = wieGelesen(id, gelesen, werte);
            QSqlQuery query = db.vorbereiten(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                                 .arg(tabellenName, zuweisungen.join(QStringLiteral(", ")), bedingung));
            Database::bindeUndFuehreAus(query, werte);
            if (query.numRowsAffected() == 0)
                throw Fehler(inzwischenGeaendert(aenderungsTabelle, QStringLiteral("die Änderungen können nicht gespeichert werden")));
        }
    }

    QVariantList gespeichert = werteDerZeile;
    if (!paare.isEmpty()) {
        QStringList namen;
        for (const Paar &p : paare)
            namen << bezeichner(p.spalte);
        QSqlQuery query = db.abfrage(
            QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(namen.join(QStringLiteral(", ")), tabellenName), {id});
        if (query.next()) {
            for (int k = 0; k < paare.size(); ++k)
                gespeichert[paare.at(k).feld] = normalisiert(query.value(k));
        }
        query.finish();
    }
    transaktion.bestaetigen();
    zeile.setRowid(id);
    werteDerZeile = std::move(gespeichert);
}

// After the rows were read again: filter them and find the row that was current.
void Dataset::Impl::nachLesen(const std::optional<qint64> &alteId, int altePos)
{
    filterAnwenden();
    int neu = -1;
    if (alteId) {
        for (int i = 0; i < sichtbar.size() && neu < 0; ++i) {
            if (zeilen.at(sichtbar.at(i)).rowid() == alteId)
                neu = i;
        }
    }
    if (neu < 0 && !sichtbar.isEmpty())
        neu = qBound(0, altePos, int(sichtbar.size()) - 1);
    pos = neu;
    bof = eof = sichtbar.isEmpty();
}

// --- Dataset ---

Dataset::Dataset(Database &db, QObject *parent) : QObject(parent), d(new Impl(*this, db))
{
    connect(&db.melder(), &Aenderungsmelder::tabelleGeaendert, this,
            [this](const QString &tabelle, const QObject *quelle) { d->fremdeAenderung(tabelle, quelle); });
    // A read that waited for the end of an edit follows once the post or cancel is done.
    connect(this, &Dataset::zustandGeaendert, this, [this] {
        if (d->veraltet && !wirdBearbeitet())
            QMetaObject::invokeMethod(this, [this] { d->nachziehen(); }, Qt::QueuedConnection);
    });
}

Dataset::~Dataset()
{
    delete d;
}

Database &Dataset::datenbank() const
{
    return d->db;
}

// --- Source ---

void Dataset::quelleAendern(const std::function<void()> &aenderung)
{
    const bool warOffen = istOffen();
    if (warOffen)
        speichernFallsNoetig();
    aenderung();
    if (warOffen)
        oeffnen();
}

void Dataset::setTabelle(const QString &tabelle, const QStringList &sortierung)
{
    quelleAendern([&] {
        d->tabelle = tabelle;
        d->sortierung = sortierung;
        d->sql.clear();
        d->parameter.clear();
        d->aenderungsTabelle = tabelle;
    });
}

void Dataset::setSql(const QString &sql, const QVariantList &parameter)
{
    quelleAendern([&] {
        if (!d->tabelle.isEmpty()) {
            d->tabelle.clear();
            d->sortierung.clear();
            d->aenderungsTabelle.clear();
        }
        d->sql = sql;
        d->parameter = parameter;
    });
}

void Dataset::setParameter(const QVariantList &parameter)
{
    quelleAendern([&] { d->parameter = parameter; });
}

void Dataset::setReihenfolge(const QStringList &felder)
{
    quelleAendern([&] { d->reihenfolge = felder; });
}

QStringList Dataset::reihenfolge() const
{
    return d->reihenfolge;
}

void Dataset::setAenderungsTabelle(const QString &tabelle)
{
    quelleAendern([&] { d->aenderungsTabelle = tabelle; });
}

QString Dataset::aenderungsTabelle() const
{
    return d->aenderungsTabelle;
}

QString Dataset::tabelle() const
{
    return d->tabelle;
}

QStringList Dataset::sortierung() const
{
    return d->sortierung;
}

QString Dataset::sql() const
{
    return d->sql;
}

QVariantList Dataset::parameter() const
{
    return d->parameter;
}

bool Dataset::istAenderbar() const
{
    return !d->aenderungsTabelle.isEmpty();
}

// --- Opening and closing ---

void Dataset::oeffnen()
{
    if (istOffen())
        speichernFallsNoetig();
    Gelesen gelesen;
    try {
        gelesen = d->lesen();
    } catch (...) {
        schliessen(); // the rows shown no longer belong to the source
        throw;
    }
    {
        Umbau u = d->umbau();
        d->uebernehmen(std::move(gelesen));
        d->offen = true;
        d->zustand = Zustand::Lesen;
        d->sicherung.clear();
        d->geaendert = false;
        try {
            d->filterAnwenden();
        } catch (...) {
            d->offen = false;
            d->zustand = Zustand::Inaktiv;
            d->zeilen.clear();
            d->ablage = PackAblage();
            d->sichtbar.clear();
            d->pos = -1;
            d->bof = d->eof = true;
            throw;
        }
        d->pos = d->sichtbar.isEmpty() ? -1 : 0;
        d->bof = true;
        d->eof = d->sichtbar.isEmpty();
    }
    emit zustandGeaendert();
    emit satzGewechselt();
    if (nachBewegen)
        nachBewegen(*this);
}

void Dataset::schliessen()
{
    if (!istOffen())
        return;
    {
        Umbau u = d->umbau();
        d->offen = false;
        d->zustand = Zustand::Inaktiv;
        d->zeilen.clear();
        d->ablage = PackAblage();
        d->sichtbar.clear();
        d->spalten.clear();
        d->spaltenIndex.clear();
        d->sicherung.clear();
        d->geaendert = false;
        d->posVorEinfuegen = -1;
        d->pos = -1;
        d->bof = d->eof = true;
    }
    emit zustandGeaendert();
    emit satzGewechselt();
}

bool Dataset::istOffen() const
{
    return d->offen;
}

void Dataset::aktualisieren()
{
    if (!istOffen()) {
        oeffnen();
        return;
    }
    speichernFallsNoetig();
    const int altePos = d->pos;
    const std::optional<qint64> alteId = rowid();
    Gelesen gelesen = d->lesen();
    {
        Umbau u = d->umbau();
        d->uebernehmen(std::move(gelesen));
        d->nachLesen(alteId, altePos);
    }
    emit satzGewechselt();
    if (nachBewegen)
        nachBewegen(*this);
}

// --- Filter ---

void Dataset::setFilter(const QList<Bedingung> &bedingungen)
{
    if (!istOffen() || !d->filterAktiv) {
        d->bedingungen = bedingungen;
        return;
    }
    d->filterPruefen(bedingungen);
    speichernFallsNoetig();
    d->bedingungen = bedingungen;
    d->neuFiltern();
}

QList<Dataset::Bedingung> Dataset::filter() const
{
    return d->bedingungen;
}

void Dataset::setFilterFunktion(FilterFunktion funktion)
{
    if (!istOffen() || !d->filterAktiv) {
        d->filterFunktion = std::move(funktion);
        return;
    }
    speichernFallsNoetig();
    d->filterFunktion = std::move(funktion);
    d->neuFiltern();
}

void Dataset::setFilterAktiv(bool aktiv)
{
    if (aktiv == d->filterAktiv)
        return;
    if (!istOffen()) {
        d->filterAktiv = aktiv;
        return;
    }
    if (aktiv)
        d->filterPruefen(d->bedingungen);
    speichernFallsNoetig();
    d->filterAktiv = aktiv;
    d->neuFiltern();
}

bool Dataset::filterAktiv() const
{
    return d->filterAktiv;
}

// --- Navigation ---

int Dataset::anzahl() const
{
    return int(d->sichtbar.size());
}

int Dataset::position() const
{
    return d->pos;
}

bool Dataset::amAnfang() const
{
    return d->bof;
}

bool Dataset::amEnde() const
{
    return d->eof;
}

void Dataset::ersterSatz()
{
    speichernFallsNoetig();
    const bool leer = istLeer();
    d->gehe(leer ? -1 : 0, true, leer);
}

void Dataset::letzterSatz()
{
    speichernFallsNoetig();
    const bool leer = istLeer();
    d->gehe(anzahl() - 1, leer, true);
}

void Dataset::naechsterSatz()
{
    speichernFallsNoetig();
    if (istLeer())
        d->gehe(-1, true, true);
    else if (d->pos >= anzahl() - 1)
        d->gehe(anzahl() - 1, false, true);
    else
        d->gehe(d->pos + 1, false, false);
}

void Dataset::vorherigerSatz()
{
    speichernFallsNoetig();
    if (istLeer())
        d->gehe(-1, true, true);
    else if (d->pos <= 0)
        d->gehe(0, true, false);
    else
        d->gehe(d->pos - 1, false, false);
}

void Dataset::geheZu(int zeile)
{
    if (!istOffen())
        return;
    if (wirdBearbeitet()) {
        const std::optional<qint64> ziel = rowidIn(qBound(0, zeile, anzahl() - 1));
        const quint64 stand = d->lesestand;
        speichernFallsNoetig();
        if (stand != d->lesestand && ziel) {
            geheZuRowid(*ziel);
            return;
        }
    }
    if (istLeer())
        d->gehe(-1, true, true);
    else
        d->gehe(qBound(0, zeile, anzahl() - 1), false, false);
}

bool Dataset::suchen(const QStringList &felder, const QVariantList &werte)
{
    if (felder.size() != werte.size())
        throw Fehler(QStringLiteral("Die Suche braucht zu jedem Feld einen Wert."));
    if (!istOffen())
        throw nichtGeoeffnet();
    for (const QString &feld : felder) {
        if (!hatFeld(feld))
            throw unbekanntesFeld(feld);
    }
    speichernFallsNoetig();
    // Stored fields by their column (a packed row gives just that value), calculated ones by name.
    QList<int> spalten;
    for (const QString &feld : felder)
        spalten << d->feldIndex(feld);
    for (int zeile = 0; zeile < anzahl(); ++zeile) {
        const Zeile &z = d->zeilen.at(d->sichtbar.at(zeile));
        bool alle = true;
        for (int k = 0; k < felder.size() && alle; ++k) {
            const QVariant wert = spalten.at(k) >= 0 ? d->spaltenwert(z, spalten.at(k)) : wertIn(zeile, felder.at(k));
            alle = gleicheWerte(wert, werte.at(k));
        }
        if (alle) {
            d->gehe(zeile, false, false);
            return true;
        }
    }
    return false;
}

std::optional<qint64> Dataset::rowid() const
{
    return rowidIn(d->pos);
}

std::optional<qint64> Dataset::rowidIn(int zeile) const
{
    if (zeile < 0 || zeile >= anzahl())
        return std::nullopt;
    return d->zeilen.at(d->sichtbar.at(zeile)).rowid();
}

bool Dataset::geheZuRowid(qint64 id)
{
    speichernFallsNoetig();
    for (int i = 0; i < anzahl(); ++i) {
        if (d->zeilen.at(d->sichtbar.at(i)).rowid() == id) {
            d->gehe(i, false, false);
            return true;
        }
    }
    return false;
}

// --- Fields ---

QStringList Dataset::felder() const
{
    QStringList namen = d->spalten;
    for (const Impl::Berechnet &b : d->berechnet)
        namen << b.name;
    return namen;
}

bool Dataset::hatFeld(const QString &feld) const
{
    return d->feldIndex(feld) >= 0 || d->berechnetIndex(feld) >= 0;
}

QVariant Dataset::wert(const QString &feld) const
{
    return wertIn(d->pos, feld);
}

QString Dataset::text(const QString &feld) const
{
    const QVariant v = wert(feld);
    return istNullWert(v) ? QString() : v.toString();
}

int Dataset::ganzzahl(const QString &feld) const
{
    bool ok = false;
    const double z = alsZahl(wert(feld), &ok);
    if (!ok || !std::isfinite(z))
        return 0;
    return int(std::llround(qBound(double(std::numeric_limits<int>::min()), z, double(std::numeric_limits<int>::max()))));
}

double Dataset::zahl(const QString &feld) const
{
    bool ok = false;
    return alsZahl(wert(feld), &ok);
}

bool Dataset::istNull(const QString &feld) const
{
    return istNullWert(wert(feld));
}

void Dataset::setWert(const QString &feld, const QVariant &wert)
{
    const int i = d->feldIndex(feld);
    if (i < 0) {
        if (d->berechnetIndex(feld) >= 0)
            throw Fehler(QStringLiteral("Das berechnete Feld „%1“ kann nicht gesetzt werden.").arg(feld));
        throw unbekanntesFeld(feld);
    }
    if (!wirdBearbeitet())
        throw Fehler(QStringLiteral("Das Feld „%1“ kann nur geändert werden, während der Datensatz bearbeitet wird.").arg(feld));
    d->werte(d->aktuelleZeile())[i] = normalisiert(wert);
    d->geaendert = true;
    if (d->umbauTiefe == 0)
        emit zeileGeaendert(d->pos);
}

QVariant Dataset::wertIn(int zeile, const QString &feld) const
{
    if (!istOffen())
        throw nichtGeoeffnet();
    const bool inDenZeilen = zeile >= 0 && zeile < anzahl();
    const int i = d->feldIndex(feld);
    if (i >= 0)
        return inDenZeilen ? d->werte(d->zeilen.at(d->sichtbar.at(zeile))).at(i) : QVariant();
    const int b = d->berechnetIndex(feld);
    if (b >= 0)
        return inDenZeilen ? normalisiert(d->berechnet.at(b).berechnung(*this, zeile)) : QVariant();
    throw unbekanntesFeld(feld);
}

QVariant Dataset::rohwert(int rohzeile, const QString &feld) const
{
    if (!istOffen())
        throw nichtGeoeffnet();
    const int i = d->feldIndex(feld);
    if (i < 0)
        throw unbekanntesFeld(feld);
    if (rohzeile < 0 || rohzeile >= d->zeilen.size())
        return QVariant();
    return d->werte(d->zeilen.at(rohzeile)).at(i);
}

void Dataset::addBerechnetesFeld(const QString &name, Berechnung berechnung)
{
    if (d->feldIndex(name) >= 0)
        throw Fehler(QStringLiteral("Das berechnete Feld „%1“ hat den Namen einer Spalte.").arg(name));
    std::optional<Umbau> u; // an open dataset changes its columns
    if (istOffen())
        u.emplace(*this, d->umbauTiefe, d->lesestand);
    const int vorhanden = d->berechnetIndex(name);
    if (vorhanden >= 0)
        d->berechnet[vorhanden].berechnung = std::move(berechnung);
    else
        d->berechnet << Impl::Berechnet{name, std::move(berechnung)};
}

// --- Editing ---

Dataset::Zustand Dataset::zustand() const
{
    return d->zustand;
}

bool Dataset::wirdBearbeitet() const
{
    return d->zustand == Zustand::Bearbeiten || d->zustand == Zustand::Einfuegen;
}

bool Dataset::istGeaendert() const
{
    return wirdBearbeitet() && d->geaendert;
}

bool Dataset::feldGeaendert(const QString &feld) const
{
    const int i = d->feldIndex(feld);
    if (i < 0)
        throw unbekanntesFeld(feld);
    if (!wirdBearbeitet() || d->pos < 0)
        return false;
    return !identisch(d->werte(d->zeilen.at(d->sichtbar.at(d->pos))).at(i), d->sicherung.at(i));
}

void Dataset::einfuegen()
{
    d->pruefeAenderbar();
    speichernFallsNoetig();
    if (vorEinfuegen)
        vorEinfuegen(*this);
    d->pruefeAenderbar(); // the hook may have closed the dataset
    if (wirdBearbeitet())
        return;
    {
        Umbau u = d->umbau();
        d->sicherung = QVariantList(d->spalten.size());
        d->zeilen << Zeile(d->sicherung);
        d->sichtbar << int(d->zeilen.size()) - 1;
        d->posVorEinfuegen = d->pos;
        d->pos = anzahl() - 1;
        d->bof = d->eof = false;
        d->zustand = Zustand::Einfuegen;
        d->geaendert = false;
    }
    emit zustandGeaendert();
    emit satzGewechselt();
    if (nachEinfuegen)
        nachEinfuegen(*this);
    if (nachBewegen)
        nachBewegen(*this);
}

void Dataset::bearbeiten()
{
    if (wirdBearbeitet())
        return;
    d->pruefeAenderbar();
    if (d->pos < 0)
        throw Fehler(QStringLiteral("Es ist kein Datensatz vorhanden, der bearbeitet werden kann."));
    if (vorBearbeiten)
        vorBearbeiten(*this);
    if (wirdBearbeitet())
        return;
    d->pruefeAenderbar();
    if (d->pos < 0)
        throw Fehler(QStringLiteral("Es ist kein Datensatz vorhanden, der bearbeitet werden kann."));
    if (!d->aktuelleZeile().rowid())
        throw Fehler(QStringLiteral("Der Datensatz kann nicht bearbeitet werden: er ist keiner Zeile der Tabelle „%1“ zugeordnet.")
                         .arg(d->aenderungsTabelle));
    d->sicherung = d->werte(d->aktuelleZeile());
    d->geaendert = false;
    d->zustand = Zustand::Bearbeiten;
    emit zustandGeaendert();
}

void Dataset::speichern()
{
    if (!wirdBearbeitet() || d->imSpeichern)
        return;
    {
        d->imSpeichern = true;
        struct Zuruecksetzen
        {
            bool &flag;
            ~Zuruecksetzen() { flag = false; }
        } zuruecksetzen{d->imSpeichern};
        if (vorSpeichern)
            vorSpeichern(*this);
    }
    if (!wirdBearbeitet())
        return; // the check discarded the row itself
    d->schreiben();
    d->zustand = Zustand::Lesen;
    d->sicherung.clear();
    d->geaendert = false;
    d->posVorEinfuegen = -1;
    emit zustandGeaendert();
    emit zeileGeaendert(d->pos);
    if (nachSpeichern)
        nachSpeichern(*this);
}

void Dataset::abbrechen()
{
    if (!wirdBearbeitet())
        return;
    if (d->zustand == Zustand::Einfuegen) {
        {
            Umbau u = d->umbau();
            d->zeileEntfernen(d->pos);
            d->pos = istLeer() ? -1 : qBound(0, d->posVorEinfuegen, anzahl() - 1);
            d->bof = d->eof = istLeer();
            d->posVorEinfuegen = -1;
            d->zustand = Zustand::Lesen;
            d->sicherung.clear();
            d->geaendert = false;
        }
        emit zustandGeaendert();
        emit satzGewechselt();
        if (nachAbbrechen)
            nachAbbrechen(*this);
        if (nachBewegen)
            nachBewegen(*this);
        return;
    }
    d->werte(d->aktuelleZeile()) = d->sicherung;
    d->zustand = Zustand::Lesen;
    d->sicherung.clear();
    d->geaendert = false;
    emit zustandGeaendert();
    emit zeileGeaendert(d->pos);
    if (nachAbbrechen)
        nachAbbrechen(*this);
}

void Dataset::loeschen()
{
    d->pruefeAenderbar();
    if (d->zustand == Zustand::Einfuegen) {
        abbrechen();
        return;
    }
    if (d->pos < 0)
        throw Fehler(QStringLiteral("Es ist kein Datensatz vorhanden, der gelöscht werden kann."));
    if (!d->aktuelleZeile().rowid())
        throw Fehler(keinerZeileZugeordnet(d->aenderungsTabelle));
    // A row another writer changed or removed is refused before anybody is asked about it.
    // The look-up runs outside any transaction of ours, and so does the hook that asks:
    // no lock of the file is held while the officer thinks.
    if (!d->wieGelesenVorhanden())
        throw Fehler(inzwischenGeaendert(d->aenderungsTabelle, QStringLiteral("er kann nicht gelöscht werden")));
    if (vorLoeschen)
        vorLoeschen(*this);
    if (!istOffen() || d->pos < 0 || d->zustand == Zustand::Einfuegen)
        return; // the hook moved the dataset somewhere nothing can be deleted
    const std::optional<qint64> id = d->aktuelleZeile().rowid();
    if (!id)
        throw Fehler(keinerZeileZugeordnet(d->aenderungsTabelle));
    // The row's own delete and the rows that go with it (a member's starts) are one change.
    // The row goes first, by its key and the values read: a change made since the look-up
    // (while the question was open) deletes nothing, and nothing of the hook runs.
    Transaktion transaktion(d->db);
    {
        const Database::Schreibquelle quelle(d->db, this);
        QVariantList werte;
        const QString bedingung = wieGelesen(*id, d->schluesselWerte(d->gelesen()), werte);
        QSqlQuery query = d->db.vorbereiten(
            QStringLiteral("DELETE FROM %1 WHERE %2").arg(bezeichner(d->aenderungsTabelle), bedingung));
        Database::bindeUndFuehreAus(query, werte);
        if (query.numRowsAffected() == 0)
            throw Fehler(inzwischenGeaendert(d->aenderungsTabelle, QStringLiteral("er kann nicht gelöscht werden")));
    }
    if (beimLoeschen)
        beimLoeschen(*this);
    transaktion.bestaetigen();
    const bool warBearbeitet = d->zustand == Zustand::Bearbeiten;
    {
        Umbau u = d->umbau();
        const bool warLetzte = d->pos == anzahl() - 1;
        d->zeileEntfernen(d->pos);
        d->pos = istLeer() ? -1 : qMin(d->pos, anzahl() - 1);
        d->bof = istLeer();
        d->eof = istLeer() || warLetzte;
        d->zustand = Zustand::Lesen;
        d->sicherung.clear();
        d->geaendert = false;
    }
    if (warBearbeitet)
        emit zustandGeaendert();
    emit satzGewechselt();
    if (nachLoeschen)
        nachLoeschen(*this);
    if (nachBewegen)
        nachBewegen(*this);
}

void Dataset::speichernFallsNoetig()
{
    // A listener of the post may start editing the row again at once (a grid whose selection
    // follows the dataset opens a cell editor on the row just posted). That edit is posted
    // too: a move must never carry an edit, with its copy of the row as read, to another row.
    constexpr int hoechstensNeuBearbeitet = 3;
    for (int runde = 0; wirdBearbeitet(); ++runde) {
        if (d->imSpeichern)
            throw Fehler(QStringLiteral("Die Datenmenge kann nicht wechseln, während ihr Datensatz gespeichert wird."));
        if (runde > hoechstensNeuBearbeitet)
            throw Fehler(QStringLiteral("Die Datenmenge kann nicht wechseln: ihr Datensatz wird nach jedem Speichern "
                                        "wieder bearbeitet."));
        speichern();
    }
}
