/*
 * Qt Test cases for closing a work form while its dataset still has edits open, and for the guard
 * that turns thrown errors into messages. Before every case, init builds a fresh test environment
 * and a database holding one event row (Ident 1, "Kreis"), then opens a dataset on TALBRIX;
 * cleanup tears these down again. Each case binds a Testformular to that dataset and scripts the
 * dialog answers with DialogSkript. It then checks the stored value, the row count, how many
 * dialogs appeared, and whether the form reported its closing to Hauptattrappe and was deleted.
 */
#include "aktionswaechter.h"
#include "arbeitsformular.h"
#include "database.h"
#include "dataset.h"
#include "dialoge.h"
#include "fehler.h"
#include "globalnavigator.h"
#include "hauptfenster.h"
#include "testumgebung.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using A = Dialoge::Antwort;
// Registering Dialoge::Antwort lets QTest::addColumn<A> and QFETCH carry the scripted answer
// through the data table of schliessenMitOffenerBearbeitung.
Q_DECLARE_METATYPE(Dialoge::Antwort)

namespace {

// Records what the forms tell the main window.
struct Hauptattrappe : Hauptfenster
{
    // Every form that reports itself closed is appended here, so the tests count the entries to
    // learn whether a close went through (1) or was refused (0).
    QList<Arbeitsformular *> geschlossen;
    void FormularGeschlossen(Arbeitsformular *f) override { geschlossen << f; }
};

// A work form over the events table with one field bound to "Veranstaltung".
class Testformular : public Arbeitsformular
{
public:
    // The field writes to the dataset on editingFinished only when its text differs from the
    // stored "Veranstaltung". Leaving it untouched therefore opens no edit. The navigator is
    // created with the form as parent and handed to setNavigator; the dataset is passed to
    // beobachten last.
    Testformular(Hauptfenster &haupt, Dataset &ds) : Arbeitsformular(haupt, Mitglieder), ds(ds)
    {
        auto *layout = new QVBoxLayout(this);
        feld = new QLineEdit(this);
        layout->addWidget(feld);
        layout->addWidget(new QPushButton(QStringLiteral("OK"), this));
        // For example, leaving the field with "Kreis" while the record holds "Kreis" does nothing,
        // whereas "Bezirk" calls bearbeiten first and then setWert, in that order.
        connect(feld, &QLineEdit::editingFinished, this, [this] {
            if (feld->text() != this->ds.text(QStringLiteral("Veranstaltung"))) {
                this->ds.bearbeiten();
                this->ds.setWert(QStringLiteral("Veranstaltung"), feld->text());
            }
        });
        auto *nav = new TcxGlobalNavigator(this);
        setNavigator(nav);
        beobachten(&ds);
    }
    void ZeigeSeite(int) override {}
    // FormClose is counted so the tests can require one call on a completed close and none when
    // the close is refused.
    void FormClose() override { ++formClose; }

    // A reference into the fixture's m_ds: the dataset must outlive every form built on it, which
    // is why cleanup deletes pending forms before resetting m_ds.
    Dataset &ds;
    QLineEdit *feld;
    int formClose = 0;
};

} // namespace

class TstArbeitsformular : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void schliessenMitOffenerBearbeitung_data();
    void schliessenMitOffenerBearbeitung();
    void getipptesWirdNichtVerworfen();
    void ohneRueckfrageSchliessen_data();
    void ohneRueckfrageSchliessen();
    void navigatorStirbtMitDemFormular();
    void waechter_data();
    void waechter();

private:
    QString gespeichert(int ident);

    // cleanup resets these three in reverse order: the dataset before the database it was built
    // on, and the database before the environment that opened it.
    std::unique_ptr<TestUmgebung> m_umgebung;
    std::unique_ptr<Database> m_db;
    std::unique_ptr<Dataset> m_ds;
};

