#pragma once

#include "arbeitsformular.h"

#include <QList>
#include <QPair>
#include <QString>
#include <memory>

class DatasetModel;
class Mitgliederverwaltung;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class QTableView;
class QTimer;
class SucheBeimTippen;

// The member form (work form 1): the club's members in a grid with a search field, the
// current member's fields below, and the choice of a higher class. The rules live in
// Mitgliederverwaltung; the form shows its state and passes every input to it.
class TMitgliedForm : public Arbeitsformular
{
    Q_OBJECT

public:
    // Needs the program's data module (DataModule1).
    explicit TMitgliedForm(Hauptfenster &haupt, QWidget *parent = nullptr);
    ~TMitgliedForm() override;

    // 1: the page "Mitgliederverwaltung"; any other number keeps the page.
    void ZeigeSeite(int seite) override;
    void DatenNeuLesen() override;

    Mitgliederverwaltung &verwaltung() const { return *m_verwaltung; }
    DatasetModel *mitgliederModell() const { return m_modell; }

    // The search timer's tick (public so tests can tick it without waiting).
    void Timer1Timer();

    QTabWidget *pc_Mitglieder = nullptr;
    QWidget *ts_Mitglied = nullptr;
    QTableView *gr_Mitglieder = nullptr;
    QLabel *l_F2 = nullptr;
    QLabel *l_F3 = nullptr;
    QLabel *l_F4 = nullptr;
    QLineEdit *ed_MSuche = nullptr;
    QLineEdit *ed_Name = nullptr;
    QLineEdit *ed_Vorname = nullptr;
    QLineEdit *cx_GebDatum = nullptr;
    QLineEdit *ed_Titel = nullptr;
    QLineEdit *ed_GebName = nullptr;
    QLineEdit *ed_MitglNr = nullptr;
    QWidget *li_MitgliederName = nullptr;
    QWidget *li_MitgliederVorname = nullptr;
    QWidget *li_MitgliederGebDatum = nullptr;
    QWidget *li_MitgliederTitel = nullptr;
    QWidget *li_MitgliederGebName = nullptr;
    QWidget *li_MitgliederMitglNr = nullptr;
    QCheckBox *cb_Geschlecht = nullptr;
    QWidget *li_MitgliederKlSprung = nullptr;
    QCheckBox *cb_KlSprung = nullptr;
    QWidget *li_MitgliederBehindert = nullptr;
    QGroupBox *gb_Behindert = nullptr;
    QButtonGroup *gb_BehindertAuswahl = nullptr;
    QStackedWidget *pc_HlKlassen = nullptr;
    QWidget *ts_Leer = nullptr;
    QWidget *ts_HlKlasse = nullptr;
    QLabel *lb_HlKlasse = nullptr;
    QListWidget *lx_HKlassen = nullptr;
    QPushButton *bt_Auswahl = nullptr;
    QTimer *Timer1 = nullptr;

protected:
    bool aenderungVorhanden(const Dataset &dataset) const override;
    void FormClose() override;
    bool eventFilter(QObject *objekt, QEvent *ereignis) override;

private:
    void aufbauen();
    void gridAufbauen();
    void breitenSetzen();
    void verbinden();
    QWidget *feldZeile(QWidget *eltern, const QString &name, const QString &titel, QWidget *editor);

    void ed_MSucheChange(const QString &text);
    void pc_MitgliederChange();
    void MitgliedAktivieren();
    void bt_AuswahlClick();
    void anzeigeUebernehmen();
    void gebundeneFelderZeigen();
    void klassenwahlZeigen();
    void fokusSetzen(int feld);
    void zeileGewaehlt(int zeile);
    void auswahlZeigen();

    std::unique_ptr<Mitgliederverwaltung> m_verwaltung;
    DatasetModel *m_modell = nullptr;
    QList<QPair<QLineEdit *, QString>> m_gebunden;
    QList<QLabel *> m_beschriftungen;
    SucheBeimTippen *m_suche = nullptr;
    bool m_auswahlWirdGesetzt = false;
};
