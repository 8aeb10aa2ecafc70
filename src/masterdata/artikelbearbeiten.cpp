// The article window's commands that change articles (OK, new, copy, delete), the save, and the
// checks and dialogs of the entry fields.
#include "artikel.h"

#include "articletable.h"

#include "common/datacontrol.h"
#include "common/numbers.h"
#include "common/plantdb.h"
#include "common/texte.h"
#include "platform/dberror.h"
#include "platform/dialogs.h"
#include "platform/globals.h"
#include "platform/richtext.h"
#include "platform/vbcolor.h"
#include "ui/colorswatch.h"
#include "ui/listrow.h"
#include "ui/lookupcombo.h"
#include "ui/numberfield.h"
#include "ui/richtexttools.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>

#include <cmath>

namespace {

// The index is the number of decimals, 0 to 4: Muster[0] shows whole numbers and Muster[2] is
// "###,###,##0.00". Check a value against that range before it is used as an index.
const QString Muster[] = {QStringLiteral("###,###,##0"), QStringLiteral("###,###,##0.0"),
                          QStringLiteral("###,###,##0.00"), QStringLiteral("###,###,##0.000"),
                          QStringLiteral("###,###,##0.0000")};

// The fields that show the caption font, the picture path and the two colours open their dialog
// when clicked, as their buttons do.
class ClickOpens : public QObject
{
public:
    // The field becomes the QObject parent, so the filter is destroyed together with it and the
    // callers need not keep the pointer. eventFilter also relies on parent() being the watched
    // field.
    ClickOpens(QWidget *field, std::function<void()> open) : QObject(field), m_open(std::move(open))
    {
        field->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        // A line edit opens its dialog on a double click, so that a single click can still place
        // the cursor. Other widgets, such as the colour swatches, open on the release of a button.
        // Returning true keeps the event from reaching the field itself.
        if (event->type() == QEvent::MouseButtonDblClick ||
            (event->type() == QEvent::MouseButtonRelease && !qobject_cast<QLineEdit *>(parent()))) {
            m_open();
            return true;
        }
        return false;
    }

private:
    std::function<void()> m_open;
};

// A value outside the field's own limits (a stored one, or one set by code); an empty field
// is within them.
bool outside(const NumberField *f)
{
    const std::optional<Currency> v = f->value();
    if (!v)
        return false;
    // Each limit counts only if the field has one, and a value equal to a limit is still inside.
    return (f->minimum() && *v < *f->minimum()) || (f->maximum() && *v > *f->maximum());
}

// For ranges fixed by the caller, whatever limits the field itself carries. Both ends belong to
// the range: with 0 and 100, the values 0 and 100 pass and 100.5 fails. An empty field passes here
// too.
bool outside(const NumberField *f, double minimum, double maximum)
{
    const std::optional<Currency> v = f->value();
    return v && (v->toDouble() < minimum || v->toDouble() > maximum);
}

} // namespace

