/*
 * Selects addresses and puts them out as a list, form letters, labels or a string of e-mail
 * addresses on the clipboard. `parameter` describes tables, columns and region lists to the base,
 * which runs the selection, while the overrides here add role, activity and e-mail conditions and
 * the variables of the print. Printing and `cmdEMail_Click` share the report host's `datLL1`, so
 * collecting addresses replaces the rows held there. The positions of the entries in the choice
 * boxes carry meaning: `filterEntries`, `listsLoaded` and `aktivitaet` must change together.
 */
#include "auskunden.h"

#include "reports/reporthost.h"
#include "reports/reportoutput.h"

#include "common/texte.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/globals.h"
#include "ui/filterlist.h"
#include "ui/reportauswahl.h"
#include "ui/waitcursor.h"

#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include <algorithm>

namespace {

// The members are filled by position, so the order of the groups and of the values in each entry
// must follow `StammParameter`. The postcode list is the one region list without a table and
// columns of its own, hence its three null pointers.
StammParameter parameter()
{
    return {"AusKunden",
            "Auswertung Kunden",
            "Kunden",
            "tabKunden",
            "grdKunden",
            "datkunden",
            "Aus_grdKunden",
            "Kürzel",
            {{"Status", "Status", "status", false},
             {"Kürzel", "Kürzel", "Kürzel", true},
             {"Name", "Namenszeile", "Name,Vorname", true},
             {"Straße", "Straße", "Straße,Ort,Name,Vorname", true},
             {"Plz", "Plz", "Plz,Name,Vorname", true},
             {"Ort", "Ort", "Ort,Name,Vorname", true},
             {"Branche", "Branche", "Branche,Name,Vorname", true},
             {"Namezusatz", "Namezusatz", "Namezusatz,Name,Vorname", true},
             {"Kontaktperson", "Kontaktperson", "Kontaktperson,Name,Vorname", true},
             {"UID", "UID", "UID,Name,Vorname", true},
             {"Telefon", "Telefon", "Telefon,Name,Vorname", true},
             {"Telefax", "Telefax", "Telefax,Name,Vorname", true},
             {"Mobil", "Mobil", "Mobil,Name,Vorname", true},
             {"Email", "Email", "Email,Name,Vorname", true},
             {"Internet", "Internet", "Internet,Name,Vorname", true},
             {"Geschäftszeit", "Geschäftszeit", "Geschäftszeit,Name,Vorname", true}},
            {{"lstStaaten", "Staaten", "cmdStaaten", "Staaten", "bezeichnung", "bezeichnung", "Staat"},
             {"lstLand", "Länder", "cmdLand", "Länder", "bezeichnung", "bezeichnung", "Land"},
             {"lstBezirke", "Bezirke", "cmdBezirke", "Bezirke", "bezeichnung", "bezeichnung", "Bezirk"},
             {"lstPLZ", "PLZ", "cmdPLZ", nullptr, nullptr, nullptr, "Plz"}},
            {"Kürzel,Name", "Name,Kürzel", "Plz,Ort,Kürzel", "Ort,Plz,Kürzel", "Staat,Land,Bezirk,Plz,Kürzel"},
            "Allgemein_Kunden_Liste",
            "Allgemein_Kunden_Serienbrief",
            true};
}

} // namespace

AusKunden::AusKunden(QWidget *parent) : Stammauswertung(parameter(), parent)
{
    // Creates this window's own controls; they must exist before the lines below move them into
    // the base's layouts.
    Ui::AusKunden::setupUi(this);
    cboFilter->setObjectName(QStringLiteral("cboKunden"));
    opt2->setText(QStringLiteral("Serienbrief"));

    // The e-mail choice sits beside the role filter.
    auto *l1 = static_cast<QGridLayout *>(panTab1->layout());
    // Taken out of its old cell first, so that the grid holds the box only once when it is added
    // again in column 1.
    l1->removeWidget(cboFilter);
    l1->addWidget(cboFilter, 0, 1);
    l1->addWidget(panEMail, 0, 2, Qt::AlignRight);
    l1->addWidget(cboEMail, 0, 3);

    zusatzLayout->addWidget(panAnordnung);
    zusatzLayout->addWidget(cboAnordnung);
    modusLayout->addWidget(opt3);
    // The index of the close button is looked up again for the spacing, because inserting the
    // e-mail button moves it: with close at 5, the button goes to 5, close becomes 6, and the gap
    // goes in at 6 between the two.
    unten->insertWidget(unten->indexOf(cmdschliessen), cmdEMail);
    unten->insertSpacing(unten->indexOf(cmdschliessen), 12);

    setTabOrder(cboFilter, cboEMail);
    setTabOrder(cboSortierung, cboAnordnung);
    setTabOrder(opt2, opt3);
    setTabOrder(cboLLFilter, cmdEMail);
    // `enterSuccessor` has a branch for each of these three; the event filter lets the window see
    // their key events.
    for (QWidget *w :
         {static_cast<QWidget *>(cboEMail), static_cast<QWidget *>(cboAnordnung), static_cast<QWidget *>(opt3)})
        w->installEventFilter(this);

    connect(opt3, &QRadioButton::clicked, this, &AusKunden::opt3_Click);
    connect(cmdEMail, &QPushButton::clicked, this, &AusKunden::cmdEMail_Click);
}

