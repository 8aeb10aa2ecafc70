/*
 * Lists the weighings of a period, narrowed by controls that are partly created at run time from
 * Wiegungsauswahl::listen(). The order of that table ties everything together: entry i belongs to
 * listen[i] and alleKnoepfe[i], both when the lists are filled and when their keys become
 * conditions. Setting the period or leaving a date field runs FilterlistenFuellen, which also
 * resets the dry-matter range and the directions. GlobalerFilter then combines all the controls
 * into one condition and opens the report rows.
 */
#include "auswiegungen.h"

#include "reports/reporthost.h"
#include "reports/reportoutput.h"

#include "common/plantdb.h"
#include "platform/dberror.h"
#include "ui/datefield.h"
#include "ui/filterlist.h"
#include "ui/formsupport.h"
#include "ui/numberfield.h"
#include "ui/taborder.h"
#include "ui/waitcursor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>

namespace {

// Decodes as UTF-8, so umlauts in the captions and column names of the tables come out right.
QString s(const char *t)
{
    return QString::fromUtf8(t);
}

} // namespace

AusWiegungen::AusWiegungen(QWidget *parent) : Zeitraumauswertung(QStringLiteral("AusWiegungen"), {}, parent)
{
    setWindowTitle(QStringLiteral("Auswertung Wiegungen"));
    Ui::AusWiegungenAuswahl::setupUi(choiceContainer());
    for (NumberField *f : {txtTMVon, txtTMBis}) {
        f->setFormat(QStringLiteral("##0.00"));
        f->setRange(Currency::fromInt(0), Currency::fromInt(100));
    }

    // The tare modes and the master-row lists are arrays of controls, placed into the form's
    // empty `artLayout` and `listenRaster`.
    static const char *const Arten[] = {"nicht zugeordnet", "Voll+Leergewicht", "Voll+Leerwiegung", "Leerwiegung"};
    // The index i serves as part of the object name, as the argument of chkart_Click and, in
    // GlobalerFilter, as the value compared with Leergewichtverwenden. Reordering the captions
    // would therefore change which weighings a box selects.
    for (int i = 0; i < 4; ++i) {
        auto *c = new QCheckBox(s(Arten[i]), fraArt);
        c->setObjectName(QStringLiteral("chkart%1").arg(i));
        artLayout->addWidget(c);
        chkart << c;
        connect(c, &QCheckBox::clicked, this, [this, i] { chkart_Click(i); });
    }
    const QList<Wiegungsauswahl::Liste> &l = Wiegungsauswahl::listen();
    for (int i = 0; i < l.size(); ++i) {
        FilterList *liste = nullptr;
        QPushButton *alle = nullptr;
        const QString name = s(l[i].name);
        // mid(3) drops the prefix "lst", so lstArtikel gets the frame fraArtikel. listenRahmen
        // hands back the new list and button through its last two arguments.
        QGroupBox *fra =
            listenRahmen(QStringLiteral("fra") + name.mid(3), s(l[i].rahmen), name, s(l[i].knopf), liste, alle);
        // Four frames to a row: index 5 goes to row 1, column 1.
        listenRaster->addWidget(fra, i / 4, i % 4);
        listen << liste;
        alleKnoepfe << alle;
        connect(alle, &QPushButton::clicked, liste, &FilterList::selectAll);
        enterChain(liste);
    }
    resize(820, 600);

    for (NumberField *f : {txtTMVon, txtTMBis}) {
        enterChain(f);
        // Queued, so the message comes after the field has finished the event that found the entry
        // invalid, not in the middle of it.
        connect(
            f, &EntryField::invalidEntry, this, [this, f] { FeldFehlerMelden(this, f); }, Qt::QueuedConnection);
    }
    for (DateField *f : {txtDatumVon, txtDatumBis})
        onLostFocus(f, [this] {
            WaitCursor warten;
            FilterlistenFuellen();
        });

    // The lists go after the dry matter, the tare modes after the directions.
    QList<QWidget *> kette{txtTMBis};
    // Each list is followed by its own button, then by the next list.
    for (int i = 0; i < listen.size(); ++i)
        kette << listen[i] << alleKnoepfe[i];
    TabOrder::apply(kette);
    kette = {chkAus};
    for (QCheckBox *c : chkart)
        kette << c;
    TabOrder::apply(kette);
    // Needs the boxes created above; the last of them leads on to the print controls.
    tabToPrintGroup(chkart.last());
}

QString AusWiegungen::reportFilter() const
{
    return QStringLiteral("Vorgänge_Wiegungen_Liste");
}

QString AusWiegungen::allQuery() const
{
    // One look-up in the index on the date.
    return QStringLiteral("SELECT min(Datum) FROM Wiegungen");
}

void AusWiegungen::initialSelection()
{
    // Two boxes ticked at the start. From then on chkart_Click sees to it that at least one stays
    // ticked, which GlobalerFilter relies on.
    chkart[1]->setChecked(true);
    chkart[2]->setChecked(true);
}

void AusWiegungen::periodSet()
{
    WaitCursor warten;
    FilterlistenFuellen();
}

QWidget *AusWiegungen::firstSelection()
{
    return txtTMVon;
}

QWidget *AusWiegungen::enterSuccessor(QObject *watched)
{
    if (watched == txtTMVon)
        return txtTMBis;
    if (watched == txtTMBis)
        return listen.first();
    // A widget that is no FilterList casts to null, which is not in `listen`, so i becomes -1 and
    // the result nullptr. Among seven lists, index 6 has no next one and leads to cboLLFilter.
    const int i = listen.indexOf(qobject_cast<FilterList *>(watched));
    if (i >= 0)
        return i + 1 < listen.size() ? static_cast<QWidget *>(listen[i + 1]) : cboLLFilter;
    return nullptr;
}

