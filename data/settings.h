#pragma once

#include "inidatei.h"

#include <QHash>
#include <QString>

// The per-installation settings in the INI file beside the program: window size, current
// event, folders, last search, association name and options. Every Get/Set goes to the
// file at once; nothing is cached. J/N settings are the texts "J" and "N".
// (The settings that belong to the database live in the settings table, not here.)
//
// A write the file does not take (a read-only INI file, a full disk) does not stop the
// work: the value holds in this object until the program ends, and the failure is kept
// for the forms, which tell the officer once (SchreibfehlerAbholen).
class TSettings
{
public:
    // The file beside the program: Programmordner + the name up to its first '.' + ".INI".
    // The folder is looked up at each access, so the instance may exist before the program
    // folder is known, and follows a test that moves it.
    explicit TSettings(const QString &name);
    // The same file name in a fixed folder.
    TSettings(const QString &name, const QString &ordner);

    // The file that the next access reads or writes.
    QString dateiPfad() const;
    // "SKARBEL" -> "SKARBEL.INI", "Prog.exe" -> "Prog.INI".
    static QString dateiName(const QString &name);

    // --- Global ---
    QString GetVeranst1() const;
    QString GetVeranst2() const;
    QString GetVerband() const;
    void SetVerband(const QString &wert);
    QString GetOutlook() const;
    void SetOutlook(const QString &wert);
    QString GetKlasse() const;
    void SetKlasse(const QString &wert);
    // The same, but raises when the file does not take the mark: the mark an import sets
    // must reach the next start, or the rework it asks for never runs.
    void KlasseFestschreiben(const QString &wert);
    // The exchange folders end in '/' (one is added when the file lacks it; empty stays
    // empty). The Windows default "C:\" (missing key, or a file carried over from Windows)
    // is the user's home folder.
    QString GetLaufwerkEin() const;
    void SetLaufwerkEin(const QString &wert);
    QString GetLaufwerkAus() const;
    void SetLaufwerkAus(const QString &wert);
    int GetIdent() const;
    void SetIdent(int wert);
    QString GetBehindert() const;
    void SetBehindert(const QString &wert);
    QString GetVeranstaltung() const;
    void SetVeranstaltung(const QString &wert);

    // --- Speziell ---
    int GetHeight() const;
    void SetHeight(int wert);
    int GetWidth() const;
    void SetWidth(int wert);
    int GetZoom() const;
    void SetZoom(int wert);

    // --- Allgemein ---
    int GetSportjahr() const;
    QString GetLaufwAuswahl() const;
    void SetLaufwAuswahl(const QString &wert);

    // --- Datenbank ---
    QString GetPfad() const;
    void SetPfad(const QString &wert);

    // --- Suche ---
    QString GetName() const;
    void SetName(const QString &wert);
    QString GetVorname() const;
    void SetVorname(const QString &wert);

    // --- Mitglied ---
    QString GetPseudoNr() const;
    void SetPseudoNr(const QString &wert);

    // The message of the first write the file did not take, once per object (the program
    // has one for its run); empty afterwards, and while every write went through.
    QString SchreibfehlerAbholen();

private:
    IniDatei datei() const;
    QString schluessel(const char *abschnitt, const char *schluessel) const;
    QString text(const char *abschnitt, const char *schluessel, const QString &vorgabe = {}) const;
    void setText(const char *abschnitt, const char *schluessel, const QString &wert);
    int zahl(const char *abschnitt, const char *schluessel, int vorgabe) const;
    void setZahl(const char *abschnitt, const char *schluessel, int wert);
    QString laufwerk(const char *schluessel) const;

    QString m_dateiName;
    QString m_ordner; // empty: Programmordner
    QHash<QString, QString> m_ungespeichert; // values the file did not take, by schluessel()
    QString m_schreibfehler;
    bool m_schreibfehlerGemeldet = false;
};

// The program's one instance, made with "SKARBEL" beside the program on first use.
// main() may install its own instance instead; tests install one on a temporary folder
// (nullptr returns to the default).
TSettings &Settings();
void SettingsSetzen(TSettings *settings);
