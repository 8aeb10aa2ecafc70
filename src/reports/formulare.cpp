/*
 * Runs the form catalogue as a small state machine around `Aktion`: 3 is browsing and editing, 4 a
 * new form, 5 a copy, 2 a deletion in progress, and 0 a short pause in loading. A filter or sort
 * change rebuilds the list; the list's reposition signal then loads the fields. Leaving a row
 * raises validate, which runs the field checks and saves, while a new form or copy is saved by OK.
 * Checks and saves report through the flags `Fehler` and `SpeicherFehler`, which callers read
 * afterwards. `Kontrolle` arms the leave checks, `SpeicherStatus` marks fields as entered, and
 * `Ladesperre` holds back loading during a save.
 */
#include "formulare.h"

#include "formulare1.h"
#include "formstore.h"

#include "common/datacontrol.h"
#include "common/plantdb.h"
#include "common/steps.h"
#include "common/texte.h"
#include "platform/dberror.h"
#include "platform/dialogs.h"
#include "platform/globals.h"
#include "platform/numberederror.h"
#include "platform/systemshell.h"
#include "ui/accesskeys.h"
#include "ui/filtergrid.h"
#include "ui/listrow.h"
#include "ui/waitcursor.h"
#include "ui/windowfactory.h"
#include "ui/windownames.h"
#include "ui/windows.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QTabWidget>

namespace {

QString mitFehler(const QString &anfang, const DbError &e)
{
    // The number is put into the opening text before the error text is added, so a percent sign in
    // the error text is left as it is.
    return anfang.arg(e.code) + QStringLiteral("\n\n") + e.text + u'.';
}

void criticalMessage(const QString &text, int titel)
{
    dialogs().message(text, MessageTitle(titel), Dialogs::Icon::Critical);
}

} // namespace

// Builds and wires the window without touching the database; the connection and the lists come in
// Form_Load.
formulare::formulare(QWidget *parent) : WindowBase(WindowName::FormSettings, parent)
{
    datformulare = new DataControl(QStringLiteral("datformulare"), this);
    dattemp = new DataControl(QStringLiteral("dattemp"), this);

    setupUi(this);
    // The object name a form cannot give: it has an umlaut.
    cmdloeschen->setObjectName(QStringLiteral("cmdlöschen"));

    grdformulare->bindControl(datformulare, {{QStringLiteral("Nummer"), QStringLiteral("nummer")},
                                             {QStringLiteral("Bezeichnung"), QStringLiteral("bezeichnung")}});
    grdformulare->setColumnWidth(0, 60);
    grdformulare->setColumnWidth(1, 170);
    // The filter cells come with the columns, after the form: Tab reaches them right after the list.
    setTabOrder(grdformulare, grdformulare->filterCell(0));
    setTabOrder(grdformulare->filterCell(0), grdformulare->filterCell(1));
    // Digits only; a value above 999 is refused when the field is left.
    txtnummer->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,6}")), txtnummer));

    connect(cmdneu, &QPushButton::clicked, this, &formulare::cmdneu_Click);
    connect(cmdkopieren, &QPushButton::clicked, this, &formulare::cmdkopieren_Click);
    connect(cmdloeschen, &QPushButton::clicked, this, &formulare::cmdloeschen_Click);
    connect(cmdok, &QPushButton::clicked, this, &formulare::cmdok_Click);
    connect(cmdschliessen, &QPushButton::clicked, this, &formulare::cmdschliessen_Click);
    connect(cmddesign, &QPushButton::clicked, this, &formulare::cmddesign_Click);
    connect(cboformulare, &QComboBox::currentIndexChanged, this, &formulare::anzeigeformulare);
    connect(grdformulare, &FilterGrid::filterChange, this, &formulare::anzeigeformulare);
    connect(grdformulare, &FilterGrid::headClick, this, &formulare::grdformulare_HeadClick);
    connect(grdformulare, &FilterGrid::rowActivate, this, [this] {
        if (!grdformulare->filterEditing())
            zurZeile();
    });
    connect(grdformulare, &FilterGrid::rowPicked, this, [this](int zeile) {
        // The callback tells the list whether a field check has refused the row being edited.
        chooseListRow(*this, *grdformulare, zeile, [this] { return Aktion == 3 && Fehler == 1; });
    });
    connect(datformulare, &DataControl::reposition, this, &formulare::datformulare_Reposition);
    connect(datformulare, &DataControl::validate, this, [this](int aktion, bool &cancel) {
        int a = aktion;
        datformulare_Validate(a);
        // The check signals refusal by setting its action to 0, which is translated here into the
        // control's cancel flag.
        cancel = a == 0;
    });

    onGotFocus(txtnummer, [this] { txtnummer_GotFocus(); });
    onLostFocus(txtnummer, [this] { txtnummer_LostFocus(); });
    onLostFocus(txtbezeichnung, [this] { txtbezeichnung_LostFocus(); });
    for (QWidget *w : std::initializer_list<QWidget *>{txtbezeichnung, cboart, chkaktiv, txtanmerkung})
        onGotFocus(w, [this] { feldBetreten(); });
    // Leaving one of these fields runs no check; it only arms the checks again for the next field.
    for (QWidget *w : std::initializer_list<QWidget *>{cboart, chkaktiv, txtanmerkung})
        onLostFocus(w, [this] { Kontrolle = 1; });
    onGotFocus(grdformulare, [this] {
        Kontrolle = 1;
        exitsperre1 = 0;
        EscapeSperre = 0;
    });
    onLostFocus(grdformulare, [this] {
        Kontrolle = 1;
        grdformulare->endFilterEditing();
    });
    // The note is left out, so that Enter starts a new line there.
    for (QWidget *w : std::initializer_list<QWidget *>{txtnummer, txtbezeichnung, cboart, chkaktiv, grdformulare})
        w->installEventFilter(this);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        // Form_KeyPress takes the key by reference and sets it to 0 when it uses it, hence the
        // variable.
        int k = 27;
        Form_KeyPress(k);
    });
    auto *hilfe = new QShortcut(QKeySequence(Qt::Key_F1), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(hilfe, &QShortcut::activated, this, [this] { Form_KeyDown(Qt::Key_F1); });
}