QStringList AusKunden::filterEntries() const
{
    // The role filter speaks as the address window does.
    QStringList out;
    // Six groups of three entries, the first without a role and then one for each role. Text
    // number n lands at index n - 1, which `aktivitaet` splits again into role and activity.
    for (int i = 1; i <= 18; ++i)
        out << Texte::textlesen(QStringLiteral("Kunden"), QStringLiteral("Filtereintrag%1").arg(i));
    return out;
}

void AusKunden::listsLoaded()
{
    // Fills a box with the numbered texts 1 to n and selects the first, with signals blocked so
    // that no selection runs on a half-filled box.
    const auto fuellen = [this](QComboBox *c, const QString &element, int n) {
        const QSignalBlocker b(c);
        c->clear();
        for (int i = 1; i <= n; ++i)
            c->addItem(text(element + QString::number(i)));
        c->setCurrentIndex(0);
    };
    // The order of the three texts is fixed by `aktivitaet`: index 0 sets no condition, 1 asks for
    // an empty address, 2 for a non-empty one.
    fuellen(cboEMail, QStringLiteral("EMail"), 3);
    fuellen(cboAnordnung, QStringLiteral("Anordnung"), 2);
}

// Columns count from 0 in the order of the column table in `parameter`, so 2 is the name there;
// moving entries in that table means changing this number.
QString AusKunden::filterField(int spalte) const
{
    // The name column shows the written name line but narrows by the surname.
    return spalte == 2 ? QStringLiteral("Name") : Stammauswertung::filterField(spalte);
}

// Adds the conditions for one entry of the role filter. Index 7 gives role 7 / 3 = 2 and activity
// 7 % 3 = 1, so "ZuordnungLieferant = 1" and "aktiv = 0"; index 8 keeps the role alone.
void AusKunden::aktivitaet(SqlFilter &f, int index) const
{
    static const char *const Rolle[] = {nullptr,
                                        "Zuordnungkunde",
                                        "ZuordnungLieferant",
                                        "Zuordnunginteressent",
                                        "ZuordnungEigentuemer",
                                        "ZuordnungMitarbeiter"};
    static const char *const Aktiv[] = {" = 1", " = 0", " >= 0"};
    // A box without a selection hands in -1; it is treated like entry 0, the active addresses of
    // any role.
    index = std::clamp(index, 0, 17);
    const char *rolle = Rolle[index / 3];
    const int art = index % 3;
    // "All" of a role tests the role alone.
    if (rolle)
        f.add(spalte(QString::fromLatin1(rolle)) + QStringLiteral(" = 1"));
    // Without a role, the third entry still adds "aktiv >= 0", so a row whose `aktiv` is NULL does
    // not match.
    if (!rolle || art < 2)
        f.add(spalte(QStringLiteral("aktiv")) + QString::fromLatin1(Aktiv[art]));
    // The e-mail choice follows the role, before the regions; an address without any value is in
    // neither of its restricting entries.
    const int email = cboEMail->currentIndex();
    if (email == 1)
        f.add(spalte(QStringLiteral("EMail")) + QStringLiteral(" = ''"));
    else if (email == 2)
        f.add(spalte(QStringLiteral("EMail")) + QStringLiteral(" <> ''"));
}

QString AusKunden::printOrder() const
{
    return auswahlOrdnung();
}

// Form letters count as labels here as well, so both kinds answer true and only the plain list
// answers false.
bool AusKunden::etiketten() const
{
    return opt2->isChecked() || opt3->isChecked();
}

