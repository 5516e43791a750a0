#include "gesamtseite.h"

#include "aktionswaechter.h"
#include "gesamtuebersicht.h"
#include "meisterform.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

GesamtSeite::GesamtSeite(TMeisterForm &form, bool nachName)
    : MeisterSeite(form, nachName ? "ts_Alles" : "ts_AllesD"), m_nachName(nachName)
{
    auto *l = new QVBoxLayout(this);
    m_raster = new QTableWidget(this);
    m_raster->setObjectName(nachName ? QStringLiteral("sg_Alles") : QStringLiteral("sg_AllesD"));
    m_raster->setTabKeyNavigation(nachName);
    m_raster->verticalHeader()->hide();
    m_raster->verticalHeader()->setDefaultSectionSize(18);
    m_raster->setSelectionMode(QAbstractItemView::ExtendedSelection);
    QPalette p = m_raster->palette();
    p.setColor(QPalette::Base, p.color(QPalette::ToolTipBase));
    m_raster->setPalette(p);
    l->addWidget(m_raster);

    connect(m_raster, &QTableWidget::cellChanged, this, [this](int zeile, int spalte) { zelleGeaendert(zeile, spalte); });
    connect(m_raster, &QTableWidget::currentCellChanged, this, [this] { zelleGewaehlt(); });
}

void GesamtSeite::betreten()
{
    fuellen();
}

bool GesamtSeite::abschliessen()
{
    Gesamtuebersicht &gesamt = m_form.gesamtuebersicht();
    if (!gesamt.wartet())
        return true;
    return Geschuetzt(&m_form, [&gesamt] { gesamt.schreiben(); });
}

void GesamtSeite::fuellen()
{
    QTableWidget *sg = m_raster;
    const QList<GesamtZeile> zeilen = m_form.gesamtuebersicht().fuellen(m_nachName);
    m_wirdGefuellt = true;
    struct Frei
    {
        bool &b;
        ~Frei() { b = false; }
    } frei{m_wirdGefuellt};
    const QSignalBlocker sperre(sg);
    sg->clear();
    sg->setColumnCount(7);
    sg->setRowCount(int(zeilen.size()));
    const QStringList titel{QString(), QStringLiteral("Name"), QStringLiteral("Klasse"), QStringLiteral("Wettbewerb"),
                            QStringLiteral("Ergebnis"), QStringLiteral("Abm."), QStringLiteral("Waff.Gr.")};
    sg->setHorizontalHeaderLabels(titel);
    // A column is never narrower than its bold heading ("Ergebnis", "Waff.Gr.").
    const int breiten[] = {40, 150, 200, 150, 55, 40, 50};
    QFont fett = sg->horizontalHeader()->font();
    fett.setBold(true);
    const QFontMetrics kopf(fett);
    for (int i = 0; i < 7; ++i)
        sg->setColumnWidth(i, qMax(breiten[i], kopf.horizontalAdvance(titel.at(i)) + 12));
    for (int r = 0; r < zeilen.size(); ++r) {
        const GesamtZeile &z = zeilen.at(r);
        const QString texte[] = {QString(), z.name, z.klasse, z.wettbewerb, z.ergebnis, z.abmeldung, z.waffenGrp};
        for (int c = 0; c < 7; ++c) {
            auto *item = new QTableWidgetItem(texte[c]);
            if (c < 4)
                item->setFlags(Qt::ItemIsEnabled);
            if (c == 0)
                item->setBackground(sg->palette().color(QPalette::Button)); // the fixed column
            if (c >= 4 && z.schluessel)
                item->setData(Qt::UserRole, QVariant::fromValue(*z.schluessel));
            if (c == 4)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            sg->setItem(r, c, item);
        }
    }
}

void GesamtSeite::zelleGeaendert(int zeile, int spalte)
{
    if (m_wirdGefuellt)
        return;
    QTableWidget *raster = m_raster;
    QTableWidgetItem *item = raster->item(zeile, spalte);
    const QVariant schluessel = item ? item->data(Qt::UserRole) : QVariant();
    if (spalte < 4 || !schluessel.isValid()) {
        // A row without a start accepts no text.
        const QSignalBlocker sperre(raster);
        if (item)
            item->setText(QString());
        return;
    }
    auto text = [raster, zeile](int c) { return raster->item(zeile, c) ? raster->item(zeile, c)->text() : QString(); };
    m_bearbeiteteZelle = {zeile, spalte};
    if (!Geschuetzt(&m_form, [&] {
            m_form.gesamtuebersicht().bearbeiten(spalte, schluessel.value<TFehlerInfo>(), text(4), text(5), text(6));
        }))
        raster->setFocus();
}

void GesamtSeite::zelleGewaehlt()
{
    if (m_wirdGefuellt || !m_form.gesamtuebersicht().wartet())
        return;
    QTableWidget *raster = m_raster;
    const int zeile = raster->currentRow();
    const int spalte = raster->currentColumn();
    if (Geschuetzt(&m_form, [this] { m_form.gesamtuebersicht().schreiben(); })) {
        // The refill happens once the grid has finished moving its current cell.
        QTimer::singleShot(0, this, [this, raster, zeile, spalte] {
            Geschuetzt(&m_form, [&] { fuellen(); });
            const QSignalBlocker sperre(raster);
            raster->setCurrentCell(zeile, spalte);
        });
    } else {
        // A refused value keeps the officer on the cell that holds it, ready for the
        // correction, instead of on a cell whose every selection repeats the message.
        const QPoint zelle = m_bearbeiteteZelle;
        QTimer::singleShot(0, this, [raster, zelle] {
            const QSignalBlocker sperre(raster);
            raster->setCurrentCell(zelle.x(), zelle.y());
        });
    }
}
