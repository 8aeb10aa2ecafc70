/*
 * Offers the price lists beside the article selection and builds the work table from both before a
 * print goes ahead. Loading fills the box and preselects an entry; the precondition step then
 * checks how many lists are picked, runs the build and refuses the print on a failure or an empty
 * result. The report gets no filter of its own, because the article selection has already gone
 * into the build.
 */
#include "auspreise.h"

#include "ausartikel.h"
#include "preislistenaufbau.h"

#include "common/plantdb.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/globals.h"
#include "ui/filterlist.h"
#include "ui/waitcursor.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabWidget>

AusPreise::AusPreise(QWidget *parent)
    : Stammauswertung(AusArtikel::parameter("AusPreise", "Auswertung Preise", "datArtikel1", "Aus_grdPreisliste",
                                            "Allgemein_Preislisten_Liste", "Allgemein_Staffelpreislisten_Liste", false),
                      parent)
{
    // The form creates `lstPreisliste`, so it must be set up before the lines below use the list.
    auto *preislisten = new QWidget(this);
    Ui::AusPreiseAuswahl::setupUi(preislisten);
    band->addWidget(preislisten, 1);
    // Lets `eventFilter` see the Enter key pressed in the list.
    lstPreisliste->installEventFilter(this);
    setTabOrder(opt2, lstPreisliste);
}

void AusPreise::listsLoaded()
{
    lstPreisliste->clear();
    QSqlQuery q(PlantDb::plantDatabase());
    if (const DbError e = Db::query(q, QStringLiteral("SELECT l.Lnummer, l.bezeichnung FROM Preislisten l WHERE "
                                                      "l.aktiv <> -1 AND EXISTS (SELECT 1 FROM Preise p WHERE "
                                                      "p.Preisliste = l.Lnummer) ORDER BY l.Nummer"))) {
        reportError(QStringLiteral("anzeige"), e);
        return;
    }
    while (q.next())
        lstPreisliste->addEntry(q.value(1).toString().trimmed(), q.value(0).toLongLong());
    // One list is chosen from the start; the count is tested because an empty box has no item 0 to
    // select.
    if (lstPreisliste->count() > 0)
        lstPreisliste->item(0)->setSelected(true);
}

bool AusPreise::PreislisteAufbauen(int &zeilen)
{
    // The keys go to the build from the bottom of the box upwards.
    QList<qint64> schluessel = lstPreisliste->selectedKeysLastToFirst();
    const SqlFilter f = druckAuswahl();
    // The chosen order counts only while the first tab is in front; from any other tab the build
    // gets an empty one.
    const QString ordnung = tab->currentIndex() == 0 ? auswahlOrdnung() : QString();
    if (const DbError e = PreislistenAufbau::aufbauen(
            PlantDb::plantDatabase(), f, ordnung, schluessel,
            opt1->isChecked() ? PreislistenAufbau::Art::Liste : PreislistenAufbau::Art::Staffel, zeilen)) {
        reportError(QStringLiteral("Preisliste"), e);
        return false;
    }
    return true;
}

// With `opt1` three lists pass and a fourth brings the text "Auswahl"; otherwise one passes and a
// second brings "Auswahl1". Picking none is not stopped here and goes on to the build.
bool AusPreise::vorbedingung()
{
    WaitCursor warten;
    const qsizetype gewaehlt = lstPreisliste->selectedItems().size();
    const QString zuviele = opt1->isChecked() && gewaehlt > 3    ? QStringLiteral("Auswahl")
                            : !opt1->isChecked() && gewaehlt > 1 ? QStringLiteral("Auswahl1")
                                                                 : QString();
    if (!zuviele.isEmpty()) {
        // The wait cursor ends before the message, so that the user does not answer it under a
        // busy pointer.
        warten.restore();
        dialogs().message(text(QStringLiteral("cmdVorschau"), {}, zuviele), g().MeldungTitel2,
                          Dialogs::Icon::Information);
        return false;
    }
    int zeilen = 0;
    // A failure has already been reported by the call, so no second message follows; success with
    // 0 rows is the separate case below.
    if (!PreislisteAufbauen(zeilen))
        return false;
    if (zeilen == 0) {
        warten.restore();
        keineDatensaetze();
        return false;
    }
    return true;
}

bool AusPreise::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && g().EnterAlsTab == 1) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == opt1 || watched == opt2) {
                lstPreisliste->setFocus();
                // Returning true consumes the key, so neither the base nor the widget handles the
                // same Enter again.
                return true;
            }
            if (watched == lstPreisliste) {
                tab->setCurrentIndex(0);
                cboFilter->setFocus();
                return true;
            }
        }
    }
    return Stammauswertung::eventFilter(watched, event);
}