// Also used by `cmdEMail_Click`, which appends a WHERE clause directly; the text must therefore
// end after the join, without a condition or an order.
QString AusKunden::labelQuery() const
{
    // An address whose state row is missing still prints.
    return QStringLiteral(
        "SELECT \"Kunden\".*, \"Staaten\".\"bezeichnung\" AS bezeichnung FROM \"Kunden\" LEFT JOIN \"Staaten\" "
        "ON \"Staaten\".\"lnummer\" = \"Kunden\".\"Staat\"");
}

void AusKunden::extraVariables(Report::ReportEngine &engine)
{
    // With no arrangement selected the index is -1, which is passed on as 0, the first
    // arrangement.
    engine.defineVariable(QStringLiteral("Anordnung"), QString::number(std::max(0, cboAnordnung->currentIndex())),
                          Report::ValueType::Number);
}

void AusKunden::labelVariables()
{
    // Letters and labels both need the arrangement; the variables under "Betrieb1" are added for
    // letters only.
    extraVariables(frmAus9().ListLabel1);
    if (opt2->isChecked())
        LLSatzVariablenDefinieren(false, this, QStringLiteral("Betrieb1"), 0);
}

void AusKunden::opt3_Click()
{
    int index = 0;
    // The chooser gets the label templates before `kindChosen` runs, so that it finds the
    // templates of the new kind.
    ReportAuswahlFuellen(this, QString(), QStringLiteral("Allgemein_Kunden_Kundenetiketten"), index);
    kindChosen();
}

void AusKunden::cmdLL_Click()
{
    // Read before the base runs, because that call can change the mode; the change from set-up to
    // printing is what the test below looks for.
    const bool einrichtung = druck->modus() == Ausgabemodus::Druckereinrichtung;
    Stammauswertung::cmdLL_Click();
    // After a set-up that ran, the job of the mode chosen in the list follows at once; without a
    // chosen mode nothing more runs until one is chosen.
    if (einrichtung && druck->modus() == Ausgabemodus::Drucken) {
        const int index = druck->cboLL->currentIndex();
        if (index < 0)
            druck->setModus(-1);
        else
            druck->cboLL_Click(index);
    }
}

void AusKunden::cmdEMail_Click()
{
    // Stays empty when nothing is chosen, no row matches or no row has a usable address, so one
    // message below serves all three cases.
    QString gesammelt;
    {
        // The inner block ends the wait cursor before either of the closing messages opens.
        WaitCursor warten;
        const SqlFilter f = AuswahlBedingung();
        if (!f.matchesNothing()) {
            try {
                ReportHost &h = frmAus9();
                h.datLL1 = RecordsetOeffnen(labelQuery() + f.whereClause(), f.binds());
                for (h.datLL1.moveFirst(); !h.datLL1.eof(); h.datLL1.moveNext()) {
                    const QString adresse = h.datLL1.field(QStringLiteral("EMail")).toString();
                    // Blank and missing addresses fail this test as well. Each accepted one is
                    // trimmed and closed with a semicolon, so two give "a@b;c@d;" with one at the
                    // end too.
                    if (adresse.contains(u'@'))
                        gesammelt += adresse.trimmed() + u';';
                }
            } catch (const DbError &e) {
                // The wait cursor's scope is still open here, so it is ended by hand before the
                // error shows.
                warten.restore();
                reportError(QStringLiteral("cmdEMail"), e);
                return;
            }
        }
    }
    if (gesammelt.isEmpty()) {
        // Returning from here leaves the clipboard as it was.
        dialogs().message(text(QStringLiteral("cmdEMail"), {}, QStringLiteral("fehler")) + u' ', g().MeldungTitel2,
                          Dialogs::Icon::Critical);
        return;
    }
    QClipboard *c = QGuiApplication::clipboard();
    c->clear();
    c->setText(gesammelt);
    dialogs().message(text(QStringLiteral("cmdEMail"), {}, QStringLiteral("ok")) + u' ' + gesammelt, g().MeldungTitel5,
                      Dialogs::Icon::Information);
}

QWidget *AusKunden::enterSuccessor(QObject *watched)
{
    if (watched == cboFilter)
        return cboEMail;
    if (watched == cboEMail)
        return listen.first();
    if (watched == cboSortierung)
        return cboAnordnung;
    // Enter goes to the kind that is checked; the label button is also the fallback when neither
    // of the other two is.
    if (watched == cboAnordnung)
        return opt1->isChecked() ? opt1 : opt2->isChecked() ? opt2 : opt3;
    if (watched == opt3) {
        // The role filter sits on the first tab, which must be in front before the box can take
        // the focus.
        tab->setCurrentIndex(0);
        return cboFilter;
    }
    return Stammauswertung::enterSuccessor(watched);
}