void TstArbeitsformular::init()
{
    // QtTest calls init before every test function, so each case starts from a new database
    // holding exactly the one row inserted below.
    m_umgebung = std::make_unique<TestUmgebung>();
    m_db = std::make_unique<Database>(QStringLiteral("tst_arbeitsformular"));
    m_umgebung->oeffnen(*m_db);
    m_db->ausfuehren(QStringLiteral("INSERT INTO TALBRIX (Ident, Veranstaltung) VALUES (1, 'Kreis')"));
    // The row is inserted before the dataset is opened, so the dataset starts with one record to
    // browse.
    m_ds = std::make_unique<Dataset>(*m_db);
    m_ds->setTabelle(QStringLiteral("TALBRIX"), {QStringLiteral("Ident")});
    m_ds->oeffnen();
}

void TstArbeitsformular::cleanup()
{
    // Forms closed by a test are only scheduled for deletion, so they are deleted here while the
    // dataset they reference still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_ds.reset();
    m_db.reset();
    m_umgebung.reset();
}

QString TstArbeitsformular::gespeichert(int ident)
{
    // The value is read from the database rather than from the dataset's buffer, so it only shows
    // what was actually posted.
    return m_db->wert(QStringLiteral("SELECT Veranstaltung FROM TALBRIX WHERE Ident = ?"), {ident}).toString();
}

void TstArbeitsformular::schliessenMitOffenerBearbeitung_data()
{
    // vorher picks the dataset state before the close, fragen the number of dialogs shown, zu the
    // result of schliessen, danach the stored name of row 1, and zeilen the expected row count.
    QTest::addColumn<QString>("vorher");   // "", "bearbeiten", "geaendert", "neu"
    QTest::addColumn<A>("antwort");
    QTest::addColumn<bool>("pruefungScheitert");
    QTest::addColumn<int>("fragen");
    QTest::addColumn<bool>("zu");
    QTest::addColumn<QString>("danach");    // stored name of event 1
    QTest::addColumn<int>("zeilen");
    QTest::newRow("nichts offen") << "" << A::Abbrechen << false << 0 << true << "Kreis" << 1;
    // An edit opened without any change counts as nothing to save: no question is asked and the
    // form closes.
    QTest::newRow("bearbeitet, nichts getippt") << "bearbeiten" << A::Abbrechen << false << 0 << true << "Kreis" << 1;
    QTest::newRow("geändert, Speichern") << "geaendert" << A::Speichern << false << 1 << true << "Bezirk" << 1;
    QTest::newRow("geändert, Verwerfen") << "geaendert" << A::Verwerfen << false << 1 << true << "Kreis" << 1;
    QTest::newRow("geändert, Abbrechen") << "geaendert" << A::Abbrechen << false << 1 << false << "Kreis" << 1;
    // Speichern is answered but vorSpeichern throws. That makes two dialogs, the save question and
    // the error text. The form stays open with the edit still in progress and "Kreis" stored.
    QTest::newRow("geändert, Prüfung scheitert") << "geaendert" << A::Speichern << true << 2 << false << "Kreis" << 1;
    // The inserted record with Ident 2 is posted as a second row, while row 1 keeps "Kreis", so
    // the count goes from 1 to 2.
    QTest::newRow("neu, Speichern") << "neu" << A::Speichern << false << 1 << true << "Kreis" << 2;
}