void artikel::setUpEditing()
{
    textTools = new RichTextTools(rtfArtikelText, tbFormat, cboFontname, cboFontSize, this);
    // Formatting failures arrive as a number and a text. Wrapping them in a DbError lets them take
    // the same reporting path as the database errors of this window.
    textTools->failure = [this](int nummer, const QString &beschreibung) {
        reportError(QStringLiteral("formatieren"), DbError::make(DbError::Kind::Other, nummer, beschreibung));
    };
    // Paths from the picture dialog are whole; the cash desk loads the picture by it.
    txtbild->setMaxLength(255);
    // Dry matter typed with more decimals counts with two, the rest cut off.
    txtTM->setCutExcessDecimals(true);

    connect(cmdok, &QPushButton::clicked, this, &artikel::cmdok_Click);
    connect(cmdneu, &QPushButton::clicked, this, &artikel::cmdneu_Click);
    connect(cmdkopieren, &QPushButton::clicked, this, &artikel::cmdkopieren_Click);
    connect(cmdloeschen, &QPushButton::clicked, this, &artikel::cmdloeschen_Click);
    connect(cmdschrift, &QPushButton::clicked, this, &artikel::cmdschrift_Click);
    connect(cmdhintergrund, &QPushButton::clicked, this, &artikel::cmdhintergrund_Click);
    connect(cmdFarbe, &QPushButton::clicked, this, &artikel::cmdFarbe_Click);
    connect(cmdbild, &QPushButton::clicked, this, &artikel::cmdbild_Click);
    new ClickOpens(txtschrift, [this] { cmdschrift_Click(); });
    new ClickOpens(txthintergrund, [this] { cmdhintergrund_Click(); });
    new ClickOpens(txtFarbe, [this] { cmdFarbe_Click(); });
    new ClickOpens(txtbild, [this] { cmdbild_Click(); });
    // The signal is clicked, not toggled, because Qt emits clicked for the user's action and not
    // for setChecked. A load that sets these boxes and options therefore does not run the
    // handlers.
    connect(chkkomponente, &QCheckBox::clicked, this, &artikel::chkkomponente_Click);
    connect(chkZusatzKomponente, &QCheckBox::clicked, this, &artikel::chkZusatzKomponente_Click);
    connect(optverrechnung1, &QRadioButton::clicked, this, [this] { optverrechnung_Click(1); });
    connect(optverrechnung2, &QRadioButton::clicked, this, [this] { optverrechnung_Click(2); });

    // The leave checks.
    onLostFocus(txtKuerzel, [this] { txtKuerzel_LostFocus(); });
    onLostFocus(txtbezeichnung, [this] { txtbezeichnung_LostFocus(); });
    onLostFocus(txtKurzbezeichnung, [this] { txtKurzbezeichnung_LostFocus(); });
    onLostFocus(txtBezeichnungVertrag, [this] { txtBezeichnungVertrag_LostFocus(); });
    onLostFocus(txtTM, [this] { txtTM_LostFocus(); });
    onLostFocus(txtkommamenge, [this] { txtkommamenge_LostFocus(); });
    onLostFocus(txtkommapreis, [this] { txtkommapreis_LostFocus(); });
    onLostFocus(txttmbasis, [this] { txttmbasis_LostFocus(); });
    onLostFocus(txttmzuschlag, [this] { txttmzuschlag_LostFocus(); });
    onLostFocus(txttmabschlag, [this] { txttmabschlag_LostFocus(); });
    onLostFocus(txtzeile, [this] { txtzeile_LostFocus(); });
    onLostFocus(txtspalte, [this] { txtspalte_LostFocus(); });
    onLostFocus(txtSollWert, [this] { txtSollWert_LostFocus(); });
    // This field needs its own entry handler: the shared entry step runs first, then the format is
    // set from the article's decimals.
    onGotFocus(txtSollWert, [this] {
        FeldBetreten();
        txtSollWert_GotFocus();
    });
    const NumberField *inhalt[] = {txtinhalt1, txtinhalt2, txtinhalt3};
    const NumberField *menge[] = {txtmenge1, txtmenge2, txtmenge3};
    // The handlers count these fields from 1 to 3 while the arrays count from 0. The index is
    // captured by value, because the lambdas outlive the loop.
    for (int i = 1; i <= 3; ++i) {
        onLostFocus(const_cast<NumberField *>(inhalt[i - 1]), [this, i] { txtinhalt_LostFocus(i); });
        onLostFocus(const_cast<NumberField *>(menge[i - 1]), [this, i] { txtmenge_LostFocus(i); });
    }
    // The row i and the column s are passed on exactly as txtPreis_LostFocus expects them: column
    // 0 is the price, 1 to 3 are the tier prices, and rows run from 0 to 4.
    for (int i = 0; i < 5; ++i) {
        const QVector<NumberField *> spalten{txtPreis[i], txtpreis1[i], txtpreis2[i], txtpreis3[i]};
        for (int s = 0; s < 4; ++s)
            onLostFocus(spalten[s], [this, s, i] { txtPreis_LostFocus(s, i); });
        // A point typed into the price and the first two tier prices is the decimal comma.
        for (int s = 0; s < 3; ++s)
            connect(spalten[s], &EntryField::keyPress, this, [](int &taste) {
                // The key code is passed by reference, so replacing 46 (point) with 44 (comma)
                // changes what the field goes on to process.
                if (taste == 46)
                    taste = 44;
            });
    }
    // An entry a number field refused fails its leave check.
    for (NumberField *f : findChildren<NumberField *>())
        connect(f, &EntryField::invalidEntry, this, [this, f] { m_refused.insert(f); });
}

