/*
 * Reads and writes ZIP archives with libzip for the organiser's exchange files. Reading opens the
 * archive read-only and either lists entry names or extracts one entry into a folder. That entry
 * is found case-blind by a bare file name and checked against a size limit. Writing builds the
 * whole archive in a memory buffer, adding each file under its bare name, and hands the finished
 * bytes to DateiSicherSchreiben(). Failures throw Fehler with a German message that names the
 * archive.
 */
#include "archiv.h"

#include "fehler.h"
#include "sicheredatei.h"
#include "textbereinigung.h"
#include "zipfehler.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <list>
#include <memory>

namespace {

struct ZipSchliessen
{
    // zip_discard closes without writing, so an archive dropped by an exception is never saved
    // half built.
    void operator()(zip_t *za) const
    {
        if (za)
            zip_discard(za);
    }
};
using ZipArchiv = std::unique_ptr<zip_t, ZipSchliessen>;

struct EintragSchliessen
{
    void operator()(zip_file_t *f) const
    {
        if (f)
            zip_fclose(f);
    }
};
using ZipEintrag = std::unique_ptr<zip_file_t, EintragSchliessen>;

QString anzeigename(const QString &pfad)
{
    return QDir::toNativeSeparators(pfad);
}

// Opened through a file source, so a failure keeps the system's reason as well.
ZipArchiv lesendOeffnen(const QString &archiv)
{
    // The error struct is finalised on both paths; if opening from the source fails, the source is
    // still ours to free.
    zip_error_t fehler;
    zip_error_init(&fehler);
    zip_t *za = nullptr;
    if (zip_source_t *quelle = zip_source_file_create(QFile::encodeName(archiv).constData(), 0, -1, &fehler)) {
        za = zip_open_from_source(quelle, ZIP_RDONLY, &fehler);
        if (!za)
            zip_source_free(quelle);
    }
    if (!za) {
        const QString grund = ZipFehlerText(&fehler);
        zip_error_fini(&fehler);
        throw Fehler(QStringLiteral("Das Archiv „%1“ kann nicht gelesen werden.\n(%2)").arg(anzeigename(archiv), grund));
    }
    zip_error_fini(&fehler);
    return ZipArchiv(za);
}

// The entry's name as the archive's writer meant it (UTF-8, or CP437 from old tools).
QString eintragsname(zip_t *za, zip_uint64_t index)
{
    const char *name = zip_get_name(za, index, ZIP_FL_ENC_GUESS);
    return name ? QString::fromUtf8(name) : QString();
}

// The last part of an entry name, after any '/' or '\' or drive colon.
QString letzterTeil(const QString &name)
{
    // ab moves past each separator, so "daten/Verein.dat" and "C:Verein.dat" both give
    // "Verein.dat".
    qsizetype ab = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (c == u'/' || c == u'\\' || c == u':')
            ab = i + 1;
    }
    return name.mid(ab);
}

} // namespace