void TstArbeitsformular::schliessenMitOffenerBearbeitung()
{
    QFETCH(QString, vorher);
    QFETCH(A, antwort);
    QFETCH(bool, pruefungScheitert);
    QFETCH(int, fragen);
    QFETCH(bool, zu);
    QFETCH(QString, danach);
    QFETCH(int, zeilen);
    Hauptattrappe haupt;
    // A QPointer becomes null once the form is really deleted, which is how the test tells a
    // completed close from a refused one.
    QPointer<Testformular> f = new Testformular(haupt, *m_ds);
    if (pruefungScheitert)
        m_ds->vorSpeichern = [](Dataset &) { throw EingabeFehler(QStringLiteral("Bitte einen Namen angeben.")); };
    if (vorher == u"bearbeiten") {
        m_ds->bearbeiten();
    } else if (vorher == u"geaendert") {
        m_ds->bearbeiten();
        m_ds->setWert(QStringLiteral("Veranstaltung"), QStringLiteral("Bezirk"));
    } else if (vorher == u"neu") {
        m_ds->einfuegen();
        m_ds->setWert(QStringLiteral("Ident"), 2);
    }
    // The script holds the answer for the first dialog and records every dialog shown. It must
    // exist before schliessen so that no real box appears.
    DialogSkript skript({antwort});
    QCOMPARE(f->schliessen(), zu);
    QCOMPARE(skript.protokoll().size(), fragen);
    if (fragen > 0)
        QCOMPARE(skript.protokoll().first().art, Dialoge::Art::SpeichernVerwerfen);
    if (pruefungScheitert)
        QCOMPARE(skript.texte().last(), QStringLiteral("Bitte einen Namen angeben."));
    QCOMPARE(gespeichert(1), danach);
    QCOMPARE(m_db->wert(QStringLiteral("SELECT COUNT(*) FROM TALBRIX")).toInt(), zeilen);
    // The edit survives exactly when the close is refused, so "Abbrechen" and a failed check keep
    // what the user entered.
    QCOMPARE(m_ds->wirdBearbeitet(), !zu);
    QCOMPARE(haupt.geschlossen.size(), zu ? 1 : 0);
    QCOMPARE(f->formClose, zu ? 1 : 0);
    // Deferred deletions are flushed so that f reflects whether the close scheduled the form's
    // deletion.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(f.isNull(), zu);
    // Deletes a form that stayed open; for a closed one f is null, and deleting a null pointer
    // does nothing.
    delete f.data();
}

void TstArbeitsformular::getipptesWirdNichtVerworfen()
{
    Hauptattrappe haupt;
    auto *f = new Testformular(haupt, *m_ds);
    f->show();
    // The window must be active so that setFocus and the simulated typing actually go to the
    // field.
    QVERIFY(QTest::qWaitForWindowActive(f));
    f->feld->setFocus();
    QTest::keyClicks(f->feld, QStringLiteral("Bezirk"));
    // The field has not been left: only closing commits what was typed, and then asks.
    DialogSkript skript({A::Speichern});
    // Answering Speichern to the single question posts the text that was still in the field, so
    // row 1 then holds "Bezirk".
    QVERIFY(f->schliessen());
    QCOMPARE(skript.protokoll().size(), 1);
    QCOMPARE(gespeichert(1), QStringLiteral("Bezirk"));
}

void TstArbeitsformular::ohneRueckfrageSchliessen_data()
{
    QTest::addColumn<QString>("vorher");
    QTest::newRow("geändert") << "geaendert";
    QTest::newRow("neu") << "neu";
    QTest::newRow("im Feld getippt") << "getippt";
    // A check that would refuse the record keeps nothing open.
    QTest::newRow("Prüfung scheitert") << "pruefung";
}