// ---- field checks ----------------------------------------------------------------------------

bool artikel::refused(QWidget *feld)
{
    // Also an entry reported before and still not corrected: the save must not store the value
    // the field kept.
    const bool gemeldet = m_refused.remove(feld);
    // The reported entry was taken out of the set above and so counts for one check. The field is
    // asked as well, so an entry it still refuses fails again on the next check. For a widget that
    // is not an EntryField the cast gives null and the set alone decides.
    auto *e = qobject_cast<EntryField *>(feld);
    return gemeldet || (e && e->hasRefusedEntry());
}

// EingabeFehler tells callers such as cmdok_Click to stop. The page is brought to the front before
// the message, so the user sees the field it speaks of. FeldPruefung goes to 0 before the focus
// moves back: the leave check which that move can set off then merely rearms instead of raising a
// second message.
void artikel::refuse(QWidget *feld, const QString &element, int seite)
{
    EingabeFehler = 1;
    if (seite >= 0)
        tabArtikel->setCurrentIndex(seite);
    dialogs().message(text(element, {}, QStringLiteral("fehler1")) + QStringLiteral("\n\n") +
                          text(element, {}, QStringLiteral("fehler2")),
                      MessageTitle(1), Dialogs::Icon::Critical);
    FeldPruefung = 0;
    feld->setFocus(Qt::OtherFocusReason);
}

// A disarmed check returns true without touching EingabeFehler, so true can stand beside a 1 left
// by an earlier refusal. Callers that go on to use the value therefore test EingabeFehler == 0 as
// well.
bool artikel::check(QWidget *feld, const QString &element, int seite, const std::function<bool()> &wrong)
{
    // A refusal of the field itself counts once, whether or not this check is armed.
    const bool abgelehnt = refused(feld);
    // Disarming lasts for one check: this one is skipped and the next one tests again.
    if (FeldPruefung != 1) {
        FeldPruefung = 1;
        return true;
    }
    EingabeFehler = 0;
    // A refused entry fails without asking `wrong`, since the field still holds its former value
    // and that value could well pass the range test.
    if (!abgelehnt && !wrong()) {
        FeldPruefung = 1;
        return true;
    }
    refuse(feld, element, seite);
    return false;
}

void artikel::txtKuerzel_LostFocus()
{
    // Spaces at either end are ignored, those inside are not: " A1 " passes, "A 1" and an empty
    // field fail.
    check(txtKuerzel, QStringLiteral("txtkürzel"), 0, [this] {
        const QString t = txtKuerzel->text().trimmed();
        return t.isEmpty() || t.contains(u' ');
    });
}

void artikel::txtbezeichnung_LostFocus()
{
    check(txtbezeichnung, QStringLiteral("txtbezeichnung"), 0,
          [this] { return txtbezeichnung->text().trimmed().isEmpty(); });
}

void artikel::txtKurzbezeichnung_LostFocus()
{
    check(txtKurzbezeichnung, QStringLiteral("txtKurzbezeichnung"), 0,
          [this] { return txtKurzbezeichnung->text().trimmed().isEmpty(); });
}

void artikel::txtBezeichnungVertrag_LostFocus()
{
    // The contract name is compulsory only while the article is assigned to contracts. With the
    // box unchecked an empty name passes.
    check(txtBezeichnungVertrag, QStringLiteral("txtBezeichnungVertrag"), 0,
          [this] { return chkZuordnungVertrag->isChecked() && txtBezeichnungVertrag->text().trimmed().isEmpty(); });
}

