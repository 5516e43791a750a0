/*
 * Tests the settings dialog inside a started main window. init gives each test a fresh
 * ShellUmgebung with club 4711 SV Hütte, sport year 2024 and event Kreis, plus a DialogSkript that
 * records every message box and answers it from a scripted list. steuerung opens the dialog on its
 * Steuerung page and returns the front form; gespeichertesSportjahr reads the stored year back
 * from the Verband settings scope. The sport year tests change the spin box and compare the
 * questions asked, the stored year, how often the Ueberarbeitung hook ran, and the window caption.
 * The rest check that the outlook choice, the association name and the drive selection reach the
 * INI file, and that the info box shows the version.
 */
#include "shellumgebung.h"

#include "aboutbox.h"
#include "dialoge.h"
#include "kemtsettings.h"
#include "optionenform.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

#include <memory>

using A = Dialoge::Antwort;
// Lets QList<Dialoge::Antwort> serve as a QTest data column in sportjahr_data.
Q_DECLARE_METATYPE(QList<Dialoge::Antwort>)

namespace {

// Compared verbatim with the questions the dialog asks, including the \n\r pairs, so the wording
// must match the dialog exactly.
const QString FrageKleiner = QStringLiteral("Das eingestellte Sportjahr ist kleiner dem\n\rvorhergehenden. Ist dies korrekt?");
const QString FrageUeberarbeiten = QStringLiteral("Wenn Sie das Sportjahr verändern,\n\rdann werden die Startdaten "
                                                  "überarbeitet.\n\rMöchten Sie die Überarbeitung durchführen?");

} // namespace

class TstOptionenForm : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void steuerungLadenFragtNicht();
    void sportjahr_data();
    void sportjahr();
    void sportjahrNurFertigeEingabe();
    void keinGespeichertesSportjahr();
    void titelNachSportjahr_data();
    void titelNachSportjahr();
    void ueberarbeitungLiestDieStartsVonJetzt();
    void outlookWahl();
    void verbandsbezeichnung();
    void laufwerksauswahl();
    void infoZeigtVersion();

private:
    TOptionenForm *steuerung();
    int gespeichertesSportjahr() const;

    std::unique_ptr<ShellUmgebung> m_u;
    std::unique_ptr<DialogSkript> m_skript;
    // Comes from m_u->starten() and is not deleted here; it is only valid while m_u lives.
    THauptForm *m_h = nullptr;
};

void TstOptionenForm::init()
{
    // The dialog script is created before the environment so that any message shown during start
    // is recorded. A start error fails init and with it the test.
    m_skript = std::make_unique<DialogSkript>();
    m_u = std::make_unique<ShellUmgebung>();
    m_u->verein(QStringLiteral("4711"), QStringLiteral("SV"), QStringLiteral("Hütte"));
    m_u->sportjahr(2024);
    m_u->ini().schreiben(QStringLiteral("Global"), QStringLiteral("Veranstaltung"), QStringLiteral("Kreis"));
    m_h = m_u->starten();
    QVERIFY(!m_u->fehlerBeimStart);
}

// Tears down in reverse order of init: the environment and its window go before the script that
// answers their dialogs.
void TstOptionenForm::cleanup()
{
    m_u.reset();
    m_skript.reset();
}

TOptionenForm *TstOptionenForm::steuerung()
{
    // Page 2 is the tab labelled "Steuerung" (ts_Einstellungen), page 1 is "Benutzer". The cast
    // yields null if the front form is not the settings dialog.
    m_h->ZeigeOptionenForm(2);
    return qobject_cast<TOptionenForm *>(m_h->formularVorne());
}

int TstOptionenForm::gespeichertesSportjahr() const
{
    // The scope guard selects the "Verband" scope only while the setting is read. A missing
    // setting reads as 0, which keinGespeichertesSportjahr relies on.
    SettingScopeGuard bereich(DataModule1->Einstellungen(), true, QStringLiteral("Verband"));
    return DataModule1->Einstellungen().Setting(QStringLiteral("Sportjahr")).AsInteger();
}

// Opening the dialog must only load: no question, no stored year, and no Outlook key written to
// the INI file.
void TstOptionenForm::steuerungLadenFragtNicht()
{
    m_skript->leeren();
    TOptionenForm *o = steuerung();
    QVERIFY(o);
    QCOMPARE(o->pc_Einstellungen->currentWidget(), o->ts_Einstellungen);
    QCOMPARE(o->pc_Einstellungen->tabText(0), QStringLiteral("Benutzer"));
    QCOMPARE(o->pc_Einstellungen->tabText(1), QStringLiteral("Steuerung"));
    QCOMPARE(o->sp_Sportjahr->value(), 2024);
    QVERIFY(o->rb_MitOutlook->isChecked());
    QVERIFY(!o->cb_Laufwerksauswahl->isChecked());
    QCOMPARE(m_skript->protokoll().size(), 0);
    QCOMPARE(gespeichertesSportjahr(), 2024);
    // Loading wrote nothing back.
    QCOMPARE(m_u->ini().lesen(QStringLiteral("Global"), QStringLiteral("Outlook"), QStringLiteral("fehlt")),
             QStringLiteral("fehlt"));
}