// ---- list, fields and buttons -------------------------------------------------------------------

void formulare::aktivierenformulare(int zwang)
{
    // A forced call (1) opens the fields even for an empty list, as the first form could not be
    // entered otherwise.
    const bool ein = zwang == 1 || datformulare->recordCount() > 0;
    for (QWidget *w : std::initializer_list<QWidget *>{txtnummer, chkaktiv, txtbezeichnung, cboart, txtanmerkung,
                                                       cmdloeschen, cmdkopieren})
        w->setEnabled(ein);
}

void formulare::anzeigeformulare()
{
    WaitCursor sanduhr;
    FormStore::List l = FormStore::list(grdformulare->filterText(0), grdformulare->filterText(1),
                                                      cboformulare->currentIndex(), Sortierung);
    if (l.invalid) {
        // A number filter that is no number: every form but the built-in one, the filters kept.
        QApplication::restoreOverrideCursor();
        criticalMessage(QStringLiteral("Sie haben eine ungültige Bedingung eingegeben."), 1);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        l = FormStore::all(Sortierung);
    }
    Bedingung = l.bedingung;
    // Remembered before the refresh, so that the user stays in the same column when the current
    // row is selected again below.
    const int spalte = grdformulare->currentIndex().column();
    try {
        datformulare->setRecordSource(l.sql, l.binds);
        // A refused refresh leaves the selection and the enabled fields as they are.
        if (!datformulare->refresh())
            return;
        if (datformulare->isEmpty() && Aktion == 3)
            neuformulare(); // nothing of a row no longer listed stays in the fields
    } catch (const DbError &e) {
        QApplication::restoreOverrideCursor();
        criticalMessage(mitFehler(QStringLiteral("Fehler %1 beim Anzeigen der Datensätze der Tabelle: Formulare."), e),
                        2);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    if (spalte >= 0 && datformulare->currentRow() >= 0)
        grdformulare->setCurrentIndex(grdformulare->model()->index(datformulare->currentRow(), spalte));
    // While a new form or copy is being entered, the fields stay open even if the filtered list is
    // empty.
    aktivierenformulare(Aktion == 4 || Aktion == 5 ? 1 : 0);
}

void formulare::funktionenformulare()
{
    // In any other mode the list's commands are locked and OK is open. Copy and delete are also
    // switched by aktivierenformulare, so the later of the two calls decides.
    const bool liste = Aktion == 0 || Aktion == 3;
    cmdneu->setEnabled(liste);
    cmdkopieren->setEnabled(liste);
    cmdloeschen->setEnabled(liste);
    cmdok->setEnabled(!liste);
    // The same button closes or cancels; cmdschliessen_Click chooses by `Aktion`, so the caption
    // has to change together with the mode.
    cmdschliessen->setText(liste ? QStringLiteral("&Schließen") : QStringLiteral("&Abbrechen"));
    AccessKeys::labelled(cmdschliessen);
    cboformulare->setEnabled(liste);
    cmdformulare->setEnabled(liste);
    datformulare->setProperty("Enabled", liste);
}

void formulare::kontrollierenformulare()
{
    // Runs the leave checks for fields the focus may never have left, for example when OK is
    // triggered by Enter. The name is checked only if the number passed: its check resets `Fehler`
    // and would wipe out the refusal.
    if (!isVisible())
        return;
    txtnummer_LostFocus();
    if (Fehler != 1)
        txtbezeichnung_LostFocus();
}

void formulare::ladenformulare()
{
    // A set lock skips this one load and is used up by it.
    if (Ladesperre == 1) {
        Ladesperre = 0;
        return;
    }
    if (datformulare->isEmpty() || datformulare->currentRow() < 0)
        return;
    try {
        // Every field is emptied first, so that a Null never shows the row before.
        txtnummer->clear();
        chkaktiv->setChecked(false);
        txtbezeichnung->clear();
        // A Null or unknown kind stays at -1. speichernformulare then passes no kind, so the
        // stored one is not overwritten.
        cboart->setCurrentIndex(-1);
        txtanmerkung->clear();
        const auto wert = [this](const char *feld) { return datformulare->field(QString::fromUtf8(feld)); };
        if (const QVariant n = wert("nummer"); !n.isNull())
            txtnummer->setText(n.toString().trimmed());
        chkaktiv->setChecked(wert("Aktiv").toInt() == 1);
        txtbezeichnung->setText(wert("bezeichnung").toString());
        if (const QVariant art = wert("Art"); !art.isNull()) {
            // The stored number is looked up, not used as an index: 8 is found at position 4,
            // "Rechnung".
            const auto &arten = FormStore::kinds();
            for (int i = 0; i < arten.size(); ++i)
                if (arten[i].second == art.toInt())
                    cboart->setCurrentIndex(i);
        }
        txtanmerkung->setPlainText(wert("Anmerkung").toString());
        // Keeps the number as loaded, by which the leave check recognises form 0.
        AlteNummer = txtnummer->text().toLongLong();
    } catch (const DbError &e) {
        criticalMessage(mitFehler(QStringLiteral("Fehler %1 beim Laden des Formulares."), e), 2);
    }
}

void formulare::loeschenformulare()
{
    if (datformulare->isEmpty())
        return;
    // No is the preset answer, so a hasty Enter deletes nothing.
    if (dialogs().message(QStringLiteral("Wollen Sie das Formular ") +
                              datformulare->field(QStringLiteral("bezeichnung")).toString().trimmed() +
                              QStringLiteral(" wirklich löschen?"),
                          MessageTitle(3), Dialogs::Icon::Question, Dialogs::Buttons::YesNo,
                          Dialogs::Answer::No) != Dialogs::Answer::Yes)
        return;
    try {
        FormStore::remove(*datformulare);
    } catch (const DbError &) {
        // The list is read again after a failed deletion; an error in doing so is swallowed, so
        // that the message below still appears.
        try {
            datformulare->refresh();
        } catch (const DbError &) {
        }
        criticalMessage(QStringLiteral("Dieses Formular kann nicht gelöscht werden, da es verwendet wird."), 2);
    }
}

void formulare::neueformularnummer()
{
    // Throws DbError when the query fails; beginEntry catches it.
    txtnummer->setText(QString::number(FormStore::neueNummer(dattemp->database())));
}

void formulare::neuformulare()
{
    // Gives a new form its defaults, active and of the first kind, and also serves to empty the
    // fields when the list has no row.
    txtnummer->clear();
    txtbezeichnung->clear();
    chkaktiv->setChecked(true);
    cboart->setCurrentIndex(0);
    txtanmerkung->clear();
}

void formulare::speichernformulare()
{
    // Nothing is written unless a field was entered or a new form or copy was begun.
    if (!isVisible() || SpeicherStatus == 0)
        return;
    SpeicherFehler = 0;
    if (Aktion != 3 && Aktion != 4 && Aktion != 5)
        return;
    // A save that no leave check came before: an empty number would be taken for the built-in 0.
    if (txtnummer->text().trimmed().isEmpty()) {
        SpeicherFehler = 1;
        refuse(txtnummer, missingNumber());
        return;
    }
    FormStore::Zeile z;
    z.nummer = txtnummer->text().trimmed().toLongLong();
    z.bezeichnung = txtbezeichnung->text().trimmed();
    z.aktiv = chkaktiv->isChecked() ? 1 : 0;
    // Without a selection `art` stays Null.
    if (const int i = cboart->currentIndex(); i >= 0)
        z.art = FormStore::kinds().at(i).second;
    z.anmerkung = txtanmerkung->toPlainText();
    try {
        // While the lock is set, the reposition and validate handlers do nothing. Otherwise a move
        // of the list during the save could overwrite the fields or start a second save.
        Ladesperre = 1;
        FormStore::save(*datformulare, Aktion != 3, z);
        Ladesperre = 0;
        // Cleared only on success: after a failure the fields still count as unsaved and the next
        // attempt writes them.
        SpeicherStatus = 0;
    } catch (const DbError &e) {
        // The exception skipped the release above; a lock left set would keep later rows from
        // loading.
        Ladesperre = 0;
        SpeicherFehler = 1;
        // A conflict has been reported by the call itself, so no second message follows.
        if (reportSaveConflict(StepError{Fehlernummer::von(e), e.text}))
            return;
        if (e.kind == DbError::Kind::DuplicateKey) {
            criticalMessage(
                QStringLiteral("Ein Formular mit dieser Nummer existiert bereits.\n\nGeben Sie dem Formular "
                               "eine andere Nummer."),
                1);
            txtnummer->setFocus(Qt::OtherFocusReason);
        } else {
            criticalMessage(mitFehler(QStringLiteral("Fehler %1 beim Speichern des Formulares."), e), 2);
        }
    }
}

QString formulare::missingNumber() const
{
    return text(QStringLiteral("txtnummer"), {}, QStringLiteral("fehler1")) + QStringLiteral("\n\n") +
           text(QStringLiteral("txtnummer"), {}, QStringLiteral("fehler2"));
}

bool formulare::canReloadRecord() const
{
    // A new form or copy has no stored row to read again, and a reload would overwrite what has
    // been typed.
    return Aktion == 3 && !datformulare->isEmpty();
}

void formulare::reloadRecord()
{
    try {
        datformulare->rereadRow();
    } catch (const DbError &) {
        // If the single row cannot be read, for example because it is gone, the whole list is read
        // again.
        try {
            datformulare->refresh();
        } catch (const DbError &) {
        }
    }
    ladenformulare();
    // Must come before the loop below, which marks the row as entered again if the focus is in one
    // of its fields.
    SpeicherStatus = 0;
    // The field the user is in stays entered: what is typed into it now is saved.
    for (QWidget *w : std::initializer_list<QWidget *>{txtnummer, txtbezeichnung, cboart, chkaktiv, txtanmerkung})
        if (w->hasFocus())
            feldBetreten();
}

void formulare::ueberschrift()
{
    setWindowTitle(QStringLiteral("Formulare bearbeiten"));
}

// ---- window ------------------------------------------------------------------------------------

void formulare::Form_Load()
{
    // Set before anything else, as a message further down can let events through that would start
    // a second load.
    m_geladen = true;
    FensterPositionieren(this);
    exitsperre1 = 0;
    EscapeSperre = 0;
    SpeicherStatus = 0;
    Aktion = 3;
    DbError fehler;
    const QSqlDatabase db = PlantDb::plantDatabase(&fehler);
    if (fehler)
        criticalMessage(mitFehler(QStringLiteral("Fehler %1 beim Laden des Formulares."), fehler), 2);
    datformulare->setDatabase(db);
    dattemp->setDatabase(db);
    Sortierung = QStringLiteral("Nummer");
    {
        // Without the blocker, filling the box would start anzeigeformulare with half the choices
        // in place.
        const QSignalBlocker still(cboformulare);
        cboformulare->clear();
        // The position is passed to FormStore::list as `aktivitaet`, so the order active,
        // inactive, all must stay.
        cboformulare->addItems({QStringLiteral("aktive Formulare"), QStringLiteral("inaktive Formulare"),
                                QStringLiteral("alle Formulare")});
        cboformulare->setCurrentIndex(0);
        cboart->clear();
        for (const auto &[text, art] : FormStore::kinds())
            cboart->addItem(text, art);
    }
    anzeigeformulare();
    funktionenformulare();
}

void formulare::showEvent(QShowEvent *event)
{
    WindowBase::showEvent(event);
    if (!m_geladen)
        Form_Load();
}

void formulare::Form_Activate()
{
    // Activation may come before the first show event; whichever is first does the loading.
    if (!m_geladen)
        Form_Load();
    if (QWidget *r = Windows::frameOf(this); r->isMinimized())
        r->showNormal();
    // OK takes Enter as the default button only while Enter does not act as Tab.
    cmdok->setDefault(g().EnterAlsTab == 0);
    // A new form or copy being entered keeps its page, fields and focus.
    if (Aktion == 3) {
        tabformulare->setCurrentIndex(0);
        grdformulare->setFocus(Qt::OtherFocusReason);
    }
    aktivierenformulare(Aktion == 4 || Aktion == 5 ? 1 : 0);
    ueberschrift();
    DoEvents();
}

void formulare::Form_KeyDown(int KeyCode)
{
    if (KeyCode == Qt::Key_F1)
        systemShell().openHelpPage(g().installFolder, QStringLiteral("formulare.HTM"));
}

void formulare::Form_KeyPress(int &KeyAscii)
{
    // The lock ignores further Escapes until a field or the list is entered again, or until an
    // entry is cancelled.
    if (KeyAscii != 27 || EscapeSperre != 0 || g().IstWin9x != 0)
        return;
    EscapeSperre = 1;
    KeyAscii = 0;
    Fehler = 0;
    // Moving the focus to the button and letting events run makes the left field do its check now.
    // In mode 3 a refusal stops the closing; a new form or copy is cancelled all the same.
    cmdschliessen->setFocus(Qt::OtherFocusReason);
    DoEvents();
    // A row its field's check just refused stays open: that check has spoken.
    if (Fehler == 1 && Aktion == 3) {
        EscapeSperre = 0;
        return;
    }
    cmdschliessen_Click();
}

void formulare::feldBetreten()
{
    // Entering a field is enough to have the row saved on leaving it; the contents are not
    // compared.
    SpeicherStatus = 1;
    exitsperre1 = 0;
    EscapeSperre = 0;
    Kontrolle = 1;
}

void formulare::refuse(QWidget *feld, const QString &meldung)
{
    Fehler = 1;
    tabformulare->setCurrentIndex(0);
    criticalMessage(meldung, 1);
    // Going back makes the field that just got the focus lose it again. With 0 its check is
    // skipped once, so an empty name does not add a second message to one about the number.
    Kontrolle = 0;
    feld->setFocus(Qt::OtherFocusReason);
}

void formulare::txtnummer_GotFocus()
{
    feldBetreten();
    AlteNummer = txtnummer->text().trimmed().toLongLong();
}

void formulare::txtnummer_LostFocus()
{
    // A disarmed check is skipped once and armed again for the next time.
    if (Kontrolle != 1) {
        Kontrolle = 1;
        return;
    }
    Fehler = 0;
    const QString t = txtnummer->text().trimmed();
    if (t.isEmpty()) {
        refuse(txtnummer, missingNumber());
        return;
    }
    // The validator lets six digits through, so 1500 can be typed and is refused here.
    bool ok = true;
    const qint64 n = t.toLongLong(&ok);
    if (!ok || n < 0 || n > 999) {
        refuse(txtnummer, QStringLiteral("Sie haben eine ungültige Nummer eingegeben.\n\nGeben Sie eine Nummer "
                                         "zwischen 0 und 999 ein."));
        return;
    }
    // Form 0 keeps its number: changing it to 5 puts 0 back and is refused. This does not apply to
    // a new form or copy, where 0 may be replaced freely.
    if (Aktion == 3 && AlteNummer == 0 && n != 0) {
        txtnummer->setText(QStringLiteral("0"));
        refuse(txtnummer, QStringLiteral("Das Formular mit der Nummer 0 können Sie nicht ändern."));
        return;
    }
    Kontrolle = 1;
}

void formulare::txtbezeichnung_LostFocus()
{
    if (Kontrolle != 1) {
        Kontrolle = 1;
        return;
    }
    Fehler = 0;
    // A name of nothing but spaces counts as empty.
    if (txtbezeichnung->text().trimmed().isEmpty()) {
        refuse(txtbezeichnung, QStringLiteral("Sie haben eine ungültige Bezeichnung eingegeben.\n\nDie "
                                              "Bezeichnung muss mindestens aus einem Buchstaben bestehen."));
        return;
    }
    Kontrolle = 1;
}

void formulare::grdformulare_HeadClick(int ColIndex)
{
    if (ColIndex == 0)
        Sortierung = QStringLiteral("Nummer");
    else if (ColIndex == 1)
        Sortierung = QStringLiteral("Bezeichnung,Nummer");
    anzeigeformulare();
}

void formulare::datformulare_Reposition()
{
    // While a new form or copy is being entered, or a row is being deleted, a move of the list
    // must not replace the fields.
    if (Ladesperre == 0 && !datformulare->isEmpty() && Aktion == 3)
        ladenformulare();
}

// Decides whether the list may leave the current row: setting the action to 0 keeps it there,
// after a refused field as well as after a failed save.
void formulare::datformulare_Validate(int &Action)
{
    // Only a row whose fields were entered is checked and written.
    if (Ladesperre != 0 || Aktion != 3 || datformulare->isEmpty() || SpeicherStatus != 1)
        return;
    // The leave check of the field that had the focus runs first; its refusal was the one message.
    Fehler = 0;
    // Lets a pending focus change run its check now, so that its result can be read in the next
    // line.
    DoEvents();
    if (Fehler == 1) {
        Action = 0;
        return;
    }
    kontrollierenformulare();
    if (Fehler == 1) {
        Action = 0;
        return;
    }
    speichernformulare();
    if (SpeicherFehler == 1)
        Action = 0;
}

// ---- commands ------------------------------------------------------------------------------------

void formulare::cmdneu_Click()
{
    // The fields are opened first, because a disabled number field could not take the focus that
    // beginEntry gives it.
    aktivierenformulare(1);
    neuformulare();
    beginEntry(4, QStringLiteral("formulare neu anlegen"));
}

void formulare::cmdkopieren_Click()
{
    // A copy keeps the shown form's fields; only the number is new.
    if (!datformulare->isEmpty())
        beginEntry(5, QStringLiteral("formulare neu anlegen/kopieren"));
}

void formulare::beginEntry(int aktion, const QString &titel)
{
    // Set first, as funktionenformulare and the focus checks go by it.
    Aktion = aktion;
    SpeicherStatus = 1; // the entry itself is the change that OK writes
    setWindowTitle(titel);
    funktionenformulare();
    try {
        // If no number can be proposed, the entry still begins: the field stays empty for a new
        // form and keeps the source's number for a copy.
        neueformularnummer();
    } catch (const DbError &e) {
        criticalMessage(mitFehler(QStringLiteral("Fehler %1 beim Speichern des Formulares."), e), 2);
    }
    tabformulare->setCurrentIndex(0);
    txtnummer->setFocus(Qt::OtherFocusReason);
}

void formulare::cmdloeschen_Click()
{
    // In this mode validate and reposition do nothing, so the row is not saved on its way out. The
    // fields therefore have to be brought up to date by hand afterwards.
    Aktion = 2;
    loeschenformulare();
    if (datformulare->isEmpty()) {
        neuformulare();
        aktivierenformulare(0);
    } else {
        ladenformulare();
    }
    Aktion = 3;
}

void formulare::cmdok_Click()
{
    if (Aktion != 4 && Aktion != 5)
        return;
    kontrollierenformulare();
    if (Fehler == 1)
        return;
    speichernformulare();
    if (SpeicherFehler == 1)
        return;
    // When the saved form is the list's one row, the move to it is made in mode 0, so that it does
    // not load the fields; the load below does.
    if (datformulare->recordCount() == 1) {
        Aktion = 0;
        datformulare->moveFirst();
    }
    // From here on a move loads the row it reaches. The save has cleared `SpeicherStatus`, so
    // moving to the last row does not write again.
    Aktion = 3;
    ladenformulare();
    datformulare->moveLast();
    funktionenformulare();
    // After funktionenformulare, so that copy and delete stay open only if the list has rows.
    aktivierenformulare(0);
    ueberschrift();
}

void formulare::cmdschliessen_Click()
{
    if (Aktion == 4 || Aktion == 5) {
        // Skips the next leave check, so that no message appears about an entry that has just been
        // given up.
        Kontrolle = 0;
        Aktion = 3;
        funktionenformulare();
        if (datformulare->isEmpty()) {
            neuformulare();
            aktivierenformulare(0);
        } else {
            ladenformulare();
        }
        ueberschrift();
        EscapeSperre = 0;
        return;
    }
    if (exitsperre1 == 1)
        return;
    // Blocks a second close while the first is still running; it is released if the window refuses
    // to close.
    exitsperre1 = 1;
    if (!Windows::frameOf(this)->close())
        exitsperre1 = 0;
}

void formulare::cmddesign_Click()
{
    formulare1 skizze(this);
    showModal(skizze);
}

void formulare::zurZeile()
{
    // A disabled number field means there is no row to edit, so the focus goes to New instead.
    if (txtnummer->isEnabled()) {
        tabformulare->setCurrentIndex(0);
        txtnummer->setFocus(Qt::OtherFocusReason);
    } else {
        cmdneu->setFocus(Qt::OtherFocusReason);
    }
}

void formulare::enterWeiter(QWidget *von)
{
    // The path is a circle: number or active, name, kind, then OK or, while that is locked, the
    // list, which leads back to the number.
    if (von == txtnummer || von == chkaktiv)
        txtbezeichnung->setFocus(Qt::TabFocusReason);
    else if (von == txtbezeichnung)
        cboart->setFocus(Qt::TabFocusReason);
    else if (von == cboart)
        (cmdok->isEnabled() ? static_cast<QWidget *>(cmdok) : grdformulare)->setFocus(Qt::TabFocusReason);
    else if (von == grdformulare)
        zurZeile();
}

bool formulare::eventFilter(QObject *watched, QEvent *event)
{
    if (WindowBase::eventFilter(watched, event))
        return true;
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *k = static_cast<QKeyEvent *>(event);
    if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter)
        return false;
    auto *w = qobject_cast<QWidget *>(watched);
    if (g().EnterAlsTab == 1) {
        // The key is used up here, so the field does not handle Enter as well.
        enterWeiter(w);
        return true;
    }
    // Without Enter as Tab the OK button is the window's default button.
    if (w != grdformulare && cmdok->isEnabled()) {
        // OK is disabled while browsing, so there Enter goes on to the widget, as it does in the
        // list.
        cmdok->click();
        return true;
    }
    return false;
}

// Only mode 3 is saved on closing; a new form or copy not yet confirmed with OK is dropped.
void formulare::closeEvent(QCloseEvent *event)
{
    // A changed row is written before the window goes; one that fails its checks keeps it open.
    if (Aktion == 3 && !datformulare->schliessen()) {
        event->ignore();
        // The close was refused, so the button must work again.
        exitsperre1 = 0;
        return;
    }
    event->accept();
}

void formulareRegistrieren()
{
    // Each call creates a new window, which belongs to the parent it is given.
    WindowFactory::registerWindow(WindowName::FormSettings,
                                  [](QWidget *parent) -> QWidget * { return new formulare(parent); });
}