void artikel::txtAmaBezeichnung_LostFocus()
{
    // Nothing is tested here, so this field can be left with any content; leaving it just rearms
    // the checks.
    FeldPruefung = 1;
}

void artikel::txtTM_LostFocus()
{
    // The typed text is converted and tested, not a stored field value. 0 and 999.99 are both
    // still accepted.
    check(txtTM, QStringLiteral("txtTM"), 0, [this] {
        QString t = txtTM->text();
        const double tm = ZahlAusText2(t);
        return tm < 0 || tm > 999.99;
    });
}

void artikel::txtkommamenge_LostFocus()
{
    // The quantity fields take the new number of decimals only after an armed or skipped check
    // that left no error. An emptied field changes nothing, so the format set before stays in use.
    if (check(txtkommamenge, QStringLiteral("txtkommamenge"), 0, [this] { return outside(txtkommamenge); }) &&
        EingabeFehler == 0 && txtkommamenge->value())
        MengenFormat(int(txtkommamenge->value()->toDouble()));
}

void artikel::txtinhalt_LostFocus(int Index)
{
    NumberField *f = Index == 1 ? txtinhalt1 : Index == 2 ? txtinhalt2 : txtinhalt3;
    check(f, QStringLiteral("txtinhalt"), 0, [f] { return outside(f); });
}

void artikel::chkkomponente_Click()
{
    // The two component kinds exclude each other and the box clicked last wins. setChecked emits
    // no clicked signal, so the two handlers do not call each other.
    if (chkkomponente->isChecked() && chkZusatzKomponente->isChecked())
        chkZusatzKomponente->setChecked(false);
}

void artikel::chkZusatzKomponente_Click()
{
    if (chkZusatzKomponente->isChecked() && chkkomponente->isChecked())
        chkkomponente->setChecked(false);
}

void artikel::txtkommapreis_LostFocus()
{
    // Works as for the quantity decimals, but on page 1 and for the price fields.
    if (check(txtkommapreis, QStringLiteral("txtkommapreis"), 1, [this] { return outside(txtkommapreis); }) &&
        EingabeFehler == 0 && txtkommapreis->value())
        PreisFormat(int(txtkommapreis->value()->toDouble()));
}

void artikel::optverrechnung_Click(int Index)
{
    // The handler is also called as a procedure, so it checks that the option is really the chosen
    // one before it rewrites any caption.
    QRadioButton *o = Index == 1 ? optverrechnung1 : optverrechnung2;
    if (!o->isChecked())
        return;
    // The option's caption without the dry-matter mark: "pro " and the name of what it counts.
    const QString c = m_captionBase.value(o);
    // Four characters are the length of "pro ". "pro kg" gives "kg", so the tiers read " kg" and
    // the price heading "pro kg". A caption of four characters or fewer gives an empty name: the
    // tiers lose their measure, and the price heading falls back to the plain price text for
    // option 1 and to nothing for option 2.
    const QString name = c.size() > 4 ? c.mid(4) : QString();
    for (QLineEdit *stufe : {txtmenge1bezeichnung, txtmenge2bezeichnung, txtmenge3bezeichnung})
        setMeasureCaption(stufe, name.isEmpty() ? QString() : u' ' + name);
    setMeasureCaption(panPreis, !name.isEmpty()
                                    ? text(QStringLiteral("optverrechnung"), {}, QStringLiteral("pro")) + u' ' + name
                                : Index == 1 ? text(QStringLiteral("optverrechnung"), {}, QStringLiteral("Preis"))
                                             : QString());
}

void artikel::txtmenge_LostFocus(int Index)
{
    NumberField *f = Index == 1 ? txtmenge1 : Index == 2 ? txtmenge2 : txtmenge3;
    QLabel *kopf = Index == 1 ? panpreis1 : Index == 2 ? panpreis2 : panpreis3;
    // The heading above the tier's prices is built from its quantity, so it has to be renewed once
    // a new quantity is accepted.
    if (check(f, QStringLiteral("txtmenge"), 1, [f] { return outside(f); }) && EingabeFehler == 0)
        kopf->setText(tierHeading(Index, f));
}

