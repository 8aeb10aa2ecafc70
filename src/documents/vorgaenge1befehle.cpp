// The document editor's commands: OK, ">>" and "<<", new and deleted rows, the payment
// box, and what the write right leaves usable.

#include "vorgaenge1.h"

#include "common/datacontrol.h"
#include "common/documentstore.h"
#include "common/steps.h"
#include "common/texte.h"
#include "platform/dialogs.h"
#include "platform/globals.h"
#include "ui/datefield.h"
#include "ui/lookupcombo.h"
#include "ui/numberfield.h"
#include "ui/waitcursor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextEdit>

namespace {

// The tab of the article text, offered only while a row's text is shown.
constexpr int ArtikelTextSeite = 7;

} // namespace

// ---- Commands -------------------------------------------------------------------------------

// The save of OK, ">>" and "<<": the totals as shown, the check, then the article text being
// edited and the rows into the positions.
void vorgaenge1::checkFields()
{
    Berechnen();
    Kontrolle();
}

void vorgaenge1::prepareSave()
{
    artikelTextAblegen();
    felderspeichern();
}

void vorgaenge1::afterBrowse()
{
    ArtikelTextZeile = 0;
    tabStamm->setTabEnabled(ArtikelTextSeite, false);
}

void vorgaenge1::cmdneu_Click()
{
    DoEvents();
    Kontrolle();
    if (g().FehlerGlobal == 1)
        return;
    artikelTextAblegen();
    rtfArtikelText->clear();
    felderspeichern();
    if (!m_positionen.add(g().StdLNrEinheiten))
        return;
    felderanzeige();
    // The new row comes into view at the bottom.
    vsb1->setValue(vsb1->maximum());
    for (int r = PositionRows::Zeilen - 1; r >= 0; --r) {
        if (cboArtikel[r]->isEnabled()) {
            focusField(cboArtikel[r]);
            break;
        }
    }
}

void vorgaenge1::cmdloeschen_Click()
{
    Globals &gl = g();
    focusField(cmdloeschen);
    // The article check set off by leaving the article field loads nothing.
    Zeilenaktion = 1;
    DoEvents();
    if (m_positionen.PositionenAnzahl() < 2) {
        dialogs().message(QStringLiteral("Eine Zeile muss mindestens in der Eingabe verbleiben."), MeldungTitel(5),
                          Dialogs::Icon::Information);
        Zeilenaktion = 0;
        return;
    }
    if (dialogs().message(QStringLiteral("Wollen Sie diese Zeile wirklich löschen?"), MeldungTitel(3),
                          Dialogs::Icon::Question, Dialogs::Buttons::YesNo,
                          Dialogs::Answer::No) != Dialogs::Answer::Yes) {
        Zeilenaktion = 0;
        return;
    }
    Kontrolle();
    Zeilenaktion = 0;
    if (gl.FehlerGlobal == 1)
        return;
    artikelTextAblegen();
    rtfArtikelText->clear();
    felderspeichern();
    m_positionen.removeCurrent();
    // The rows read 1, 2, ... again, as they are saved.
    positionenberechnen();
    DoEvents();
    felderanzeige();
    if (cboArtikel[0]->isEnabled())
        focusField(cboArtikel[0]);
    else
        focusField(cmdok);
    Berechnen();
}

void vorgaenge1::chkzahlungabgeschlossen_Click()
{
    txtbetragbezahlt->setValue(chkzahlungabgeschlossen->isChecked() ? txtoffen->value().value_or(Currency())
                                                                    : Currency());
    Berechnen();
}

void vorgaenge1::artikelTextAblegen()
{
    ArtikelTextSpeichern();
}

void vorgaenge1::druckwahlNachRecht()
{
    const bool frei = cmdok->isEnabled();
    for (QWidget *w :
         std::initializer_list<QWidget *>{cmdLLDown, cmdLLDown1, cmdLLDown2, cmdLLDown3, cboLL, cboLL1, cboLL2, cboLL3})
        w->setEnabled(frei);
}