void AusWiegungen::chkart_Click(int index)
{
    // The signal arrives after the box has changed, so an unticked box here is one the user has
    // just cleared. It is ticked again only if the loop finds no other; setChecked emits no
    // `clicked`, so this does not call itself.
    if (chkart[index]->isChecked())
        return;
    for (QCheckBox *c : chkart)
        if (c->isChecked())
            return;
    chkart[index]->setChecked(true);
}

void AusWiegungen::FilterlistenFuellen()
{
    const QSqlDatabase db = PlantDb::plantDatabase();
    const SqlFilter periode = Wiegungsauswahl::zeitraum(txtDatumVon->value(), txtDatumBis->value());
    // The lists not filled when a read fails stay empty.
    qsizetype gefuellt = 0;
    try {
        const QList<Wiegungsauswahl::Liste> &l = Wiegungsauswahl::listen();
        for (int i = 0; i < l.size(); ++i) {
            // A list read under the same change stamp is the one on show: its entries stay.
            listen[i]->replaceEntries(Wiegungsauswahl::verwendet(db, l[i], periode));
            listen[i]->selectAll();
            // Counts a list only once it is complete. If reading list 3 fails, the value is still
            // 3: lists 0 to 2 keep their new entries and those from 3 on are cleared. A failure
            // after the loop clears none.
            gefuellt = i + 1;
        }
        const Wiegungsauswahl::Range b = Wiegungsauswahl::tmBereich(db, periode);
        // Overwrites the bounds the user typed; the direction boxes below are likewise set anew by
        // every refill.
        txtTMVon->setValue(b.von);
        txtTMBis->setValue(b.bis);
        const Wiegungsauswahl::Richtungen r =
            Wiegungsauswahl::vorhandeneRichtungen(db, periode, Wiegungsauswahl::richtungen(db));
        chkEin->setChecked(r.ein);
        chkAus->setChecked(r.aus);
    } catch (const DbError &e) {
        for (qsizetype i = gefuellt; i < listen.size(); ++i)
            listen[i]->clear();
        reportError(QStringLiteral("anzeige"), e);
    }
}

void AusWiegungen::GlobalerFilter()
{
    KeineDaten = 0;
    const QSqlDatabase db = PlantDb::plantDatabase();
    SqlFilter f = Wiegungsauswahl::zeitraum(txtDatumVon->value(), txtDatumBis->value());
    // Bounds the user emptied or typed wrong leave no range to compare with.
    const std::optional<Currency> von = txtTMVon->value();
    const std::optional<Currency> bis = txtTMBis->value();
    if (!von || !bis || (!chkEin->isChecked() && !chkAus->isChecked())) {
        frmAus9().datLL1 = RowCopy();
        globalerFilterFehler();
        return;
    }
    // A weighing without dry matter has no value to lie outside the range: it stays listed.
    f.add(QStringLiteral("(\"Wiegungen\".TM IS NULL OR \"Wiegungen\".TM BETWEEN ? AND ?)"), {von->raw(), bis->raw()});
    Wiegungsauswahl::Richtungseinstellung einstellung;
    try {
        // Read anew for each report, since both the direction condition and the `Richtunglinks`
        // field at the end depend on it.
        einstellung = Wiegungsauswahl::richtungen(db);
    } catch (const DbError &) {
        frmAus9().datLL1 = RowCopy();
        globalerFilterFehler();
        return;
    }
    // An empty text means the ticked directions need no condition.
    if (const QString r = Wiegungsauswahl::richtungsbedingung(chkEin->isChecked(), chkAus->isChecked(), einstellung);
        !r.isEmpty())
        f.add(r);
    QVariantList arten;
    for (int i = 0; i < chkart.size(); ++i)
        if (chkart[i]->isChecked())
            arten << i;
    // The ticked indices are the values themselves: the initial state binds 1 and 2. The array is
    // not empty, because chkart_Click keeps one box ticked.
    f.add(ReportFilter::inListe(QStringLiteral("\"Wiegungen\".Leergewichtverwenden"), int(arten.size())), arten);
    const QList<Wiegungsauswahl::Liste> &l = Wiegungsauswahl::listen();
    for (int i = 0; i < l.size(); ++i) {
        // Skipping an unrestricting list keeps weighings whose reference is empty or not offered
        // in it.
        if (!listen[i]->restricts())
            continue;
        QVariantList keys;
        for (qint64 k : listen[i]->selectedKeysLastToFirst())
            keys << k;
        if (keys.isEmpty())
            f.in(s(l[i].referenz), keys);
        else
            f.add(ReportFilter::inListe(QStringLiteral("\"Wiegungen\".") + Db::quotedName(s(l[i].referenz)),
                                        int(keys.size())),
                  keys);
    }
    // A restricting list with nothing selected ends here, without a query and with the earlier
    // rows replaced by an empty copy.
    if (f.matchesNothing()) {
        frmAus9().datLL1 = RowCopy();
        globalerFilterFehler();
        return;
    }
    StepError fehler;
    const RowCount z = zeilenOeffnen([&](const QString &ordnung) { return Wiegungsauswahl::abfrage(db, f, ordnung); },
                                     Wiegungsauswahl::spalten(db), f.binds(), fehler);
    // Cancelling ends quietly, with KeineDaten still 0; finding no rows and a failed query share
    // the message below.
    if (z == RowCount::Cancelled)
        return;
    if (z != RowCount::Da) {
        globalerFilterFehler();
        return;
    }
    // `links` may hold no value, so it is tested before it is dereferenced.
    if (einstellung.links)
        LLFelderAusRecordset(1, false, QStringLiteral("Richtunglinks"), *einstellung.links);
}

void AusWiegungen::cmdLL_Click()
{
    listeDrucken();
}