void artikel::txtPreis_LostFocus(int Spalte, int Index)
{
    NumberField *f = (Spalte == 0 ? txtPreis : Spalte == 1 ? txtpreis1 : Spalte == 2 ? txtpreis2 : txtpreis3)[Index];
    // The same message element serves all twenty price fields. Page -1 leaves the page in front as
    // it is.
    check(f, QStringLiteral("txtpreis"), -1, [f] { return outside(f); });
}

void artikel::txttmbasis_LostFocus()
{
    check(txttmbasis, QStringLiteral("txttmbasis"), 1, [this] { return outside(txttmbasis); });
}

void artikel::txttmzuschlag_LostFocus()
{
    check(txttmzuschlag, QStringLiteral("txttmzuschlag"), 1, [this] { return outside(txttmzuschlag, 0, 100); });
}

void artikel::txttmabschlag_LostFocus()
{
    check(txttmabschlag, QStringLiteral("txttmabschlag"), 1, [this] { return outside(txttmabschlag, 0, 100); });
}

void artikel::txtzeile_LostFocus()
{
    check(txtzeile, QStringLiteral("txtzeile"), 2, [this] { return outside(txtzeile, 0, 99); });
}

void artikel::txtspalte_LostFocus()
{
    check(txtspalte, QStringLiteral("txtspalte"), 2, [this] { return outside(txtspalte, 0, 99); });
}

void artikel::txtSollWert_GotFocus()
{
    // The target takes the decimals of the article's quantities while it is edited.
    const std::optional<Currency> n = txtkommamenge->value();
    // Leaves the format alone when the decimals are empty, negative, above 4 or not whole, which
    // keeps the index below within Muster. With 3 the target is edited as "###,###,##0.000"; with
    // 2.5 it keeps the format it had.
    if (!n || *n < Currency() || *n > Currency::fromDouble(4) || n->toDouble() != std::floor(n->toDouble()))
        return;
    txtSollWert->setFormat(Muster[int(n->toDouble())]);
}

void artikel::txtSollWert_LostFocus()
{
    check(txtSollWert, QStringLiteral("txtSollwert"), 2, [this] { return outside(txtSollWert); });
}

// ---- dialogs of the settings page ---------------------------------------------------------------

void artikel::cmdschrift_Click()
{
    // Opening the dialog counts as entering a field, even though the focus may never have been in
    // one.
    FeldBetreten();
    const std::optional<QFont> f = dialogs().chooseFont(txtText->font(), 5, 30, true);
    if (!f || f->family().isEmpty())
        return;
    // Starts from the present font and replaces just the attributes taken from the dialog, so its
    // other properties survive. The field beside the button shows the family alone, not size or
    // style.
    QFont neu = txtText->font();
    neu.setFamily(f->family());
    neu.setPointSizeF(f->pointSizeF());
    neu.setBold(f->bold());
    neu.setItalic(f->italic());
    neu.setUnderline(f->underline());
    neu.setStrikeOut(f->strikeOut());
    txtText->setFont(neu);
    txtschrift->setText(f->family());
    showWhetherChanged();
}

void artikel::chooseColour(ColorSwatch *feld)
{
    FeldBetreten();
    // The dialog does not start on the field's colour.
    if (const std::optional<QColor> c = dialogs().chooseColor(QColor(), QString()))
        feld->setColor(*c);
    // Also reached when the dialog was cancelled; the colour is then unchanged.
    showWhetherChanged();
}

void artikel::cmdhintergrund_Click()
{
    chooseColour(txthintergrund);
}

void artikel::cmdFarbe_Click()
{
    chooseColour(txtFarbe);
}

void artikel::cmdbild_Click()
{
    FeldBetreten();
    const QString datei = dialogs().openFile(
        QString(), QString(),
        qtFileFilter(QStringLiteral("Bitmaps (*.bmp)|*.bmp|Metafiles (*.wmf)|*.wmf|Symbole (*.ico)|*.ico|Cursor "
                                    "(*.cur)|*.cur|EMF-Dateien (*.emf)|*.emf|DIB-Dateien (*.dib)|*.dib")));
    // A cancelled dialog gives an empty name, and the picture path entered before is kept.
    if (!datei.isEmpty())
        txtbild->setText(datei);
    showWhetherChanged();
}

