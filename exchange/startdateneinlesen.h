#pragma once

#include "austauschkontext.h"
#include "tauswahl.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QTemporaryDir;

// What a listing of the exchange folder found.
struct Auflistung
{
    // The archive the files were taken from, or "" when loose files are read.
    QString archiv;
    // The configuration file read (in the folder, or the private copy from the archive);
    // "" when there is none.
    QString konfigurationsdatei;
    // One entry per event line of the configuration file, read by columns; text = its name.
    std::vector<TAuswahlEintrag> eingelesene;
    // The events the database holds now (TALBRIX by Ident); text = Veranstaltung.
    std::vector<TAuswahlEintrag> vorhandene;

    bool konfigurationGefunden() const { return !konfigurationsdatei.isEmpty(); }
    // The way of taking over "Übernehmen der Stammdaten und Veranstaltungen" is offered
    // when the database holds no event or another number of events than the file.
    bool mitDritterAuswahl() const { return vorhandene.empty() || vorhandene.size() != eingelesene.size(); }
};

// What an import took over.
struct Importergebnis
{
    QString Mitgliedsdatei; // the member file name as the configuration file names it
    QString SportjahrEin;   // the sport year read, four digits
    int veranstaltungen = 0;
    int zulassungen = 0;
    int disziplinen = 0;
    int klassen = 0;
    int vereine = 0;
    int mehrfach = 0;
    int mitglieder = 0;
    int doppelteMitglieder = 0; // member lines skipped because their key came before
};

// Reading the organiser's start data: the configuration file with the master data of the
// events and the member file, loose in the exchange folder or packed in an archive there.
//
// Listing changes nothing. The import reads and checks both files completely first (version
// letters, field counts, numbers, lengths, duplicate discipline names) and then replaces the
// rows of every table in one transaction, together with the sport year and federation code
// of the settings table and the INI key Klasse: any error leaves the database, the settings
// and the INI file as they were, with a message that names the file and line.
//
// An archive is never unpacked into the exchange folder: its configuration file, and then
// the member file that this configuration file names, go into a private temporary folder
// that lives as long as this object. Loose files beside the archive are left alone.
class StartdatenEinlesen
{
public:
    explicit StartdatenEinlesen(AustauschKontext kontext);
    ~StartdatenEinlesen();
    StartdatenEinlesen(const StartdatenEinlesen &) = delete;
    StartdatenEinlesen &operator=(const StartdatenEinlesen &) = delete;

    // Finds the files (the first archive of the folder, else the loose files) and lists the
    // events of the configuration file. Raises a Fehler when a file cannot be read, an
    // archive entry is refused, or an event line is not valid.
    Auflistung auflisten();

    // Takes over the files found by the last listing (lists first when there was none).
    Importergebnis importieren();

    // The loose files of the exchange folder that the last import read (none when it read
    // an archive: its copies are private and go with this object).
    QStringList eingeleseneDateien() const { return m_eingelesen; }
    // Deletes exactly those files; a file that cannot be deleted is left.
    void eingeleseneDateienLoeschen();

private:
    struct Konfiguration;
    struct Mitglieder;
    void vollstaendigkeitPruefen(const Konfiguration &k) const;

    QString quelle() const;
    Konfiguration konfigurationLesen(const QString &pfad, const QString &jahrhundert) const;
    Mitglieder mitgliederLesen(const QString &pfad) const;
    void versionenPruefen(const QString &jahrhundert) const;
    void uebernehmen(const Konfiguration &k, const Mitglieder &m, Importergebnis &ergebnis);
    QString anzeigename(const QString &pfad) const;

    AustauschKontext m_k;
    bool m_aufgelistet = false;
    QString m_archiv;
    std::unique_ptr<QTemporaryDir> m_entpackt;
    QStringList m_eingelesen;
};
