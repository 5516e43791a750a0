-- The delivered club database: the eight data tables and their indexes.
-- Text columns use SQLite's own NOCASE (ASCII letters without regard to case), so every
-- SQLite tool computes the same index order; queries that sort names in German order say
-- COLLATE DEUTSCH, a collation the program registers. Code columns are TEXT, so "10" sorts
-- before "9". Results are DECIMAL(6,1): numeric, one decimal, never NULL
-- (a start without a result holds 0).
-- The settings table EINSTELLUNGEN is not here: the program creates it at its first start.

CREATE TABLE VEREIN (
    VereinNr    TEXT COLLATE NOCASE,
    Titel       TEXT COLLATE NOCASE,
    Abkuerzung  TEXT COLLATE NOCASE,
    Name        TEXT COLLATE NOCASE
);
CREATE INDEX VEREIN_IDENTIFIKATION ON VEREIN (VereinNr);

CREATE TABLE MITGLIED (
    MitglNr     TEXT COLLATE NOCASE,
    Name        TEXT COLLATE NOCASE,
    Vorname     TEXT COLLATE NOCASE,
    Titel       TEXT COLLATE NOCASE,
    GebName     TEXT COLLATE NOCASE,
    Tag         TEXT COLLATE NOCASE,
    Monat       TEXT COLLATE NOCASE,
    Jahrgang    TEXT COLLATE NOCASE,
    Geschlecht  TEXT COLLATE NOCASE,
    Behindert   TEXT COLLATE NOCASE,
    HlKlasse    TEXT COLLATE NOCASE,
    OrgMitglNr  TEXT COLLATE NOCASE,
    UZeichen    INTEGER
);
CREATE UNIQUE INDEX MITGLIED_IDENTIFIKATION ON MITGLIED (MitglNr);
CREATE INDEX MITGLIED_NAME ON MITGLIED (Name, Vorname);

CREATE TABLE TALBRIX (
    Ident          INTEGER,
    Veranstaltung  TEXT COLLATE NOCASE,
    Bezeichnung    TEXT COLLATE NOCASE,
    Frei           TEXT COLLATE NOCASE,
    Behindert      TEXT COLLATE NOCASE,
    Verband        TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX TALBRIX_IDENTIFIKATION ON TALBRIX (Ident);

CREATE TABLE KLASSE (
    Ident       INTEGER,
    Klasse      TEXT COLLATE NOCASE,
    Name        TEXT COLLATE NOCASE,
    Zusatz      TEXT COLLATE NOCASE,
    Kurz        TEXT COLLATE NOCASE,
    VonAlter    INTEGER,
    BisAlter    INTEGER,
    Geschlecht  TEXT COLLATE NOCASE,
    Behindert   TEXT COLLATE NOCASE,
    HlKlasse    TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX KLASSE_IDENTIFIKATION ON KLASSE (Ident, Klasse);
CREATE INDEX KLASSE_BEHINDERT ON KLASSE (Ident, Behindert, Klasse);

CREATE TABLE DISZIPLIN (
    Ident          INTEGER,
    Disziplin      TEXT COLLATE NOCASE,
    Name           TEXT COLLATE NOCASE,
    Kurz           TEXT COLLATE NOCASE,
    Ausgabe        TEXT COLLATE NOCASE,
    KlmDis         TEXT COLLATE NOCASE,
    Kennung        TEXT COLLATE NOCASE,
    KlassenSprung  TEXT COLLATE NOCASE,
    OlDisziplin    TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX DISZIPLIN_IDENTIFIKATION ON DISZIPLIN (Ident, Disziplin);

CREATE TABLE DISKLA (
    Ident          INTEGER,
    Disziplin      TEXT COLLATE NOCASE,
    Klasse         TEXT COLLATE NOCASE,
    AbwEKlasse     TEXT COLLATE NOCASE,
    AbwMKlasse     TEXT COLLATE NOCASE,
    AnzSerien      INTEGER,
    AnzWertung     INTEGER,
    ErgebEinzel    DECIMAL(6,1) NOT NULL DEFAULT 0,
    ErgebMannsch   DECIMAL(6,1) NOT NULL DEFAULT 0,
    MDisziplin     TEXT COLLATE NOCASE,
    MDisziplinAnz  INTEGER,
    OlDisziGrp     TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX DISKLA_IDENTIFIKATION ON DISKLA (Ident, Disziplin, Klasse);

CREATE TABLE ERGEBNIS (
    Ident       INTEGER,
    MitglNr     TEXT COLLATE NOCASE,
    Disziplin   TEXT COLLATE NOCASE,
    EKlasse     TEXT COLLATE NOCASE,
    MDisziplin  TEXT COLLATE NOCASE,
    MKlasse     TEXT COLLATE NOCASE,
    MannschNr   TEXT COLLATE NOCASE,
    MVereinNr   TEXT COLLATE NOCASE,
    Ergebnis    DECIMAL(6,1) NOT NULL DEFAULT 0,
    Abmeldung   TEXT COLLATE NOCASE,
    Qual        TEXT COLLATE NOCASE,
    WaffenGrp   TEXT COLLATE NOCASE,
    VereinNr    TEXT COLLATE NOCASE,
    Behindert   TEXT COLLATE NOCASE,
    OrgMitglNr  TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX ERGEBNIS_IDENTIFIKATION ON ERGEBNIS (Ident, MitglNr, Disziplin);
CREATE INDEX ERGEBNIS_MANNSCHAFT ON ERGEBNIS (Ident, MVereinNr, MDisziplin, MKlasse, MannschNr);
CREATE INDEX ERGEBNIS_MITGLIED ON ERGEBNIS (MitglNr);

CREATE TABLE MEHRFACH (
    MitglNr    TEXT COLLATE NOCASE,
    VereinNr   TEXT COLLATE NOCASE,
    Disziplin  TEXT COLLATE NOCASE
);
CREATE INDEX MEHRFACH_MITGLIED ON MEHRFACH (MitglNr, Disziplin);
