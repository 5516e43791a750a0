#pragma once

#include "arbeitsformular.h"
#include "berichtsdokument.h"

#include <QString>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QSlider;
class QTabWidget;
class QTemporaryDir;
class Seitenansicht;

// The print form (work form 4): a selection page with one button per output (result entry
// list, team formation list, handover protocol on paper and as an RTF file, the RTF folder),
// and a preview page that shows the report just made, pages through it, zooms it and prints
// it. The reports themselves are made without widgets (ergebnislisten.h, uebergabeprotokoll.h);
// the form writes them to the report file Druckdatei, in a folder of its own that only this
// user may enter, and shows that file. It has no navigator.
class TDruckForm : public Arbeitsformular
{
    Q_OBJECT

public:
    explicit TDruckForm(Hauptfenster &haupt, QWidget *parent = nullptr);
    ~TDruckForm() override;

    // 1: the selection page "Ergebnisse"; any other number keeps the page.
    void ZeigeSeite(int seite) override;

    // Shows the report file named by Druckdatei on the preview page.
    void ZeigeVorschau();
    // Ends the preview if one is shown.
    void VorschauSchliessen();
    void SeitenknoepfeAktualisieren();
    bool vorschauLaeuft() const { return m_dokument != nullptr; }
    const Berichtsdokument *dokument() const { return m_dokument.get(); }
    int seitenzahl() const;
    int aktuelleSeite() const;
    int zoomModus() const { return FZoomMode; }
    // The printer the form prints to, and its paper in cm as the page stands (the reports
    // are laid out on it).
    QPrinter *drucker() const { return m_drucker.get(); }
    QSizeF papier() const;

    // The handlers, public so tests can run them without clicking.
    void bt_EEingabeClick();
    void bt_MErgebnisClick();
    void bt_EinzelClick();
    void bt_EinzelRTFClick();
    void bt_PfadClick();
    void bt_DruckenClick();
    void bt_DruckerSetupClick();
    void bt_SeitenbreiteClick();
    void bt_GanzeSeiteClick();
    void ed_SeiteExit();

    QTabWidget *pc_Druck = nullptr;
    QWidget *ts_Ergebnisse = nullptr;
    QWidget *ts_Drucken = nullptr;
    QPushButton *bt_EEingabe = nullptr;
    QPushButton *bt_MErgebnis = nullptr;
    QPushButton *bt_Einzel = nullptr;
    QPushButton *bt_Pfad = nullptr;
    QLabel *lb_Pfad = nullptr;
    QPushButton *bt_EinzelRTF = nullptr;
    QPushButton *bt_Urkunden = nullptr;
    Seitenansicht *sb_Druckvorschau = nullptr;
    QPushButton *bt_Drucken = nullptr;
    QPushButton *bt_DruckerSetup = nullptr;
    QPushButton *bt_Ende = nullptr;
    QSlider *sb_Zoom = nullptr;
    QPushButton *bt_Seitenbreite = nullptr;
    QPushButton *bt_GanzeSeite = nullptr;
    QPushButton *bt_Zurueck = nullptr;
    QLineEdit *ed_Seite = nullptr;
    QLabel *lb_AnzahlSeiten = nullptr;
    QWidget *li_DruckAnzahlSeiten = nullptr;
    QPushButton *bt_Vor = nullptr;

protected:
    void FormClose() override;
    void showEvent(QShowEvent *event) override;

private:
    void bericht(const std::function<Berichtsdokument()> &erstellen);
    void vorschauZeigen(std::unique_ptr<Berichtsdokument> dokument);
    void sb_ZoomChange(int position);
    void FilePreviewChange();
    double vorschauZoom() const; // percent
    void setVorschauZoom(double prozent);

    std::unique_ptr<QPrinter> m_drucker;
    std::unique_ptr<Berichtsdokument> m_dokument;
    std::function<Berichtsdokument()> m_letzterBericht; // made again when the paper changes
    std::unique_ptr<QTemporaryDir> m_druckordner; // made with the first report
    int FZoomLockPreview = 0;
    int FZoomLockTrackBar = 0;
    int FZoomMode = 0;
    double m_zoom = 100; // the preview's zoom while no report is shown
    double m_letzterZoom = -1;
    int m_kopien = 1;
};