// ---- new, number, copy, delete -------------------------------------------------------------------

void artikel::neueartikelnummer()
{
    // Without a proposal the field keeps the text it has.
    if (const std::optional<QString> n = ArticleTable::proposedNumber(PlantDb::plantDatabase()))
        txtKuerzel->setText(*n);
}

void artikel::neuartikel()
{
    const QSqlDatabase db = PlantDb::plantDatabase();
    // Every stored field shows its preset, nothing of the article shown before: a part of the
    // table at a time, each followed by what the window derives from it.
    presetSection(Section::General);
    presetSection(Section::GroupAndUnit);
    presetSection(Section::Decimals);
    // The decimals must have been preset by now, as the formats are taken from these two fields.
    // An empty field counts as 0 decimals.
    MengenFormat(int(txtkommamenge->value().value_or(Currency()).toDouble()));
    PreisFormat(int(txtkommapreis->value().value_or(Currency()).toDouble()));
    presetSection(Section::Containers);
    presetSection(Section::Tiers);
    panpreis1->setText(tierHeading(1, txtmenge1));
    panpreis2->setText(tierHeading(2, txtmenge2));
    panpreis3->setText(tierHeading(3, txtmenge3));
    // The captions of the measure follow the unit and the containers just shown.
    cboEinheit_LostFocus();
    // The leave handlers are called here as procedures. Setting this before each further call
    // makes it run armed, whatever the previous one left behind.
    FeldPruefung = 1;
    cbogebinde1_LostFocus();
    FeldPruefung = 1;
    cbogebinde2_LostFocus();
    FeldPruefung = 1;
    presetSection(Section::PriceMeasure);
    // Has to follow the unit and container handlers, because it takes the name of the measure from
    // the captions they set.
    optverrechnung_Click(optverrechnung1->isChecked() ? 1 : 2);
    // Prices 0 in every active price list.
    PreiszeilenAnzahl = 0;
    ErstePreiszeile = 1;
    AktuellePreiszeile = 1;
    // Should this query throw, PreiszeilenAnzahl is already 0, so the count of the article shown
    // before does not remain.
    Preiszeilen = ArticleTable::priceRows(db, 0);
    PreiszeilenAnzahl = int(Preiszeilen.size());
    PreiszeileBetreten.fill(0);
    // The rows, their count and the first visible row must all be set before this, since it fills
    // the five visible rows from them.
    anzeigepreislisten();
    presetSection(Section::Settings);
    BeschriftungTM();
    txtschrift->clear();
    presetSection(Section::Rest);
}

void artikel::loeschenartikel()
{
    if (datArtikel->isEmpty())
        return;
    // No is passed as the default answer, and anything other than Yes leaves the article in place.
    if (dialogs().message(text(QStringLiteral("Allgemein"), QStringLiteral("löschen"), QStringLiteral("frage")),
                          MessageTitle(3), Dialogs::Icon::Question, Dialogs::Buttons::YesNo,
                          Dialogs::Answer::No) != Dialogs::Answer::Yes)
        return;
    const auto fehler = [this] {
        dialogs().message(text(QStringLiteral("Allgemein"), QStringLiteral("löschen"), QStringLiteral("fehler")),
                          MessageTitle(2), Dialogs::Icon::Critical);
    };
    try {
        const qint64 schluessel = datArtikel->value(datArtikel->currentRow(), QStringLiteral("lnummer")).toLongLong();
        // Documents and weighings keep the article's key: an article they name stays.
        const ArticleTable::References r = ArticleTable::references(PlantDb::plantDatabase(), schluessel);
        // Only kinds that occur are listed: with 3 movements and no weighings the message has one
        // line, for the movements. Nothing is deleted on this path.
        if (r.any()) {
            QString t = text(QStringLiteral("Allgemein"), QStringLiteral("löschen"), QStringLiteral("verwendet")) +
                        QStringLiteral("\n");
            if (r.movements > 0)
                t += QStringLiteral("\n") +
                     text(QStringLiteral("Allgemein"), QStringLiteral("löschen"), QStringLiteral("Bewegungen")) +
                     QStringLiteral(": ") + QString::number(r.movements);
            if (r.weighings > 0)
                t += QStringLiteral("\n") +
                     text(QStringLiteral("Allgemein"), QStringLiteral("löschen"), QStringLiteral("Wiegungen")) +
                     QStringLiteral(": ") + QString::number(r.weighings);
            dialogs().message(t, MessageTitle(2), Dialogs::Icon::Critical);
            return;
        }
        // A database error while counting the references or while removing ends in the same
        // message. It is not passed on, so the caller goes on to its reload.
        ArticleTable::remove(*datArtikel);
    } catch (const DbError &) {
        fehler();
    }
}

