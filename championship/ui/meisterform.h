#pragma once

#include "arbeitsformular.h"
#include "ergebnisseseite.h"
#include "gesamtseite.h"
#include "mannschaftenseite.h"
#include "startsseite.h"
#include "startuebersichtseite.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <memory>

class DatasetModel;
class Gesamtuebersicht;
class Mannschaftsbildung;
class Meisterschaft;
class QTabWidget;
class QTableView;
class QTimer;
class SucheBeimTippen;

// The championship form (work form 2): starts, results and teams of the current event.
// The rules live in Meisterschaft, Mannschaftsbildung and Gesamtuebersicht; each page has a
// class of its own, and the form holds what they share: the rules, the member and start
// grids over one model each, the name search, and the change of pages.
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

    // For the pages: grids over the shared member and start models (the form keeps their
    // selection on the current records), the search as one types, and the whole display.
    QTableView *mitgliederRaster(QWidget *eltern, const char *name);
    // Lays out a page not laid out so far (see MeisterSeite::aufbauen()).
    void seiteAufbauen(MeisterSeite *seite);
    QTableView *startsRaster(QWidget *eltern, const char *name, bool editierbar);
    void suchtextGeaendert(const QString &text);
    void anzeigen();

    QTabWidget *pc_Meisterschaft = nullptr;
    StartuebersichtSeite *ts_Uebersicht = nullptr;
    StartsSeite *ts_Starts = nullptr;
    MannschaftenSeite *ts_Mannschaften = nullptr;
    GesamtSeite *ts_Alles = nullptr;
    GesamtSeite *ts_AllesD = nullptr;
    ErgebnisseSeite *ts_Ergebnis = nullptr;
    QTimer *Timer1 = nullptr;

    // Widgets of the pages under the names the form has always offered.
    QLabel *lb_Klasse = nullptr;
    QLabel *lb_Alter = nullptr;
    QLineEdit *ed_SSuche = nullptr;
    QLabel *lb_DisziBez = nullptr;
    QWidget *li_StartsWaffen = nullptr;
    QLineEdit *ed_Waffen = nullptr;
    QStackedWidget *pc_Starts = nullptr;
    QWidget *ts_Allgemein = nullptr;
    QWidget *ts_Disziplinen = nullptr;
    QListWidget *clb_Starts = nullptr;
    QPushButton *bt_Ausfuehren = nullptr;
    QComboBox *cx_Wettbewerb = nullptr;
    QComboBox *cx_Klassen = nullptr;
    QListWidget *lx_Mannschaften = nullptr;
    QListWidget *lx_Teilnehmer = nullptr;
    QPushButton *bt_Hin = nullptr;
    QPushButton *bt_Neu = nullptr;
    QPushButton *bt_Pruefen = nullptr;
    QTableView *sg_Alles = nullptr;
    QTableView *sg_AllesD = nullptr;

protected:
    bool aenderungenAbschliessen() override;
    bool aenderungVorhanden(const Dataset &dataset) const override;
    void FormClose() override;

private:
    void aufbauen();
    void modelleAnlegen();
    void zeigerUebernehmen();
    void breitenSetzen(QWidget *bereich);
    void verbinden();
    QList<MeisterSeite *> seiten() const;

    void pc_MeisterschaftChange();
    void fokusMerken();
    void auswahlZeigen();
    void mitgliedGewaehlt(int zeile);
    void startGewaehlt(int zeile);

    std::unique_ptr<Meisterschaft> m_meisterschaft;
    std::unique_ptr<Mannschaftsbildung> m_mannschaften;
    std::unique_ptr<Gesamtuebersicht> m_gesamt;
    DatasetModel *m_mitgliederModell = nullptr;
    DatasetModel *m_startsModell = nullptr;
    QList<QTableView *> m_mitgliederRaster;
    QList<QTableView *> m_startsRaster;
    MeisterSeite *m_vorigeSeite = nullptr;
    // Where the officer typed before a page change: a refused value brings the focus back.
    QPointer<QWidget> m_fokusVorWechsel;
    SucheBeimTippen *m_suche = nullptr;
    bool m_auswahlWirdGesetzt = false;
};