void TstOptionenForm::sportjahr_data()
{
    QTest::addColumn<int>("jahr");
    QTest::addColumn<QList<A>>("antworten");
    QTest::addColumn<QStringList>("fragen");
    QTest::addColumn<int>("gespeichert");
    QTest::addColumn<bool>("ueberarbeitet");
    // Worked cases from the stored 2024: going up asks only whether to revise. Going down to 2023
    // first asks whether the smaller year is right; "Nein" stops there and keeps 2024. "Ja" stores
    // 2023 and then asks about revising, and only a second "Ja" runs the revision.
    QTest::newRow("ein Jahr mehr, Ja") << 2025 << QList<A>{A::Ja} << QStringList{FrageUeberarbeiten} << 2025 << true;
    QTest::newRow("ein Jahr mehr, Nein") << 2025 << QList<A>{A::Nein} << QStringList{FrageUeberarbeiten} << 2025
                                         << false;
    QTest::newRow("kleiner, Nein") << 2023 << QList<A>{A::Nein} << QStringList{FrageKleiner} << 2024 << false;
    QTest::newRow("kleiner, Ja, Ja") << 2023 << QList<A>{A::Ja, A::Ja} << QStringList{FrageKleiner, FrageUeberarbeiten}
                                     << 2023 << true;
    QTest::newRow("kleiner, Ja, Nein") << 2023 << QList<A>{A::Ja, A::Nein}
                                       << QStringList{FrageKleiner, FrageUeberarbeiten} << 2023 << false;
}

void TstOptionenForm::sportjahr()
{
    QFETCH(int, jahr);
    QFETCH(QList<A>, antworten);
    QFETCH(QStringList, fragen);
    QFETCH(int, gespeichert);
    QFETCH(bool, ueberarbeitet);
    TOptionenForm *o = steuerung();
    int ueberarbeitungen = 0;
    // The hook is replaced by a counter, so the real revision of the start data does not run here.
    o->Ueberarbeitung = [&] { ++ueberarbeitungen; };
    // Cleared after opening, so only the questions raised by setValue are compared.
    m_skript->leeren();
    m_skript->antworten(antworten);

    o->sp_Sportjahr->setValue(jahr);

    QCOMPARE(m_skript->texte(), fragen);
    for (const auto &e : m_skript->protokoll())
        QCOMPARE(e.art, Dialoge::Art::Frage);
    QCOMPARE(gespeichertesSportjahr(), gespeichert);
    QCOMPARE(ueberarbeitungen, ueberarbeitet ? 1 : 0);
    // The club record and the caption follow the stored year at once; the caption of a new
    // year names the club and the year only.
    QCOMPARE(DataModule1->Vereinsdaten.Sportjahr, QString::number(gespeichert));
    QCOMPARE(m_h->windowTitle(),
             gespeichert == 2024 ? QStringLiteral("Kadrelon an den Kreis für 4711 SV Hütte - 2024   Veranstaltung Kreis")
                                 : QStringLiteral("Kadrelon an den Kreis für 4711 Hütte - %1").arg(gespeichert));
    // A "No" ends silently: the spin box keeps what the user set.
    QCOMPARE(o->sp_Sportjahr->value(), jahr);
}

void TstOptionenForm::sportjahrNurFertigeEingabe()
{
    // Key clicks go to the focused widget, which needs the window to be active first.
    QVERIFY(QTest::qWaitForWindowActive(m_h));
    TOptionenForm *o = steuerung();
    QList<int> gesehen;
    // Records the stored year at the moment the revision runs; {2027} shows that the year is saved
    // before the hook is called.
    o->Ueberarbeitung = [&] { gesehen << gespeichertesSportjahr(); };
    // Below the lowest year only the empty field.
    QCOMPARE(o->sp_Sportjahr->minimum(), TOptionenForm::KeinSportjahr);
    QCOMPARE(TOptionenForm::KeinSportjahr, TOptionenForm::KleinstesSportjahr - 1);
    QVERIFY(!o->sp_Sportjahr->specialValueText().isEmpty());
    QCOMPARE(o->sp_Sportjahr->maximum(), TOptionenForm::GroesstesSportjahr);
    o->sp_Sportjahr->setFocus();
    // Selecting all makes the typed digits replace 2024 instead of being added to it.
    o->sp_Sportjahr->selectAll();
    m_skript->leeren();
    // Typing passes through 2, 20 and 202, none of which may raise a question or be stored.
    QTest::keyClicks(o->sp_Sportjahr, QStringLiteral("2027"));
    // Nothing happens while the year is being typed ...
    QCOMPARE(m_skript->protokoll().size(), 0);
    QCOMPARE(gespeichertesSportjahr(), 2024);
    // ... only when it is finished.
    QTest::keyClick(o->sp_Sportjahr, Qt::Key_Return);
    QCOMPARE(m_skript->texte(), QStringList{FrageUeberarbeiten});
    QCOMPARE(gesehen, QList<int>{2027});
    QCOMPARE(gespeichertesSportjahr(), 2027);
}