// ---- save --------------------------------------------------------------------------------------

namespace {

// Two sets of the article's column values alike, money by its amount.
bool gleich(const QList<QPair<QString, QVariant>> &a, const QList<QPair<QString, QVariant>> &b)
{
    const auto wert = [](const QVariant &v) {
        return v.metaType() == QMetaType::fromType<Currency>() ? QVariant(v.value<Currency>().raw()) : v;
    };
    // The columns are compared position by position, so both lists must come in the same order.
    // Both sides being built by recordFields() ensures this. A different number of columns counts
    // as a difference.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].first != b[i].first || wert(a[i].second) != wert(b[i].second))
            return false;
    return true;
}

} // namespace

bool artikel::showsLoadedValues(const QList<QPair<QString, QVariant>> &felder) const
{
    // Without a completed load the answer is false, which callers treat as changed. The key is
    // compared too, so values loaded for one article are never matched against another current
    // row.
    return m_shown && m_shown->priceRows == Preiszeilen &&
           m_shown->key == datArtikel->field(QStringLiteral("lnummer")).toLongLong() && gleich(m_shown->fields, felder);
}

bool artikel::changedSinceLoad()
{
    // New articles and copies, a half-finished load, a window where no field was entered, an empty
    // list and a read-only user all count as unchanged.
    if (Bearbeitungsmodus != WindowMode::Change || !LoadComplete || SpeicherStatus != 1 || datArtikel->isEmpty() ||
        m_NurLesenRecht == -1)
        return false;
    // Prices typed into the visible rows are copied back to Preiszeilen first; otherwise the
    // comparison would work on the old prices and miss them.
    speichernpreislisten();
    return !showsLoadedValues(recordFields());
}

void artikel::speichernartikel()
{
    if (!isVisible() || m_NurLesenRecht == -1)
        return;
    // A changed article whose load stopped half-way would be written back with what it lacks.
    if (Bearbeitungsmodus == WindowMode::Change && !LoadComplete)
        return;
    // The number of the window mode is handed on as ArticleTable::Save, so the values of the two
    // enumerations have to stay in step. Any mode other than these three stores nothing.
    const int modus = int(Bearbeitungsmodus);
    if (modus != 3 && modus != 4 && modus != 5)
        return;
    // Cleared before the return for an unchanged article, so that cmdok_Click takes such a save as
    // successful.
    SpeicherFehler = 0;
    speichernpreislisten();
    const auto felder = recordFields();
    // An article that shows what its load showed is not written again: its change stamp stays.
    if (Bearbeitungsmodus == WindowMode::Change && showsLoadedValues(felder))
        return;
    // What is saved is shown as the next load reads it back.
    m_shown.reset();
    // Held while the save works on the article list, and released on success as well as after a
    // DbError. A new way out of this block has to release it too.
    LadenSperre = 1;
    try {
        ArticleTable::save(*datArtikel, ArticleTable::Save(modus), felder, Preiszeilen, m_record);
        LadenSperre = 0;
    } catch (const DbError &e) {
        LadenSperre = 0;
        // Makes cmdok_Click stop before it reloads, so the entries stay on the screen. m_shown is
        // already empty, so the next attempt is not skipped as unchanged.
        SpeicherFehler = 1;
        // A duplicate key is put down to the short name: the user gets a message of its own and is
        // taken to that field on the first page.
        if (e.kind == DbError::Kind::DuplicateKey) {
            dialogs().message(
                text(QStringLiteral("Allgemein"), QStringLiteral("speichern"), QStringLiteral("vorhanden1")) +
                    QStringLiteral("\n\n") +
                    text(QStringLiteral("Allgemein"), QStringLiteral("speichern"), QStringLiteral("vorhanden2")),
                MessageTitle(2), Dialogs::Icon::Critical);
            tabArtikel->setCurrentIndex(0);
            txtKuerzel->setFocus(Qt::OtherFocusReason);
            return;
        }
        reportError(QStringLiteral("speichern"), e);
    }
}

