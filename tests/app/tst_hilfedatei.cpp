// The help file: the build lays it beside the program, and it has a section for every item
// of the menu and the outlook bar under the caption the program shows.

#include "dialoge.h"
#include "shellumgebung.h"

#include <QFile>
#include <QListWidget>
#include <QMenuBar>
#include <QRegularExpression>
#include <QToolBox>
#include <QtTest>

#include <memory>

class TstHilfedatei : public QObject
{
    Q_OBJECT

private slots:
    void imProgrammordner();
    void abschnitteZuMenueUndOutlook();

private:
    static QString lesen(const QString &pfad);
};

// Returns an empty string when the file cannot be opened, so the emptiness check in
// imProgrammordner also catches a missing file. Content is decoded as UTF-8, which the German
// umlauts in the headings need.
QString TstHilfedatei::lesen(const QString &pfad)
{
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(datei.readAll());
}

void TstHilfedatei::imProgrammordner()
{
    // SKARBEL_PROGRAMMORDNER is a build-time string literal joined to the file name by literal
    // concatenation.
    const QString geliefert = lesen(QStringLiteral(SKARBEL_PROGRAMMORDNER "/SKARBEL.html"));
    QVERIFY2(!geliefert.isEmpty(), "SKARBEL.html fehlt im Programmordner");
    // The copy beside the program must equal the one under docs in the source tree, so a stale
    // copy left by the build fails here.
    QCOMPARE(geliefert, lesen(TestUmgebung::quellordner() + QStringLiteral("/docs/SKARBEL.html")));
    QVERIFY(geliefert.contains(QStringLiteral("<html lang=\"de\">")));
}

void TstHilfedatei::abschnitteZuMenueUndOutlook()
{
    const QString hilfe = lesen(TestUmgebung::quellordner() + QStringLiteral("/docs/SKARBEL.html"));
    // The headings and the outlook table's entries, as text.
    QStringList ueberschriften;
    // Capture 1 is the text of an h2 or h3 heading, capture 2 the text of an in-page link (href
    // starting with #), which is how the outlook table lists its entries. The lazy .*? stops at
    // the first closing tag, and without DotAll a heading spread over two lines is not matched.
    const QRegularExpression ueberschrift(QStringLiteral("<h[23][^>]*>(.*?)</h[23]>|<a href=\"#[^\"]*\">(.*?)</a>"));
    for (auto it = ueberschrift.globalMatch(hilfe); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Only one alternative matches at a time, so an empty capture 1 means the link branch
        // matched.
        ueberschriften << (m.captured(1).isEmpty() ? m.captured(2) : m.captured(1));
    }
    // A substring test: "Menü „Datei“" is found inside a longer heading, and any markup left
    // inside a heading stays in the compared text.
    auto enthalten = [&](const QString &titel) {
        for (const QString &u : std::as_const(ueberschriften)) {
            if (u.contains(titel))
                return true;
        }
        return false;
    };

    DialogSkript skript;
    ShellUmgebung u;
    THauptForm *h = u.starten();
    QStringList fehlend;
    const auto menues = h->menuBar()->actions();
    for (QAction *menue : menues) {
        // The accelerator ampersand is dropped so "&Datei" is looked for as "Datei"; a menu needs
        // a heading of the form Menü „Titel“ with German quotes.
        const QString titel = menue->text().remove(u'&');
        if (!enthalten(QStringLiteral("Menü „%1“").arg(titel)))
            fehlend << titel;
        const auto eintraege = menue->menu()->actions();
        for (QAction *a : eintraege) {
            const QString text = a->text().remove(u'&');
            // Separators carry no text and need no section.
            if (!a->isSeparator() && !enthalten(text))
                fehlend << titel + QStringLiteral(" › ") + text;
        }
    }
    for (int i = 0; i < h->olb_Auswahl->count(); ++i) {
        auto *liste = qobject_cast<QListWidget *>(h->olb_Auswahl->widget(i));
        for (int k = 0; k < liste->count(); ++k) {
            if (!enthalten(liste->item(k)->text()))
                fehlend << h->olb_Auswahl->itemText(i) + QStringLiteral(" › ") + liste->item(k)->text();
        }
    }
    // All missing sections are collected first, so one failure names every gap.
    QVERIFY2(fehlend.isEmpty(), qPrintable(QStringLiteral("ohne Abschnitt: ") + fehlend.join(QStringLiteral(", "))));
}

QTEST_MAIN(TstHilfedatei)
#include "tst_hilfedatei.moc"
