// Build tool: creates the delivered, empty club database from the schema script.
// An existing file is never touched.
#include "database.h"
#include "fehler.h"
#include "schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

// Makes the delivered database at the single path given, or exits 0 and leaves an existing file
// untouched. The schema runs into the path with ".neu" appended, which is cleared first, and only
// the closed file is renamed to the path; on a Fehler the temporary file is removed and 1 is
// returned.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "Aufruf: lieferdatenbank <Datei>\n");
        return 2;
    }
    const QString pfad = QString::fromLocal8Bit(argv[1]);
    if (QFileInfo::exists(pfad))
        return 0;
    QDir().mkpath(QFileInfo(pfad).absolutePath());
    const QString temp = pfad + QStringLiteral(".neu");
    QFile::remove(temp);
    try {
        Database db(QStringLiteral("lieferung"));
        db.neuAnlegen(temp);
        Schema::datentabellenAnlegen(db);
        db.schliessen();
    } catch (const Fehler &f) {
        QFile::remove(temp);
        std::fprintf(stderr, "%s\n", f.what());
        return 1;
    }
    return QFile::rename(temp, pfad) ? 0 : 1;
}
