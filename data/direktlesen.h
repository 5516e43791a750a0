#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

// Reads every row of a SELECT straight from SQLite on the connection's own handle, with the
// values Qt's driver gives: text as QString, integers as qlonglong, reals as double, blobs as
// QByteArray, NULL as an invalid QVariant; column names as the driver names them. The driver
// has the engine convert each text to UTF-16 and copies each row once more into its cache:
// for thousands of rows that was most of a read.
//
// False, before any row was delivered or after some, where this way cannot stand for the
// driver's (a parameter of a type it would convert, a column named after a placeholder,
// more than one statement, an engine error): the caller then drops what it got and reads
// through Qt, which reports any error as always.
bool DirektLesen(const QSqlDatabase &db, const QString &sql, const QVariantList &werte,
                 const std::function<void(const QStringList &spalten)> &kopf,
                 const std::function<void(QVariantList &zeile)> &zeile);
