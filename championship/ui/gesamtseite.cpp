#include "gesamtseite.h"

#include "aktionswaechter.h"
#include "database.h"
#include "datamodule.h"
#include "dialoge.h"
#include "gesamtmodell.h"
#include "gesamtuebersicht.h"
#include "meisterform.h"
#include "rasterbearbeitung.h"

#include <QHeaderView>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

GesamtSeite::GesamtSeite(TMeisterForm &form, bool nachName)
    : MeisterSeite(form, nachName ? "ts_Alles" : "ts_AllesD"), m_nachName(nachName)
{
}

void GesamtSeite::inhaltAufbauen()
{
    auto *l = new QVBoxLayout(this);
    m_raster = new QTableView(this);
    m_raster->setObjectName(m_nachName ? QStringLiteral("sg_Alles") : QStringLiteral("sg_AllesD"));
    m_modell = new GesamtModell(m_raster);
    m_raster->setModel(m_modell);
    m_raster->setTabKeyNavigation(m_nachName);
    // Typed cells end like those on "Ergebnisse": Enter moves on, a refused text comes back.
    Rasterbearbeitung::einrichten(m_raster);
    m_raster->verticalHeader()->hide();
    m_raster->verticalHeader()->setDefaultSectionSize(18);
    m_raster->setSelectionMode(QAbstractItemView::ExtendedSelection);
    QPalette p = m_raster->palette();
    p.setColor(QPalette::Base, p.color(QPalette::ToolTipBase));
    m_raster->setPalette(p);
    l->addWidget(m_raster);

    connect(m_modell, &EingabeModell::fehler, this, [this](const QString &meldung) {
        m_raster->setFocus();
        Dialoge::fehler(&m_form, meldung);
    });
    m_modell->setPruefung([this](int zeile, int spalte, const QString &text) { zelleUebernehmen(zeile, spalte, text); });
    connect(m_raster->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { zelleGewaehlt(); });
    // What the rows show comes from these tables; a change by anyone but this page's own
    // write (which updates its row in place) has the next visit read the rows changed again,
    // or all of them.
    connect(&m_form.meisterschaft().datenmodul().co_Skarbel().melder(), &Aenderungsmelder::tabelleGeaendert, this,
            [this](const QString &tabelle, const QObject *quelle, const QSet<qint64> &zeilen) {
                if (quelle == this)
                    return;
                const auto ist = [&](const char *name) { return tabelle.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
                // Beyond this many rows one read of all starts is quicker than reading them one by one.
                constexpr qsizetype hoechstensEinzeln = 500;
                if (ist("ERGEBNIS") || ist("MITGLIED")) {
                    (ist("ERGEBNIS") ? m_geaenderteStarts : m_geaenderteMitglieder).unite(zeilen);
                    if (zeilen.isEmpty() || m_geaenderteStarts.size() + m_geaenderteMitglieder.size() > hoechstensEinzeln)
                        m_veraltet = true;
                } else if (ist("KLASSE") || ist("DISZIPLIN")) {
                    m_veraltet = true;
                }
            });
}

void GesamtSeite::betreten()
{
    // The page change may just have posted a start on another page: its report comes first.
    m_form.meisterschaft().datenmodul().co_Skarbel().meldungenZustellen();
    if (aktualisieren())
        return;
    // Nothing changed since the rows were read: they are shown afresh, as read.
    m_form.gesamtuebersicht().verwerfen();
    zeigen([this] { m_modell->neuZeigen(); });
}

void GesamtSeite::abschliessen()
{
    m_form.gesamtuebersicht().schreiben();
}

// Moves the grid's current cell without it counting as the officer leaving a cell.
void GesamtSeite::zelleSetzen(int zeile, int spalte)
{
    m_wirdGefuellt = true;
    struct Frei
    {
        bool &b;
        ~Frei() { b = false; }
    } frei{m_wirdGefuellt};
    m_raster->setCurrentIndex(m_modell->index(zeile, spalte));
}

bool GesamtSeite::aktualisieren()
{
    if (m_veraltet || m_veranstaltung != m_form.gesamtuebersicht().veranstaltung()) {
        fuellen();
        return true;
    }
    if (!m_geaenderteStarts.isEmpty() || !m_geaenderteMitglieder.isEmpty()) {
        nachlesen();
        return true;
    }
    return false;
}

void GesamtSeite::fuellen()
{
    QList<GesamtZeile> zeilen = m_form.gesamtuebersicht().fuellen(m_nachName);
    m_veraltet = false;
    m_geaenderteStarts.clear();
    m_geaenderteMitglieder.clear();
    m_veranstaltung = m_form.gesamtuebersicht().veranstaltung();
    zeigen([&] { m_modell->setZeilen(std::move(zeilen), m_raster->palette().color(QPalette::Button)); });
}

void GesamtSeite::nachlesen()
{
    const QSet<qint64> starts = std::exchange(m_geaenderteStarts, {});
    const QSet<qint64> mitglieder = std::exchange(m_geaenderteMitglieder, {});
    zeigen([&] {
        m_modell->zeilenAendern([&](QList<GesamtZeile> &zeilen) {
            m_form.gesamtuebersicht().nachlesen(m_nachName, starts, mitglieder, zeilen);
        });
    });
}

void GesamtSeite::zeigen(const std::function<void()> &zeilenSetzen)
{
    m_wirdGefuellt = true;
    struct Frei
    {
        bool &b;
        ~Frei() { b = false; }
    } frei{m_wirdGefuellt};
    zeilenSetzen();
    // A column is never narrower than its bold heading ("Ergebnis", "Waff.Gr.").
    const int breiten[] = {40, 150, 200, 150, 55, 40, 50};
    QFont fett = m_raster->horizontalHeader()->font();
    fett.setBold(true);
    const QFontMetrics kopf(fett);
    for (int i = 0; i < GesamtModell::Spalten; ++i)
        m_raster->setColumnWidth(
            i, qMax(breiten[i], kopf.horizontalAdvance(m_modell->headerData(i, Qt::Horizontal).toString()) + 12));
}

// After this page wrote a start, the start is read again as any other change (the page's
// own writes are not reported to it), together with changes by anyone else meanwhile; the
// grid is then shown afresh.
void GesamtSeite::eigenenSchreibvorgangZeigen(qint64 startZeile)
{
    m_geaenderteStarts.insert(startZeile);
    aktualisieren();
}

// The rules see the row as it would be with the typed text; a refusal reaches the model,
// which brings the shown text back.
void GesamtSeite::zelleUebernehmen(int zeile, int spalte, const QString &text)
{
    const QVariant schluessel = m_modell->index(zeile, spalte).data(Qt::UserRole);
    auto zelle = [&](int c) { return c == spalte ? text : m_modell->text(zeile, c); };
    m_bearbeiteteZelle = {zeile, spalte};
    m_form.gesamtuebersicht().bearbeiten(spalte, schluessel.value<TFehlerInfo>(), zelle(4), zelle(5), zelle(6));
}

void GesamtSeite::zelleGewaehlt()
{
    if (m_wirdGefuellt || !m_form.gesamtuebersicht().wartet())
        return;
    const int zeile = m_raster->currentIndex().row();
    const int spalte = m_raster->currentIndex().column();
    const qint64 geschrieben = m_modell->zeile(m_bearbeiteteZelle.x()).startZeile;
    if (Geschuetzt(&m_form, [this] {
            const Database::Schreibquelle quelle(m_form.meisterschaft().datenmodul().co_Skarbel(), this);
            m_form.gesamtuebersicht().schreiben();
        })) {
        // The refill happens once the grid has finished moving its current cell.
        QTimer::singleShot(0, this, [this, zeile, spalte, geschrieben] {
            Geschuetzt(&m_form, [&] { eigenenSchreibvorgangZeigen(geschrieben); });
            zelleSetzen(zeile, spalte);
        });
    } else {
        // A refused value keeps the officer on the cell that holds it, ready for the
        // correction, instead of on a cell whose every selection repeats the message.
        const QPoint zelle = m_bearbeiteteZelle;
        QTimer::singleShot(0, this, [this, zelle] { zelleSetzen(zelle.x(), zelle.y()); });
    }
}