// The system ends the program: nobody is asked, nothing being edited is posted, the form closes.
void TstArbeitsformular::ohneRueckfrageSchliessen()
{
    QFETCH(QString, vorher);
    Hauptattrappe haupt;
    QPointer<Testformular> f = new Testformular(haupt, *m_ds);
    f->show();
    QVERIFY(QTest::qWaitForWindowActive(f));
    // The refusing check is in place while the edit is set up; for every row except "pruefung" it
    // is removed again before closing.
    m_ds->vorSpeichern = [](Dataset &) { throw EingabeFehler(QStringLiteral("Bitte einen Namen angeben.")); };
    if (vorher == u"geaendert" || vorher == u"pruefung") {
        m_ds->bearbeiten();
        m_ds->setWert(QStringLiteral("Veranstaltung"), QStringLiteral("Bezirk"));
    } else if (vorher == u"neu") {
        m_ds->einfuegen();
        m_ds->setWert(QStringLiteral("Ident"), 2);
    } else {
        f->feld->setFocus();
        QTest::keyClicks(f->feld, QStringLiteral("Bezirk"));
    }
    if (vorher != u"pruefung")
        m_ds->vorSpeichern = nullptr;
    // No answers are scripted, so a question here would show up in protokoll, and the test
    // requires that list to stay empty.
    DialogSkript skript;
    f->ohneRueckfrageSchliessen();
    QCOMPARE(skript.protokoll().size(), 0);
    // Row 1 still reads "Kreis" and the count stays 1, so neither the changed value, the typed
    // text nor the new record was posted.
    QCOMPARE(gespeichert(1), QStringLiteral("Kreis"));
    QCOMPARE(m_db->wert(QStringLiteral("SELECT COUNT(*) FROM TALBRIX")).toInt(), 1);
    // The open edit or insert is dropped instead of being left pending.
    QVERIFY(!m_ds->wirdBearbeitet());
    QCOMPARE(haupt.geschlossen.size(), 1);
    QCOMPARE(f->formClose, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(f.isNull());
}

void TstArbeitsformular::navigatorStirbtMitDemFormular()
{
    Hauptattrappe haupt;
    QWidget panel;
    auto *f = new Testformular(haupt, *m_ds);
    // The QPointer shows whether the navigator is deleted along with the form even after it gets
    // another parent.
    QPointer<TcxGlobalNavigator> nav = f->navigator();
    // Shown elsewhere, as the main window does.
    nav->setParent(&panel);
    QVERIFY(f->schliessen());
    // Closing the form disables the navigator at once; its deletion follows with the deferred
    // events below.
    QVERIFY(!nav->isEnabled());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(nav.isNull());
}

void TstArbeitsformular::waechter_data()
{
    // art selects which exception the lambda throws, with 0 throwing nothing; meldungen lists the
    // texts expected in the error dialogs.
    QTest::addColumn<int>("art");
    QTest::addColumn<QStringList>("meldungen");
    QTest::addColumn<bool>("ergebnis");
    QTest::newRow("ohne Fehler") << 0 << QStringList{} << true;
    QTest::newRow("Fehler") << 1 << QStringList{"Falsch."} << false;
    QTest::newRow("Eingabefehler") << 2 << QStringList{"Eingabe falsch."} << false;
    // Only the first constructor argument appears in the message; the second argument does not.
    QTest::newRow("Datenbankfehler") << 3 << QStringList{"UNIQUE constraint failed"} << false;
    // Abbruch ends the action without any message but still yields false.
    QTest::newRow("Abbruch") << 4 << QStringList{} << false;
    // An exception type that is not one of this program's error classes is shown by its what()
    // text.
    QTest::newRow("anderer") << 5 << QStringList{"kaputt"} << false;
}

void TstArbeitsformular::waechter()
{
    QFETCH(int, art);
    QFETCH(QStringList, meldungen);
    QFETCH(bool, ergebnis);
    DialogSkript skript;
    // Geschuetzt runs the lambda with no parent widget and returns true only if nothing was
    // thrown.
    const bool ok = Geschuetzt(nullptr, [art] {
        switch (art) {
        case 1: throw Fehler(QStringLiteral("Falsch."));
        case 2: throw EingabeFehler(QStringLiteral("Eingabe falsch."));
        case 3: throw DatenbankFehler(QStringLiteral("UNIQUE constraint failed"), QStringLiteral("1555"));
        case 4: throw Abbruch();
        case 5: throw std::runtime_error("kaputt");
        }
    });
    QCOMPARE(ok, ergebnis);
    QCOMPARE(skript.texte(), meldungen);
    // Every dialog Geschuetzt opens for an error is of Art::Fehler.
    for (const auto &e : skript.protokoll())
        QCOMPARE(e.art, Dialoge::Art::Fehler);
}

QTEST_MAIN(TstArbeitsformular)
#include "tst_arbeitsformular.moc"