// ---- commands ------------------------------------------------------------------------------------

void artikel::cmdneu_Click()
{
    // From here on the fields no longer show the loaded article, so they must not be compared with
    // it.
    m_shown.reset();
    Bearbeitungsmodus = WindowMode::New;
    setWindowTitle(text(QStringLiteral("neu"), {}, {}, 1));
    AktivierenArtikel(1);
    try {
        neuartikel();
        funktionenartikel();
        // The number comes after neuartikel, which resets the stored fields and would wipe a
        // number proposed earlier.
        neueartikelnummer();
    } catch (const DbError &e) {
        reportError(QStringLiteral("neu"), e);
    }
    tabArtikel->setCurrentIndex(0);
    txtKuerzel->setFocus(Qt::OtherFocusReason);
}

void artikel::cmdkopieren_Click()
{
    // Unlike cmdneu_Click this does not call neuartikel: the fields keep the values of the article
    // shown, and just the number is proposed anew.
    m_shown.reset();
    Bearbeitungsmodus = WindowMode::Copy;
    setWindowTitle(text(QStringLiteral("kopieren"), {}, {}, 1));
    funktionenartikel();
    try {
        neueartikelnummer();
    } catch (const DbError &e) {
        reportError(QStringLiteral("neu"), e);
    }
    tabArtikel->setCurrentIndex(0);
    txtKuerzel->setFocus(Qt::OtherFocusReason);
}

void artikel::cmdloeschen_Click()
{
    Bearbeitungsmodus = WindowMode::Deleting;
    loeschenartikel();
    try {
        // Decided by the list, not by whether something was deleted. After a No, or when the
        // article is in use, the current article is simply loaded again; once the last one is
        // gone, the presets are shown.
        if (datArtikel->isEmpty()) {
            neuartikel();
            AktivierenArtikel(0);
        } else {
            ladenartikel();
        }
    } catch (const DbError &e) {
        reportError(QStringLiteral("laden"), e);
    }
    // Stands after the catch, so the window returns to changing even when the reload failed.
    Bearbeitungsmodus = WindowMode::Change;
}

void artikel::cmdok_Click()
{
    // A change of the shown article is stored as leaving it would store it, and shown as stored.
    const bool aendern = Bearbeitungsmodus == WindowMode::Change && !datArtikel->isEmpty();
    // Leaves other modes, and changing with an empty list, without any effect.
    if (!aendern && Bearbeitungsmodus != WindowMode::New && Bearbeitungsmodus != WindowMode::Copy)
        return;
    kontrollierenartikel();
    if (EingabeFehler == 1)
        return;
    speichernartikel();
    if (SpeicherFehler == 1)
        return;
    // `aendern` was fixed before the save. A changed article is reloaded in place, while a new one
    // or a copy must first be found in the list and gets its load through the callback.
    if (aendern)
        ladenartikel();
    else
        showStoredRow(Bearbeitungsmodus, *datArtikel, [this] { ladenartikel(); });
    // Commands and title follow last, once the mode and the article shown are settled.
    funktionenartikel();
    ueberschrift();
}