void TstOptionenForm::keinGespeichertesSportjahr()
{
    // Removing the row stands for a database that has no sport year yet.
    DataModule1->co_Skarbel().ausfuehren("DELETE FROM EINSTELLUNGEN WHERE NAME = 'Sportjahr'");
    TOptionenForm *o = steuerung();
    int ueberarbeitungen = 0;
    o->Ueberarbeitung = [&] { ++ueberarbeitungen; };
    // An empty field, not the lowest year the field takes.
    QCOMPARE(o->sp_Sportjahr->value(), TOptionenForm::KeinSportjahr);
    QCOMPARE(o->sp_Sportjahr->cleanText(), QString());
    QCOMPARE(gespeichertesSportjahr(), 0);

    // Stepping onto the empty field again stores nothing.
    m_skript->leeren();
    // Trace: from the empty field, the lowest year is asked about only for revision (there is no
    // earlier year to be smaller than) and is stored; going back to the empty field asks nothing,
    // so one question in all and the lowest year remains stored.
    o->sp_Sportjahr->setValue(TOptionenForm::KleinstesSportjahr);
    o->sp_Sportjahr->setValue(TOptionenForm::KeinSportjahr);
    QCOMPARE(m_skript->texte(), QStringList{FrageUeberarbeiten});
    QCOMPARE(gespeichertesSportjahr(), TOptionenForm::KleinstesSportjahr);

    // The first year is stored without the question whether it is smaller.
    DataModule1->co_Skarbel().ausfuehren("DELETE FROM EINSTELLUNGEN WHERE NAME = 'Sportjahr'");
    m_skript->leeren();
    // With no stored year, 2023 is taken as a first year. Two revisions ran in this test, one for
    // each year stored, with no answers scripted.
    o->sp_Sportjahr->setValue(2023);
    QCOMPARE(m_skript->texte(), QStringList{FrageUeberarbeiten});
    QCOMPARE(gespeichertesSportjahr(), 2023);
    QCOMPARE(ueberarbeitungen, 2);
}

void TstOptionenForm::titelNachSportjahr_data()
{
    QTest::addColumn<QString>("sportjahr"); // of the club record; empty: no club
    QTest::addColumn<QString>("abkuerzung");
    QTest::addColumn<QString>("erwartet");
    // The caption uses the year passed in, 2025, not the record's 2024, and leaves out the
    // abbreviation; a record without a sport year counts as no club and gives the bare caption.
    QTest::newRow("Verein") << "2024" << "SV" << "Kadrelon an den Kreis für 4711 Schützen Hütte - 2025";
    QTest::newRow("ohne Abkürzung") << "2024" << "" << "Kadrelon an den Kreis für 4711 Schützen Hütte - 2025";
    QTest::newRow("kein Verein") << "" << "SV" << "Kadrelon an den Kreis";
}

void TstOptionenForm::titelNachSportjahr()
{
    QFETCH(QString, sportjahr);
    QFETCH(QString, abkuerzung);
    QFETCH(QString, erwartet);
    TVerein v;
    v.Sportjahr = sportjahr;
    v.VereinNr = QStringLiteral("4711");
    v.Abkuerzung = abkuerzung;
    v.Name = QStringLiteral("Schützen Hütte");
    // Titel is static, so the caption rule is tested without a dialog.
    QCOMPARE(TOptionenForm::Titel(v, 2025), erwartet);
}

void TstOptionenForm::ueberarbeitungLiestDieStartsVonJetzt()
{
    TOptionenForm *o = steuerung();
    // A start registered after the dialog was opened, for a member who does not exist.
    m_u->sql(QStringLiteral("INSERT INTO ERGEBNIS (Ident, MitglNr, Disziplin, EKlasse) VALUES (1, '00000999', '110', '10')"));
    m_skript->leeren();
    m_skript->antworten({A::Ja});
    o->sp_Sportjahr->setValue(2025);
    const QStringList texte = m_skript->texte();
    QCOMPARE(texte.size(), 2);
    QCOMPARE(texte.at(0), FrageUeberarbeiten);
    // The second message is the report after the revision.
    QVERIFY2(texte.at(1).startsWith(QStringLiteral("Die Startdaten wurden überarbeitet")), qPrintable(texte.at(1)));
    QVERIFY2(texte.at(1).contains(QStringLiteral("00000999")), qPrintable(texte.at(1)));
    // After the revision the status text is empty and the progress bar is back at 0.
    QCOMPARE(m_h->sb_Text->text(), QString());
    QCOMPARE(m_h->pb_Druck->value(), 0);
}

