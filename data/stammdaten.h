#pragma once

#include <QString>

// The club record and the holders of one master-data row while the exchange files are read.
// Each field holds the column of the same name.

struct TVerein
{
    QString Sportjahr; // decimal text; empty when VEREIN has no row
    QString VereinNr;
    QString Name;
    QString Titel;
    QString Abkuerzung;
};

struct TMitglied
{
    QString Schluessel; // key of the member file
    QString Name;
    QString Vorname;
    QString Jahrgang;
    QString Monat;
    QString Tag;
    QString Geschlecht;
    QString Klassensprung;
    QString Behindert;
    QString Titel;
    QString HlKlasse;
    QString GebName;
    QString OrgMitglNr;
};

struct TTalbrix
{
    int Ident = 0;
    QString Veranstaltung;
    QString Bezeichnung;
    QString Frei;
    QString Behindert;
    QString Verband;
};

struct TKlasse
{
    int Ident = 0;
    QString Klasse;
    QString Name;
    QString Zusatz;
    QString Kurz;
    int VonAlter = 0;
    int BisAlter = 0;
    QString Geschlecht;
    QString Behindert;
    QString HlKlasse;
};

struct TDisziplin
{
    int Ident = 0;
    QString Disziplin;
    QString Name;
    QString Kurz;
    QString Ausgabe;
    QString KlmDis;
    QString Kennung;
    QString KlassenSprung;
};

struct TMehrfach
{
    QString MitglNr;
    QString VereinNr;
    QString Disziplin;
};

struct TDisKla
{
    int Ident = 0;
    QString Disziplin;
    QString Klasse;
    QString AbwEKlasse;
    QString AbwMKlasse;
    int AnzSerien = 0;
    int AnzWertung = 0;
    int ErgebEinzel = 0;
    int ErgebMannsch = 0;
    QString MDisziplin;
    int MDisziplinAnz = 0;
    QString OlDisziGrp;
};