namespace Archiv {

bool istReinerDateiname(const QString &name)
{
    // Rejects anything that could name another folder or drive when joined to the target folder,
    // such as ".." or "a/b", and also control characters.
    if (name.isEmpty() || name == u"." || name == u"..")
        return false;
    for (const QChar c : name) {
        if (c == u'/' || c == u'\\' || c == u':' || istSteuerzeichen(c))
            return false;
    }
    return true;
}

QStringList eintraege(const QString &archiv)
{
    ZipArchiv za = lesendOeffnen(archiv);
    const zip_int64_t anzahl = zip_get_num_entries(za.get(), 0);
    QStringList namen;
    for (zip_int64_t i = 0; i < anzahl; ++i)
        namen << eintragsname(za.get(), static_cast<zip_uint64_t>(i));
    return namen;
}

bool entpacken(const QString &archiv, const QString &name, const QString &zielordner)
{
    if (!istReinerDateiname(name))
        throw Fehler(QStringLiteral("„%1“ ist kein gültiger Dateiname für einen Archiveintrag.").arg(name));

    ZipArchiv za = lesendOeffnen(archiv);
    const zip_int64_t anzahl = zip_get_num_entries(za.get(), 0);
    zip_int64_t gefunden = -1;
    // Stops at the first case-blind exact match. An entry whose last part matches but which
    // carries a path throws rather than being skipped, when it comes before the match.
    for (zip_int64_t i = 0; i < anzahl && gefunden < 0; ++i) {
        const QString eintrag = eintragsname(za.get(), static_cast<zip_uint64_t>(i));
        if (eintrag.compare(name, Qt::CaseInsensitive) == 0 && istReinerDateiname(eintrag)) {
            gefunden = i;
        } else if (letzterTeil(eintrag).compare(name, Qt::CaseInsensitive) == 0) {
            // The organiser's file is meant, but its name would decide where it lands.
            throw Fehler(QStringLiteral("Der Eintrag „%1“ des Archivs „%2“ enthält eine Ordner- oder "
                                        "Laufwerksangabe und wird nicht entpackt.")
                             .arg(eintrag, anzeigename(archiv)));
        }
    }
    // Absence is not an error: the caller learns it from false.
    if (gefunden < 0)
        return false;

    const auto index = static_cast<zip_uint64_t>(gefunden);
    zip_stat_t stat;
    zip_stat_init(&stat);
    // The directory's size is checked first to refuse an oversized entry early; if stat fails, the
    // loop below still enforces the limit.
    if (zip_stat_index(za.get(), index, 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE)
        && stat.size > static_cast<zip_uint64_t>(hoechsteEintragsgroesse))
        throw Fehler(QStringLiteral("Der Eintrag „%1“ des Archivs „%2“ ist zu groß.").arg(name, anzeigename(archiv)));

    ZipEintrag datei(zip_fopen_index(za.get(), index, 0));
    if (!datei)
        throw Fehler(QStringLiteral("Der Eintrag „%1“ des Archivs „%2“ kann nicht gelesen werden.\n(%3)")
                         .arg(name, anzeigename(archiv), ZipFehlerText(zip_get_error(za.get()))));

    // The size in the archive's directory is only a claim: count what really comes out.
    QByteArray inhalt;
    char puffer[64 * 1024];
    for (;;) {
        const zip_int64_t gelesen = zip_fread(datei.get(), puffer, sizeof puffer);
        if (gelesen < 0)
            throw Fehler(QStringLiteral("Der Eintrag „%1“ des Archivs „%2“ kann nicht gelesen werden.\n(%3)")
                             .arg(name, anzeigename(archiv), ZipFehlerText(zip_file_get_error(datei.get()))));
        if (gelesen == 0)
            break;
        inhalt.append(puffer, static_cast<qsizetype>(gelesen));
        // Checked after each chunk, so at most one 64 KiB chunk beyond the limit is ever held,
        // even from an entry whose directory size lied.
        if (inhalt.size() > hoechsteEintragsgroesse)
            throw Fehler(QStringLiteral("Der Eintrag „%1“ des Archivs „%2“ ist zu groß.").arg(name, anzeigename(archiv)));
    }

    // A trailing '/' is added unless present, so "C:/Ziel" and "C:/Ziel/" both give
    // "C:/Ziel/Verein.dat".
    QString ziel = zielordner;
    if (!ziel.endsWith(u'/'))
        ziel += u'/';
    // Errors of this write propagate as thrown; unlike in packen() they are not rewrapped.
    DateiSicherSchreiben(ziel + name, inhalt);
    return true;
}

void packen(const QString &archiv, const QStringList &dateien)
{
    auto fehler = [&](const QString &grund) {
        return Fehler(QStringLiteral("Das Archiv „%1“ konnte nicht erstellt werden.\n(%2)").arg(anzeigename(archiv), grund));
    };

    // The archive is built in memory and written like any other file, so the old archive
    // stays until the new one is complete on the disk.
    zip_error_t zipFehler;
    zip_error_init(&zipFehler);
    zip_source_t *puffer = zip_source_buffer_create(nullptr, 0, 0, &zipFehler);
    if (!puffer) {
        const QString grund = ZipFehlerText(&zipFehler);
        zip_error_fini(&zipFehler);
        throw fehler(grund);
    }
    // Owns the buffer source for the whole function, freeing it on every exit, thrown or not.
    std::unique_ptr<zip_source_t, void (*)(zip_source_t *)> quellpuffer(puffer, zip_source_free);
    ZipArchiv za(zip_open_from_source(puffer, ZIP_TRUNCATE, &zipFehler));
    if (!za) {
        const QString grund = ZipFehlerText(&zipFehler);
        zip_error_fini(&zipFehler);
        throw fehler(grund);
    }
    zip_error_fini(&zipFehler);
    zip_source_keep(puffer); // the archive's close would free it, but its bytes are read afterwards

    // libzip reads the buffers only when the archive is closed: keep them until then.
    std::list<QByteArray> inhalte;
    for (const QString &pfad : dateien) {
        QFile datei(pfad);
        if (!datei.open(QIODevice::ReadOnly))
            throw fehler(QStringLiteral("Die Datei „%1“ kann nicht gelesen werden: %2").arg(anzeigename(pfad), datei.errorString()));
        inhalte.push_back(datei.readAll());
        if (datei.error() != QFileDevice::NoError)
            throw fehler(QStringLiteral("Die Datei „%1“ kann nicht gelesen werden: %2").arg(anzeigename(pfad), datei.errorString()));
        const QByteArray &inhalt = inhalte.back();
        // With freep 0, libzip does not free these bytes; they belong to inhalte.
        zip_source_t *quelle = zip_source_buffer(za.get(), inhalt.constData(), static_cast<zip_uint64_t>(inhalt.size()), 0);
        if (!quelle)
            throw fehler(ZipFehlerText(zip_get_error(za.get())));
        // Only the file name is stored, as UTF-8; with ZIP_FL_OVERWRITE a later path with the same
        // file name replaces the earlier entry.
        const QByteArray name = QFileInfo(pfad).fileName().toUtf8();
        if (zip_file_add(za.get(), name.constData(), quelle, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            // zip_file_add leaves the source with the caller when it fails.
            zip_source_free(quelle);
            throw fehler(ZipFehlerText(zip_get_error(za.get())));
        }
    }

    // Released before closing: zip_close frees the archive on success, and on failure it stays
    // open and must be discarded.
    zip_t *offen = za.release();
    if (zip_close(offen) != 0) {
        const QString grund = ZipFehlerText(zip_get_error(offen));
        zip_discard(offen);
        throw fehler(grund);
    }

    QByteArray bytes;
    zip_stat_t stat;
    zip_stat_init(&stat);
    // The buffer source holds the written archive after close; its size says how many bytes to
    // read back.
    if (zip_source_stat(puffer, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) && stat.size > 0) {
        if (zip_source_open(puffer) != 0)
            throw fehler(ZipFehlerText(zip_source_error(puffer)));
        bytes.resize(static_cast<qsizetype>(stat.size));
        const zip_int64_t gelesen = zip_source_read(puffer, bytes.data(), stat.size);
        zip_source_close(puffer);
        // A short read is treated as a failure, so no truncated archive is written.
        if (gelesen != static_cast<zip_int64_t>(stat.size))
            throw fehler(ZipFehlerText(zip_source_error(puffer)));
    } else {
        // libzip writes nothing for an archive without entries; an empty ZIP file is just
        // its end record.
        bytes = QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0');
    }

    try {
        DateiSicherSchreiben(archiv, bytes);
    } catch (const SchreibFehler &f) {
        // A write failure is rewrapped so the message names the archive, with the write's own
        // reason in parentheses.
        throw fehler(f.grund());
    }
}

} // namespace Archiv
