#pragma once

#include "arbeitsformular.h"
#include "hauptfenster.h"
#include "rueckmeldung.h"

#include <QElapsedTimer>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>

class QAction;
class QLabel;
class QListWidget;
class QProgressBar;
class QStackedLayout;
class QStatusBar;
class QToolBox;
class TcxGlobalNavigator;
class TOptionenForm;
struct TVerein;

// The main window: menu, outlook bar, host panel for the work forms with the navigator
// panel above them, and the status bar with the status text and the progress bar of long
// operations. Closing it ends the program.
class THauptForm : public QMainWindow, public Hauptfenster, private Rueckmeldung
{
    Q_OBJECT

public:
    static inline const QString Programmtitel = QStringLiteral("Kadrelon an den Kreis");

    // Needs the data module (DataModule1) and the INI settings (Settings()).
    explicit THauptForm(QWidget *parent = nullptr);
    ~THauptForm() override;

    // The caption: the club, the sport year and the current event, or the short title when
    // the club record is empty (pruefen false: the long form in any case).
    static QString Titel(const TVerein &verein, const QString &veranstaltung, bool pruefen = true);
    void TitelSetzen(bool pruefen = true);

    // --- Work forms ---
    void ZeigeMitgliedForm(int seite);
    void ZeigeMeisterForm(int seite);
    void ZeigeOptionenForm(int seite);
    void ZeigeDruckForm(int seite);
    // Ends the program without asking anyone (the system tells it to end): the window's
    // size is kept, every record being edited is discarded, the program ends.
    void OhneRueckfrageBeenden();
    // Closes every work form except the one with the number given (0: all; -1 when the
    // main window closes), in the fixed order. False when a form stayed open because the
    // user kept a record with pending changes.
    bool SchliesseFormulare(int behalten);
    // The open work form with that number (1 member .. 4 print form), or nullptr.
    Arbeitsformular *formular(int nummer) const;
    // The work form in front, or nullptr.
    Arbeitsformular *formularVorne() const;
    // Creates the settings dialog hidden, once at the program start.
    TOptionenForm *OptionenFormAnlegen();
    // Shows or hides the outlook bar (the settings dialog's "Bedienung mit/ohne Outlook").
    void OutlookZeigen(bool sichtbar);

    // --- Hauptfenster ---
    void SetzeNavigator(TcxGlobalNavigator *navigator) override;
    void FormularGeschlossen(Arbeitsformular *formular) override;
    Rueckmeldung &rueckmeldung() override { return *this; }
    void ExportFreigeben(bool erlaubt) override;
    // After the start-data rework: every open work form reads its records again.
    void DatenNeuLesen();

    // The exchange dialog; tests put a script in its place.
    std::function<bool(QWidget *parent, int modus)> ImportDialog;

    // --- Components ---
    QAction *mi_Veranstalter = nullptr;
    QAction *mi_Import = nullptr;
    QAction *mi_Export = nullptr;
    QAction *mi_Ende = nullptr;
    QAction *mi_Mitglieder = nullptr;
    QAction *mi_Uebersicht = nullptr;
    QAction *mi_Starts = nullptr;
    QAction *mi_Gesamtuebersicht = nullptr;
    QAction *mi_Mannschaften = nullptr;
    QAction *mi_Ergebnisse = nullptr;
    QAction *Ergebnisse = nullptr;
    QAction *mi_Benutzer = nullptr;
    QAction *mi_Allgemein = nullptr;
    QAction *mi_Ergebnislisten = nullptr;
    QAction *mi_Hilfe = nullptr;
    QAction *mi_Info = nullptr;
    QStatusBar *sb_Skarbel = nullptr;
    QLabel *sb_Text = nullptr;
    QProgressBar *pb_Druck = nullptr;
    QWidget *p_Aussen = nullptr;
    QLabel *im_Skarbel = nullptr;
    QWidget *p_Outlook = nullptr;
    QToolBox *olb_Auswahl = nullptr;
    QListWidget *ols_Mitglieder = nullptr;
    QListWidget *ols_Meisterschaften = nullptr;
    QListWidget *ols_Einstellungen = nullptr;
    QListWidget *ols_Drucken = nullptr;
    QWidget *p_Haupt = nullptr;
    QWidget *navPanel = nullptr;
    TcxGlobalNavigator *nav_Default = nullptr;
    QLabel *GroupInfoLabel = nullptr;
    TcxGlobalNavigator *aktuellerNavigator() const { return FNavigator; }

    // --- Commands (menu and outlook bar) ---
    void mi_VeranstalterClick();
    void mi_ImportClick();
    void mi_ExportClick();
    void mi_HilfeClick();

protected:
    void showEvent(QShowEvent *ereignis) override;
    void closeEvent(QCloseEvent *ereignis) override;

private:
    bool m_ohneRueckfrage = false;
    // Rueckmeldung: the status bar, the progress bar and the message boxes of long operations.
    void statusText(const QString &text) override;
    void fortschritt(int prozent) override;
    void beschaeftigt(bool an) override;
    void hinweis(const QString &text) override;
    bool frage(const QString &text) override;
    bool warnfrage(const QString &text) override;

    void menueAnlegen();
    void outlookAnlegen();
    void outlookBreiteAnpassen();
    void groesseWiederherstellen();
    void ExportPruefen();
    Arbeitsformular *zeigeFormular(int nummer, int seite);
    Arbeitsformular *erzeugen(int nummer);
    void nachVorne(Arbeitsformular *formular);
    // The scroll area that holds a work form in the host panel.
    QWidget *rolleVon(Arbeitsformular *formular) const;
    // The outlook bar shows the form's page and marks the item of the page shown.
    void outlookFolgen(int nummer, int seite);
    // A menu command: closes the other work forms, then shows the page.
    void menueBefehl(int nummer, int seite);

    std::array<QPointer<Arbeitsformular>, 5> m_formulare; // by number, 1 .. 4
    QList<QPointer<Arbeitsformular>> m_stapel;            // the last shown at the end
    QStackedLayout *m_host = nullptr;
    QPointer<TcxGlobalNavigator> FNavigator;
    bool m_ersteAnzeige = true;
    int m_sanduhr = 0;
    QElapsedTimer m_fortschrittGemalt; // since the progress bar was last painted during a run
};

// The program's main window; nullptr after it has closed.
extern THauptForm *HauptForm;
