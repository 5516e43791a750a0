#pragma once

#include "startdateneinlesen.h"
#include "veranstaltungspaarung.h"

#include <QDialog>
#include <functional>
#include <memory>

class Dataset;
class DatasetModel;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTableView;
class QVBoxLayout;
class Rueckmeldung;
class TDataModule1;
class TcxGlobalNavigator;

// The exchange dialog with the organiser, in one of three modes:
//   1 read the organiser's start data: locate the files, list their events, choose how to
//     take them over, pair events by hand if wanted, import;
//   2 write the club's start data into the output folder, optionally as an archive;
//   3 choose the current event.
// The rules live in the exchange core; the dialog wires its widgets to them. Every handler
// raises its errors (the buttons run them under the guard); questions and notices go
// through Dialoge, so tests answer them from a script.
class Tdl_Import : public QDialog
{
    Q_OBJECT

public:
    enum Modus { ModusEinlesen = 1, ModusAusgeben = 2, ModusVeranstaltung = 3 };

    // rueckmeldung: the main window's progress bar and hourglass; may be null.
    Tdl_Import(int modus, TDataModule1 &datenmodul, Rueckmeldung *rueckmeldung, QWidget *parent = nullptr);
    ~Tdl_Import() override;

    // Sets the dialog up for its mode: caption, folder, the events to choose from, page.
    // Errors reach the caller (the dialog is then not shown).
    void FormCreate();

    int ImportModus() const { return m_modus; }
    // True once the run changed what the program works with: data were read (mode 1) or an
    // event was chosen and stored (mode 3).
    bool ImportErgebnis() const { return m_ergebnis; }

    // The folder browse dialog, opened at the folder the field shows; returns "" when the
    // user cancels. Tests put a script here.
    std::function<QString(QWidget *parent, const QString &titel, const QString &feld)> OrdnerWahl;

    // --- Handlers (errors reach the caller) ---
    void bt_LaufwerkClick();  // another input folder
    void bt_AuswahlClick();   // another output folder
    void bt_EinlesenClick();  // list the events of the organiser's files
    void bt_Weiter2Click();   // take over automatically, or go on to pairing by hand
    void bt_ZusammenClick();  // pair the ticked events
    void bt_Weiter3Click();   // the import
    void bt_AusgabeClick();   // write the start data (the dialog then closes; after a failure it stays open)
    void bt_BeendenClick();   // choose the current event and close
    void bt_SchliessenClick();
    void CoolBtn5Click();     // back to the folder page
    void bt_ZurueckClick();   // back to the choice of the way

    // The ways of taking over offered by gb_Auswahl, and the one chosen (-1 none).
    int auswahlAnzahl() const;
    int auswahlIndex() const;
    void setAuswahlIndex(int index);

    // --- Components ---
    QStackedWidget *pc_Verarbeitung = nullptr;
    QWidget *ts_Einlesen = nullptr;
    QWidget *ts_Ausgeben = nullptr;
    QWidget *ts_Auswahl = nullptr;
    QWidget *ts_Auswahl1 = nullptr;
    QWidget *ts_Auswahl2 = nullptr;

    QLabel *lb_Laufwerk = nullptr;
    QPushButton *bt_Laufwerk = nullptr;
    QPushButton *bt_Einlesen = nullptr;
    QPushButton *bt_Schliessen = nullptr;

    QLabel *lb_Ordner = nullptr;
    QPushButton *bt_Auswahl = nullptr;
    QCheckBox *cb_Zip = nullptr;
    QPushButton *bt_Ausgabe = nullptr;
    QPushButton *CoolBtn3 = nullptr;

    TcxGlobalNavigator *Navigator = nullptr;
    QTableView *gr_TALBRIX = nullptr;
    QCheckBox *cb_Behinderung = nullptr;
    QPushButton *bt_Beenden = nullptr;

    QListWidget *lx_Auswahl = nullptr;
    QGroupBox *gb_Auswahl = nullptr;
    QPushButton *bt_Weiter2 = nullptr;
    QPushButton *CoolBtn5 = nullptr;

    QListWidget *lx_AuswahlLinks = nullptr;
    QListWidget *lx_AuswahlRechts = nullptr;
    QListWidget *lx_AuswahlGem = nullptr;
    QPushButton *bt_Zusammen = nullptr;
    QPushButton *bt_Weiter3 = nullptr;
    QPushButton *bt_Zurueck = nullptr;
    QPushButton *bt_Ende = nullptr;

    // The events to choose from (mode 3), in the order of their numbers.
    Dataset *q_Talbrix = nullptr;

protected:
    // Every way out (buttons, close box, Escape) comes here: an event being edited is saved
    // or discarded first, with a question when something was changed.
    void done(int ergebnis) override;

private:
    void seiteEinlesenAnlegen();
    void seiteAusgebenAnlegen();
    void seiteAuswahlAnlegen();
    void seiteAuswahl1Anlegen();
    void seiteAuswahl2Anlegen();
    void verbinden();

    void ordnerSetzen(const QString &ordner, QLabel *anzeige);
    void auswahlFuellen(bool mitDritter, int gewaehlt);
    void weiterBeschriften();
    void paarungZeigen();
    void paarungsFehlerFokus(const PaarungsFehler &fehler);
    void zeileZeigen();
    void cb_BehinderungClick(bool an);
    void talbrixVorLoeschen(Dataset &ds);
    bool aenderungenAbschliessen();
    Rueckmeldung &rueckmeldung() const;

    int m_modus;
    TDataModule1 &m_dm;
    Rueckmeldung *m_rueckmeldung;
    bool m_ergebnis = false;
    bool m_nachAusgabeSchliessen = false;
    bool m_zeileWirdGezeigt = false;

    // Mode 1: one reader from the listing to the import (an archive's files live with it).
    std::unique_ptr<StartdatenEinlesen> m_einlesen;
    Auflistung m_auflistung;
    Veranstaltungspaarung m_paarung;

    QButtonGroup *m_auswahlKnoepfe = nullptr;
    QVBoxLayout *m_auswahlLayout = nullptr;
    DatasetModel *m_talbrixModell = nullptr;
};
