#pragma once

#include "arbeitsformular.h"

#include <QPoint>
#include <QString>
#include <memory>

class DatasetModel;
class Gesamtuebersicht;
class Mannschaftsbildung;
class Meisterschaft;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QTableView;
class QTableWidget;
class QTimer;
class QVBoxLayout;

// The championship form (work form 2): starts, results and teams of the current event.
// The rules live in Meisterschaft, Mannschaftsbildung and Gesamtuebersicht; the form shows
// their state and passes every input to them.
class TMeisterForm : public Arbeitsformular
{
    Q_OBJECT

public:
    explicit TMeisterForm(Hauptfenster &haupt, QWidget *parent = nullptr);
    ~TMeisterForm() override;

    // 1 "Startübersicht", 2 "Starts", 3 "Mannschaften", 4 "Gesamtübersicht nach Name",
    // 5 "Gesamtübersicht nach Wettbewerben", 6 "Ergebnisse"; any other number keeps the page.
    // The page-change handling runs in every case.
    void ZeigeSeite(int seite) override;
    void DatenNeuLesen() override;

    Meisterschaft &meisterschaft() const { return *m_meisterschaft; }
    Mannschaftsbildung &mannschaftsbildung() const { return *m_mannschaften; }
    Gesamtuebersicht &gesamtuebersicht() const { return *m_gesamt; }
    DatasetModel *mitgliederModell() const { return m_mitgliederModell; }
    DatasetModel *startsModell() const { return m_startsModell; }

    // The search timer's tick (public so tests can tick it without waiting).
    void Timer1Timer();

    QTabWidget *pc_Meisterschaft = nullptr;
    QWidget *ts_Uebersicht = nullptr;
    QWidget *ts_Starts = nullptr;
    QWidget *ts_Mannschaften = nullptr;
    QWidget *ts_Alles = nullptr;
    QWidget *ts_AllesD = nullptr;
    QWidget *ts_Ergebnis = nullptr;

    // Page 1
    QTableView *gr_UebMitglieder = nullptr;
    QTableView *gr_UebStarts = nullptr;
    QLabel *lb_Klasse = nullptr;
    QLabel *lb_Alter = nullptr;
    QLineEdit *ed_SSuche = nullptr;
    // Page 2
    QTableView *gr_StaMitglieder = nullptr;
    QLabel *lb_SKlasse = nullptr;
    QLabel *lb_SAlter = nullptr;
    QLineEdit *ed_NSuche = nullptr;
    QLabel *lb_DisziBez = nullptr;
    QLabel *lb_KlasseE = nullptr;
    QWidget *li_StartsEKlasseM = nullptr;
    QLabel *lb_KlasseM = nullptr;
    QWidget *li_StartsAbmeldung = nullptr;
    QCheckBox *cb_Abmeldung = nullptr;
    QWidget *li_StartsWaffen = nullptr;
    QLineEdit *ed_Waffen = nullptr;
    QWidget *li_StartsBehindert = nullptr;
    QGroupBox *gb_Behindert = nullptr;
    QButtonGroup *gb_BehindertAuswahl = nullptr;
    QStackedWidget *pc_Starts = nullptr;
    QWidget *ts_Allgemein = nullptr;
    QWidget *ts_Disziplinen = nullptr;
    QListWidget *clb_Starts = nullptr;
    QPushButton *bt_Ausfuehren = nullptr;
    // Page 3
    QComboBox *cx_Wettbewerb = nullptr;
    QComboBox *cx_Klassen = nullptr;
    QListWidget *lx_Mannschaften = nullptr;
    QListWidget *lx_Teilnehmer = nullptr;
    QPushButton *bt_Hin = nullptr;
    QPushButton *bt_Zurueck = nullptr;
    QPushButton *bt_Neu = nullptr;
    QPushButton *bt_Pruefen = nullptr;
    // Pages 4 and 5
    QTableWidget *sg_Alles = nullptr;
    QTableWidget *sg_AllesD = nullptr;
    // Page 6
    QTableView *gr_ErgMitglieder = nullptr;
    QLineEdit *ed_ESuche = nullptr;
    QTableView *gr_ErgStarts = nullptr;

    QTimer *Timer1 = nullptr;

    // Team page actions (public for tests: the buttons and double clicks call them).
    void bt_HinClick();
    void bt_ZurueckClick();
    void bt_NeuClick();
    void bt_PruefenClick();
    void bt_AusfuehrenClick();

protected:
    bool aenderungenAbschliessen() override;
    bool aenderungVorhanden(const Dataset &dataset) const override;
    void FormClose() override;

private:
    void aufbauen();
    QWidget *seiteUebersicht();
    QWidget *seiteStarts();
    QWidget *seiteMannschaften();
    QTableWidget *gesamtRaster(const char *name, bool tab);
    QWidget *seiteErgebnis();
    QWidget *legende(QWidget *eltern);
    void klassenzeilen(QWidget *ts, QVBoxLayout *seite, QLabel *klasse, QLabel *alter, QLineEdit *suche);
    void breitenSetzen();
    QTableView *mitgliederRaster(QWidget *eltern, const char *name);
    QTableView *startsRaster(QWidget *eltern, const char *name, bool editierbar);
    void verbinden();

    void pc_MeisterschaftChange();
    void suchtextGeaendert(const QString &text);
    void anzeigen();
    void auswahlZeigen();
    void mitgliedGewaehlt(int zeile);
    void startGewaehlt(int zeile);
    bool combosFuellen(); // false: the event lacks disciplines or classes, nothing changed
    void listenZeigen(int auswahl = -1);
    void MannschaftenAufbauen();
    QString comboWert(QComboBox *combo) const;
    void gesamtFuellen(bool nachName);
    void gesamtZelleGeaendert(QTableWidget *raster, int zeile, int spalte);
    void gesamtZelleGewaehlt(QTableWidget *raster, bool nachName);
    bool gesamtAbschliessen();

    std::unique_ptr<Meisterschaft> m_meisterschaft;
    std::unique_ptr<Mannschaftsbildung> m_mannschaften;
    std::unique_ptr<Gesamtuebersicht> m_gesamt;
    DatasetModel *m_mitgliederModell = nullptr;
    DatasetModel *m_startsModell = nullptr;
    QList<QTableView *> m_mitgliederRaster;
    QList<QTableView *> m_startsRaster;
    QWidget *m_vorigeSeite = nullptr;
    int FTicks = 0;
    QString FSuche;
    bool FIntern = false;          // the form fills its own lists: change handlers stand aside
    bool m_auswahlWirdGesetzt = false;
    bool m_rasterWirdGefuellt = false;
    QPoint m_bearbeiteteZelle{-1, -1}; // row, column of the overview cell changed last
};