void TstOptionenForm::outlookWahl()
{
    TOptionenForm *o = steuerung();
    // click() rather than setChecked, so the handler runs: it writes N or J to the INI file and
    // hides or shows the outlook panel at once.
    o->rb_OhneOutlook->click();
    QCOMPARE(m_u->ini().lesen(QStringLiteral("Global"), QStringLiteral("Outlook"), QString()), QStringLiteral("N"));
    QVERIFY(!m_h->p_Outlook->isVisible());
    o->rb_MitOutlook->click();
    QCOMPARE(m_u->ini().lesen(QStringLiteral("Global"), QStringLiteral("Outlook"), QString()), QStringLiteral("J"));
    QVERIFY(m_h->p_Outlook->isVisible());
    // Loading the page again shows the stored choice.
    o->rb_OhneOutlook->click();
    // Switching to page 1 and back reloads page 2 from the stored settings.
    o->ZeigeSeite(1);
    o->ZeigeSeite(2);
    QVERIFY(o->rb_OhneOutlook->isChecked());
}

void TstOptionenForm::verbandsbezeichnung()
{
    QVERIFY(QTest::qWaitForWindowActive(m_h));
    m_u->ini().schreiben(QStringLiteral("Global"), QStringLiteral("Verband"), QStringLiteral("Alt"));
    m_h->ZeigeOptionenForm(1);
    auto *o = qobject_cast<TOptionenForm *>(m_h->formularVorne());
    QCOMPARE(o->pc_Einstellungen->currentWidget(), o->ts_Benutzer);
    QCOMPARE(o->ed_Verband->text(), QStringLiteral("Alt"));
    QCOMPARE(o->ed_Verband->toolTip(), QStringLiteral("Bezeichnung des Landesverbandes"));
    o->ed_Verband->setFocus();
    o->ed_Verband->selectAll();
    // The double space checks that the text is stored without being simplified.
    QTest::keyClicks(o->ed_Verband, QStringLiteral("Landesverband  Nord"));
    // Leaving the field stores the text as it stands.
    QTest::keyClick(o->ed_Verband, Qt::Key_Tab);
    QCOMPARE(m_u->ini().lesen(QStringLiteral("Global"), QStringLiteral("Verband"), QString()),
             QStringLiteral("Landesverband  Nord"));
}

void TstOptionenForm::laufwerksauswahl()
{
    TOptionenForm *o = steuerung();
    // Each click toggles the box and writes J or N under Allgemein/LaufwAuswahl at once.
    o->cb_Laufwerksauswahl->click();
    QCOMPARE(m_u->ini().lesen(QStringLiteral("Allgemein"), QStringLiteral("LaufwAuswahl"), QString()),
             QStringLiteral("J"));
    // Reloading page 2 shows the stored J.
    o->ZeigeSeite(2);
    QVERIFY(o->cb_Laufwerksauswahl->isChecked());
    o->cb_Laufwerksauswahl->click();
    QCOMPARE(m_u->ini().lesen(QStringLiteral("Allgemein"), QStringLiteral("LaufwAuswahl"), QString()),
             QStringLiteral("N"));
}

void TstOptionenForm::infoZeigtVersion()
{
    QString version;
    QString titel;
    bool zweitesMalOffen = false;
    // The info box runs modally, so trigger() blocks in its event loop. The zero-delay timer fires
    // inside that loop, records what the box shows and accepts it, which lets trigger() return.
    QTimer::singleShot(0, this, [&] {
        TAboutBox *box = AboutBox();
        QVERIFY(box);
        version = box->l_Version->text();
        titel = box->windowTitle();
        // Asked again while it is open: nothing happens.
        ZeigeInfo(m_h);
        // A second request while the box is open must keep the same box rather than open another.
        zweitesMalOffen = AboutBox() == box;
        box->accept();
    });
    m_h->mi_Info->trigger();
    QCOMPARE(titel, QStringLiteral("Info"));
    QCOMPARE(version, TDataModule1::ProgrammVersion());
    // The version has four dot-separated numbers, such as 1.2.3.4.
    QVERIFY(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$")).match(version).hasMatch());
    QVERIFY(zweitesMalOffen);
    // Once accepted, the box is gone and AboutBox() returns null.
    QVERIFY(!AboutBox());
}

QTEST_MAIN(TstOptionenForm)
#include "tst_optionenform.moc"
