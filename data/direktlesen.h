#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Reads every row of a SELECT straight from SQLite on the connection's own handle, with the
// values Qt's driver gives (see Entpacker): text as QString, integers as qlonglong, reals as
// double, blobs as QByteArray, NULL as an invalid QVariant; column names as the driver names
// them. The driver has the engine convert each text to UTF-16 and copies each row once more
// into its cache: for thousands of rows that was most of a read.
//
// Each row arrives packed into bytes, valid during the call: a read of thousands of rows
// then allocates nothing per row, and only the rows used are turned into values. kopf()
// names the column whose value comes apart as the row's id (-1 for none); that column is
// not packed.
//
// False, before any row was delivered or after some, where this way cannot stand for the
// driver's (a parameter of a type it would convert, a column named after a placeholder,
// more than one statement, an engine error): the caller then drops what it got and reads
// through Qt, which reports any error as always.
bool DirektLesen(const QSqlDatabase &db, const QString &sql, const QVariantList &werte,
                 const std::function<int(const QStringList &spalten)> &kopf,
                 const std::function<void(std::optional<qint64> id, QByteArrayView gepackt)> &zeile);

// One column of a packed row as it is stored, without a value made of it.
struct GepackteSpalte
{
    enum Art : char { Null, Ganzzahl, Gleitkomma, Text, Blob };
    Art art = Null;
    qint64 ganzzahl = 0;
    double zahl = 0;
    QByteArrayView bytes; // a text's UTF-8 or a blob's bytes, inside the packed row
};
GepackteSpalte GepackteSpalteLesen(QByteArrayView gepackt, int spalte);

// The columns of a packed row one after the other, for a reader that wants them all.
class GepackteSpalten
{
public:
    explicit GepackteSpalten(QByteArrayView gepackt)
        : m_p(gepackt.constData()), m_ende(gepackt.constData() + gepackt.size())
    {
    }
    bool weitere() const { return m_p < m_ende; }
    GepackteSpalte naechste();

private:
    const char *m_p;
    const char *m_ende;
};

// Keeps the packed rows of one read in a few large blocks instead of one allocation each.
// A row kept refers to its block: it stays valid as long as the store, moved or not.
class PackAblage
{
public:
    QByteArrayView ablegen(QByteArrayView gepackt);

private:
    std::vector<std::unique_ptr<char[]>> m_bloecke;
    char *m_frei = nullptr;
    qsizetype m_rest = 0;
};

// Turns packed rows into values. Codes, days, months and years repeat in every row: such
// short texts share one string per unpacker instead of taking memory of their own each.
class Entpacker
{
public:
    QVariantList entpacken(QByteArrayView gepackt);
    // One column's value, the others left packed.
    QVariant wert(QByteArrayView gepackt, int spalte);
    QVariant wertVon(const GepackteSpalte &s);

private:
    QString text(const char *utf8, int laenge);

    QHash<quint64, QString> m_kurzeTexte;
};
