// The document editor's commands: OK, ">>" and "<<", the row commands, the payment box,
// and what the write right leaves usable.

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
constexpr int ArticleTextPage = 7;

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
    tabStamm->setTabEnabled(ArticleTextPage, false);
}

void vorgaenge1::zeilenbefehleEinrichten()
{
    PositionRows::CommandHooks b = rowCommands(cmdloeschen, cmdok);
    // A delete numbers the rows 1, 2, ... again, as they are saved.
    b.switches = {.checkFirst = true, .lastRowDeletable = false, .renumberAfterDelete = true, .newRowEntered = false};
    b.onAppend = [this] {
        artikelTextAblegen();
        rtfArtikelText->clear();
        return m_positionen.add(g().StdLNrEinheiten);
    };
    b.rowField = [this](int z) { return cboArtikel[z]; };
    b.beginDelete = [this](bool einzige) { return loeschenBeginnen(einzige); };
    // The article check set off by leaving the article field loads nothing during a move.
    b.moveCheck = [this] {
        Zeilenaktion = 1;
        Kontrolle();
        Zeilenaktion = 0;
        if (g().FehlerGlobal == 1)
            return false;
        artikelTextAblegen();
        return true;
    };
    m_zeilen->setCommands(std::move(b));
}

bool vorgaenge1::loeschenBeginnen(bool einzigeZeile)
{
    focusField(cmdloeschen);
    // The article check set off by leaving the article field loads nothing.
    Zeilenaktion = 1;
    DoEvents();
    if (einzigeZeile) {
        dialogs().message(QStringLiteral("Eine Zeile muss mindestens in der Eingabe verbleiben."), MessageTitle(5),
                          Dialogs::Icon::Information);
        Zeilenaktion = 0;
        return false;
    }
    if (dialogs().message(QStringLiteral("Wollen Sie diese Zeile wirklich löschen?"), MessageTitle(3),
                          Dialogs::Icon::Question, Dialogs::Buttons::YesNo,
                          Dialogs::Answer::No) != Dialogs::Answer::Yes) {
        Zeilenaktion = 0;
        return false;
    }
    Kontrolle();
    Zeilenaktion = 0;
    if (g().FehlerGlobal == 1)
        return false;
    artikelTextAblegen();
    rtfArtikelText->clear();
    DoEvents();
    return true;
}

void vorgaenge1::cmdneu_Click()
{
    m_zeilen->insertNewRow();
}

void vorgaenge1::cmdloeschen_Click()
{
    m_zeilen->deleteRow();
}

void vorgaenge1::cmdoben_Click()
{
    m_zeilen->moveRowUp();
}

void vorgaenge1::cmdunten_Click()
{
    m_zeilen->moveRowDown();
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
