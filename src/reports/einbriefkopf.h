#pragma once

#include "ui_einbriefkopf.h"

#include "ui/settingspage.h"

class Druckschalter;
class QListWidget;
class QListWidgetItem;

// The letterhead page of the settings navigator: the letterhead and list-header templates found
// in the program's report folder and then in the plant's own one ("*** " in front), opened in
// the designer (the mode the page starts in), previewed or exported as a PDF. Nothing is stored
// here, so its close button always closes the navigator.
class EinBriefkopf : public SettingsPage, public Ui::EinBriefkopf
{
    Q_OBJECT
public:
    explicit EinBriefkopf(QWidget *parent = nullptr);

    Druckschalter *druck = nullptr;

    // The export name of preview and PDF.
    static inline const QString ExportName = QStringLiteral("Stammdaten_Briefkopf");

    // Adds an entry for every file of both folders whose name contains `listenvorlage` (a list
    // template, ".lst") or `etikettenvorlage` (a label template, ".lbl"); the display mode gives a
    // list entry its ending (1 " für Berichte", 2 "_Hochformat", 3 none).
    void VorlagenListeFuellen(const QString &listenvorlage, const QString &etikettenvorlage, int anzeige);
    // Runs the mode of `cmdLL` on the selected entry; no entry, or one that is not a known
    // template, does nothing.
    void cmdLL_Click();
    void lstBriefkopf_DblClick(QListWidgetItem *item);
};

// Registers the letterhead page with the settings navigator.
void briefkopfSeiteRegistrieren();
