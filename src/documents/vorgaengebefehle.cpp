// The journal's commands that act on the records of the list: delete, import, print, and the
// conversion and invoicing windows.

#include "vorgaenge.h"

#include "auswiegungen.h"
#include "journalloeschen.h"

#include "common/documentconversion.h"
#include "common/documentstore.h"
#include "common/documenttexts.h"
#include "vorgaenge1.h"

#include "common/datacontrol.h"
#include "common/file.h"
#include "common/journalimports.h"
#include "common/plantdb.h"
#include "common/steps.h"
#include "common/texte.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dberror.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/globals.h"
#include "platform/numberederror.h"
#include "platform/report/printercatalog.h"
#include "platform/report/printeroutput.h"
#include "platform/report/reportcodes.h"
#include "reports/belegdruck.h"
#include "reports/belegpositionen.h"
#include "reports/druckerslots.h"
#include "reports/reportoutput.h"
#include "reports/vertragsvariablen.h"
#include "ui/filtergrid.h"
#include "ui/reportauswahl.h"
#include "ui/waitcursor.h"
#include "ui/windowfactory.h"

#include <QComboBox>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlQuery>

namespace {

// This name is the key under which the file looks up its texts and messages. The three names below
// it are template names without the ".lst" ending, which vorlageVorhanden adds itself.
const QString Formular = QStringLiteral("vorgänge");
const QString FillingFormFilter = QStringLiteral("Vorgänge_Befuellungen_Formular");
const QString WeighingTicketFormFilter = QStringLiteral("Vorgänge_Wiegungen_Formular");
const QString ContractFormFilter = QStringLiteral("Vorgänge_Vertrag_Formular");

// Decides in cmdLL_Click whether a journal kind is printed through belegVorbereiten. The pairs 7/8
// and 17/18 belong together: the editor's save stores a document of kind 7 or 17 one number higher
// when cash is ticked, so a kind 7 becomes 8 and must still count as a document here.
bool isDocument(int art)
{
    static const QList<int> belege{1, 2, 3, 4, 7, 8, 13, 14, 17, 18};
    return belege.contains(art);
}

// The form a weighing ticket or a contract prints on. One stored without a form (an older plant,
// a takeover) prints on the form the document settings give its kind, where a template answers
// that name, else on the kind's shipped template, as a document without a form does.
QString formOrDefault(const QVariant &gespeichert, int einstellung, const QString &vorgabe)
{
    // Trimming serves the test alone: a name of blanks counts as none, but a real name is returned
    // exactly as stored, without a look at whether its template exists.
    if (!gespeichert.toString().trimmed().isEmpty())
        return gespeichert.toString();
    // The names on offer are read first because a wish counts only if it is among them. A form in
    // the settings whose template has since gone is thereby passed over without an error.
    const QStringList angebot = ReportTemplates(vorgabe, QString());
    QSqlQuery q(PlantDb::databaseOrError());
    if (const DbError e =
            Db::query(q, QStringLiteral("SELECT Drucker FROM Einstellungformulare WHERE nummer = ?"), {einstellung}))
        throw e;
    QStringList wunsch;
    if (q.next() && !q.value(0).toString().trimmed().isEmpty())
        wunsch << q.value(0).toString().trimmed();
    // The shipped name goes in last, so the settings win whenever both names are on offer.
    wunsch << vorgabe;
    // The wishes form the outer loop, so their order decides and not the order of the templates.
    // The spelling returned is that of the template: a wish "brief" finds "Brief" and yields
    // "Brief".
    for (const QString &w : std::as_const(wunsch))
        for (const QString &e : angebot)
            if (e.compare(w, Qt::CaseInsensitive) == 0)
                return e;
    // Neither wish was found: the first template on offer is taken. With no template at all the
    // shipped name goes back unchecked, and a caller has to test for the file itself.
    return angebot.isEmpty() ? vorgabe : angebot.first();
}

// The one row a print reads, its cursor on it; a row that is gone fails as the record would.
RowCopy satz(const QString &sql, const QVariant &wert)
{
    // The value is bound as a parameter, so the SQL text passed in must hold exactly one
    // placeholder.
    RowCopy r = RecordsetOeffnen(sql, {wert});
    if (r.isEmpty())
        ReportFehler::werfen(Fehlernummer::NoCurrentRecord);
    r.moveFirst();
    return r;
}

// The stored printer position of a row of the form settings; Null when there is no such row.
QVariant printerSetting(int nummer)
{
    // The Null for a missing row is meant for druckerAnwenden, which then leaves the current
    // printer as it is.
    const RowCopy r =
        RecordsetOeffnen(QStringLiteral("SELECT formular FROM Einstellungformulare WHERE Nummer = ?"), {nummer});
    return r.isEmpty() ? QVariant() : r.value(0, 0);
}

// A number the print needs: a Null is a failure, as the old run-time's was.
int zahl(const QVariant &v)
{
    if (v.isNull())
        throw NumberedError::nullValue();
    return v.toInt();
}

// The record's number as the user sees it, for the export's file name (a number column of the
// record, never its key).
QString nummerText(const QVariant &v)
{
    // Going through a double with no decimals gives 1234567 as "1234567" and never in exponent
    // form, which would spoil the file name. A Null comes out as "0" and is no failure here,
    // unlike in zahl.
    return QString::number(v.toDouble(), 'f', 0);
}

} // namespace

// What one record's print needs: the template, the printer's copies, the export name and the
// rows the job reads.
struct vorgaenge::Druckauftrag
{
    // One of the Ausgabemodus values, or -1 when the button's tag is no number; druckAusfuehren
    // then falls to its default branch and outputs nothing.
    int modus = 0;
    // Used only when printing to paper. The filling form never sets it and so keeps this one copy.
    int kopien = 1;
    QString exportPrefix;
    QString nummer;
    // The table whose row is declared as record variables, and that row.
    QString tabelle;
    // Serves twice in druckAusfuehren: as the row declared as record variables and, while
    // conditionOnly holds, as the key in the report's filter.
    qint64 schluessel = 0;
    // True limits the report to the row with schluessel. The weighing ticket clears it, because
    // its job may cover several weighings and a filter on one key would drop the others.
    bool conditionOnly = true;
    // What the job adds to the rows it prints (a document's positions); none for the others.
    ReportDataSource *quelle = nullptr;
};

// ---- Selection ------------------------------------------------------------------------------

QList<qint64> vorgaenge::auswahlListe(bool mitAuswahl) const
{
    // The current record comes first, followed by the other selected ones in the grid's order:
    // with 5 current and 3, 5, 8 selected the result is 5, 3, 8. The current record is in the list
    // even when it lies outside the selection. A key of 0 means there is no current record and is
    // left out.
    QList<qint64> liste;
    const qint64 aktuell = aktuellerSchluessel();
    if (aktuell != 0)
        liste << aktuell;
    if (!mitAuswahl)
        return liste;
    if (FilterGrid *grd = JournalGridHolen())
        for (const qint64 k : grd->selectedKeys())
            if (k != aktuell && !liste.contains(k))
                liste << k;
    return liste;
}

bool vorgaenge::aktuellerAusserhalbAuswahl() const
{
    // Answers true only when something is selected and the current record is not part of it. An
    // empty selection, or no grid, gives false, since there is then nothing the current record
    // could lie outside of.
    const FilterGrid *grd = JournalGridHolen();
    if (!grd)
        return false;
    const QList<qint64> ausgewaehlt = grd->selectedKeys();
    return !ausgewaehlt.isEmpty() && !ausgewaehlt.contains(aktuellerSchluessel());
}

// ---- Delete ---------------------------------------------------------------------------------

void vorgaenge::cmdloeschen_Click()
{
    Globals &gl = g();
    const int art = gl.JournalArt;
    // The kinds 43 to 47 skip the blocker and source checks below, which ask DocumentStore about
    // documents, and they leave Eingabeart untouched.
    const bool eigeneTabelle = art >= 43 && art <= 47;
    WaitCursor warten;
    if (!eigeneTabelle)
        gl.Eingabeart.clear();
    if (!darfAendern(art))
        return;
    // The keys are fixed before the question is asked, so what the user confirms is what gets
    // deleted, even if the cursor moves meanwhile.
    const QList<qint64> liste = !datvorgaenge->isEmpty() ? auswahlListe(true) : QList<qint64>{};
    // A converted document gives its sources back what it took off them: the question names them.
    QStringList quellen;
    if (!eigeneTabelle)
        for (const qint64 schluessel : liste) {
            // A chain is taken apart from its end, a cancelled document after its credit note.
            DocumentStore::RemovalBlockers sperren;
            // Every record is checked before the question and before the first delete. One blocked
            // record among ten therefore refuses the whole command with nothing removed, instead
            // of stopping halfway.
            if (const DbError e = DocumentStore::removalBlockers(PlantDb::plantDatabase(), schluessel, &sperren)) {
                // The wait cursor is given back before each message, so the user does not face a
                // dialog under an hourglass.
                warten.restore();
                fehler(QStringLiteral("anzeige"), e);
                return;
            }
            if (!sperren.isEmpty()) {
                warten.restore();
                meldung(DocumentTexts::removalRefused(sperren));
                return;
            }
            QList<DocumentHead> genommen;
            if (const DbError e = DocumentStore::takenFrom(PlantDb::plantDatabase(), schluessel, &genommen)) {
                warten.restore();
                fehler(QStringLiteral("anzeige"), e);
                return;
            }
            // Two selected documents may have taken from the same source; the test against quellen
            // names such a source once.
            for (const DocumentHead &k : std::as_const(genommen))
                if (const QString n = DocumentConversion::referenceLine(k.Art, qint64(k.nummer), k.Datum1);
                    !quellen.contains(n))
                    quellen << n;
        }
    warten.restore();
    QString frage = text(QStringLiteral("Allgemein"), QStringLiteral("löschen"), QStringLiteral("frage"));
    if (!quellen.isEmpty())
        frage += QStringLiteral("\n\n") +
                 text(QStringLiteral("Allgemein"), QStringLiteral("löschen"), QStringLiteral("zurück")) +
                 QStringLiteral("\n") + quellen.join(u'\n');
    // No is the preset answer, so a hasty Enter deletes nothing.
    if (dialogs().message(frage, MessageTitle(3), Dialogs::Icon::Question, Dialogs::Buttons::YesNo,
                          Dialogs::Answer::No) != Dialogs::Answer::Yes)
        return;
    WaitCursor loeschen;
    // Kind 43 goes on with an empty list: the loop has nothing to do, but nachLoeschen still reads
    // the journal again.
    if (liste.isEmpty() && art != 43)
        return;
    const QSqlDatabase db = PlantDb::plantDatabase();
    // The notices of the deletes are gathered: the list is read again once, after the last.
    m_deleting = true;
    for (const qint64 schluessel : liste) {
        // datensatz fills in the picture files that belonged to the record. They are removed only
        // after it has succeeded, so a failed delete does not leave a record whose pictures are
        // gone.
        QStringList bilder;
        const DbError e = JournalLoeschen::datensatz(db, art, schluessel, &bilder);
        // Records deleted earlier in this loop stay deleted; the return also skips nachLoeschen,
        // so the list is not read again here.
        if (e.kind == DbError::Kind::ForeignKey) {
            // A relation still holds rows: the command ends here, and the list stays as it is.
            m_deleting = false;
            loeschen.restore();
            meldung(text(QStringLiteral("Allgemein"), QStringLiteral("löschen"), QStringLiteral("fehler")));
            return;
        }
        // Any other error concerns this record alone: it is reported and the loop goes on with the
        // next key. After the first such message the wait cursor is no longer shown.
        if (e) {
            loeschen.restore();
            meldung(textlesen(Formular, QStringLiteral("Allgemein"), QStringLiteral("löschen"),
                              QStringLiteral("fehler0"), Fehlernummer::von(e), e.text));
            continue;
        }
        // A picture that cannot be deleted stays, without a word.
        for (const QString &bild : std::as_const(bilder))
            QFile::remove(bild);
    }
    nachLoeschen();
}

void vorgaenge::nachLoeschen()
{
    // Cleared before Anzeige runs, so that notices arriving from now on are handled in the usual
    // way again.
    m_deleting = false;
    const int art = g().JournalArt;
    // The record remembered by its number (working times by their key), as the list read it
    // before the delete.
    const QString feld = art == 47 ? QStringLiteral("lnummer") : QStringLiteral("nummer");
    // Must be read before Anzeige: the rows still hold the deleted record at this point, and after
    // the reload its number could no longer be found. It stays Null for kind 43, when no record
    // was stood on, or when the list lacks the field, and the cursor is then not moved.
    QVariant erinnert;
    if (art != 43 && standOn() != 0 && datvorgaenge->hasField(feld))
        for (int r = 0; r < datvorgaenge->recordCount() && erinnert.isNull(); ++r)
            if (datvorgaenge->value(r, QStringLiteral("lnummer")).toLongLong() == standOn())
                erinnert = datvorgaenge->value(r, feld);
    DoEvents();
    Anzeige();
    // A failure in the totals line is only reported, so the search for the remembered place below
    // still takes place.
    try {
        summenZeileBerechnen();
    } catch (const DbError &e) {
        fehler(QStringLiteral("anzeige"), e);
    }
    if (erinnert.isNull() || !datvorgaenge->hasField(feld))
        return;
    // The first record at or after the one remembered; past the end the last one.
    for (int r = 0; r < datvorgaenge->recordCount(); ++r) {
        const QVariant v = datvorgaenge->value(r, feld);
        if (!v.isNull() && v.toDouble() >= erinnert.toDouble()) {
            datvorgaenge->moveTo(r);
            DoEvents();
            return;
        }
    }
    if (!datvorgaenge->isEmpty())
        datvorgaenge->moveLast();
    DoEvents();
}

// ---- Import ---------------------------------------------------------------------------------

void vorgaenge::cmdimport_Click()
{
    const int art = g().JournalArt;
    // Kinds without a registered import end here silently, before the wait cursor appears and
    // before the right to change is asked for.
    if (!JournalImports::isRegistered(art))
        return;
    WaitCursor warten;
    try {
        if (!darfAendern(art))
            return;
        // Kind 42 needs at least one active article marked as Tankstellenartikel. Without one the
        // command stops with a message before the window is locked.
        if (art == 42 &&
            !vorhanden(QStringLiteral("SELECT 1 FROM Artikel WHERE aktiv = 1 AND Tankstellenartikel = 1 LIMIT 1"))) {
            warten.restore();
            meldung(textlesen(QStringLiteral("Allgemein"), QStringLiteral("Tankung"), {}, QStringLiteral("vorhanden")));
            return;
        }
        // The import may outlive this window. The guard therefore holds a QPointer, which turns
        // null when the window is destroyed, and touches the members only while it still exists.
        const QPointer<vorgaenge> self(this);
        // Set up before the flag and the lock, so that they are undone on every way out, an
        // exception from runImport included. Otherwise the window would stay disabled after a
        // failed import.
        const auto frei = qScopeGuard([self] {
            if (self) {
                self->m_importLaeuft = false;
                self->setEnabled(true);
            }
        });
        // The flag and the disabled window keep the user from starting further commands here while
        // the import runs.
        m_importLaeuft = true;
        setEnabled(false);
        JournalImports::runImport(art);
    } catch (const DbError &e) {
        fehler(QStringLiteral("anzeige"), e);
    }
}

// ---- Conversion and invoicing ---------------------------------------------------------------

void vorgaenge::cboRechnung_Click()
{
    // A change of the box while it is hidden does not come from the user and must not start a
    // command.
    if (!cboRechnung->isVisible())
        return;
    const QString tag = QString::number(cboRechnung->currentIndex());
    // The chosen entry is kept on the button, so a later click on the button alone repeats the
    // last choice. cmdRechnung_Click reads nothing but this property.
    cmdRechnung->setProperty("Tag", tag);
    // Captions exist for the entries 0 and 1. With nothing chosen the index is -1: the caption
    // stays, and cmdRechnung_Click finds no matching branch and does nothing.
    if (tag == QLatin1String("0") || tag == QLatin1String("1"))
        cmdRechnung->setText(text(QStringLiteral("cmdRechnung"), {}, QStringLiteral("Caption") + tag));
    cmdRechnung_Click();
}

void vorgaenge::cmdRechnung_Click()
{
    const QString tag = cmdRechnung->property("Tag").toString();
    try {
        if (tag == QLatin1String("0")) {
            if (datvorgaenge->isEmpty()) {
                meldung(text(QStringLiteral("BelegKonvertieren"), {}, QStringLiteral("keinDatensatz")));
                return;
            }
            if (darfAendern(g().JournalArt))
                WindowFactory::open(QStringLiteral("VorgängeKonv"));
        } else if (tag == QLatin1String("1")) {
            // The customer check comes first, so the right to change is asked for only when the
            // check has returned 1.
            if (KontrolleKunden() == 1 && darfAendern(g().JournalArt))
                WindowFactory::open(QStringLiteral("VorgängeRe"));
        }
    } catch (const DbError &e) {
        fehler(QStringLiteral("anzeige"), e);
    }
}

// ---- Weighing tickets -----------------------------------------------------------------------

int vorgaenge::KontrolleAusWiegungen(int anzahl)
{
    DoEvents();
    int code = AusWiegungen::Ok;
    // mid hands over at most the first anzahl keys; if the selection is shorter, it simply hands
    // over what there is. Errors of the database are thrown, while a refusal on the contents comes
    // back as a code for the caller to turn into a message.
    const DbError e = AusWiegungen::kontrolle(PlantDb::databaseOrError(), WiegungenAuswahl.mid(0, anzahl), &code);
    if (e)
        throw e;
    return code;
}

void vorgaenge::ReihenfolgeAusWiegungen()
{
    // wiegescheinVorbereiten calls this for exactly two weighings and takes the first key of
    // WiegungenAuswahl only afterwards.
    if (const DbError e = AusWiegungen::reihenfolge(PlantDb::databaseOrError(), WiegungenAuswahl))
        throw e;
}

bool vorgaenge::SpeichernAusWiegung(int anzahl)
{
    // Unlike the two methods above, a failure is reported here and returned as false, not thrown.
    // The caller must stop on false without a message of its own, or the user would see two.
    DoEvents();
    const DbError e = AusWiegungen::speichern(PlantDb::databaseOrError(), WiegungenAuswahl.mid(0, anzahl));
    if (!e)
        return true;
    g().FehlerGlobal = 1;
    meldung(textlesen(Formular, QStringLiteral("Allgemein"), QStringLiteral("speichern"), QStringLiteral("fehler"),
                      Fehlernummer::von(e), e.text));
    return false;
}

// ---- Print ----------------------------------------------------------------------------------

void vorgaenge::cboLL_Click()
{
    // As with cboRechnung, changes of the hidden box are ignored so that filling it does not start
    // a print.
    if (!cboLL->isVisible())
        return;
    const int index = cboLL->currentIndex();
    // The index is stored as the output mode, which cmdLL_Click turns back into a number. The
    // entries of the box must therefore stand in the order of the Ausgabemodus values.
    cmdLL->setProperty("Tag", QString::number(index));
    if (index >= 0 && index <= 5)
        cmdLL->setText(
            Texte::textOrEmpty(Formular, QStringLiteral("cmdll"), {}, QStringLiteral("Caption%1").arg(index)));
    cmdLL_Click();
}

bool vorgaenge::vorlageVorhanden(const QString &name) const
{
    // The configured folder is asked first, then the program's own report folder. An empty
    // configured path is skipped, so the name is not resolved against it.
    const QString datei = name + QStringLiteral(".lst");
    const Globals &gl = g();
    if (!gl.Auswertungspfad.isEmpty() && QFile::exists(Files::resolve(gl.Auswertungspfad, datei)))
        return true;
    return QFile::exists(Files::resolve(File::inProgramFolder(File::Reporte), datei));
}

void vorgaenge::druckerAnwenden(int formularslot, const QVariant &position)
{
    // Nothing stored means no wish: Druckername keeps the value it had, which can be that of the
    // record printed before.
    if (position.isNull())
        return;
    const QSqlDatabase db = PlantDb::databaseOrError();
    QStringList bezeichnungen;
    if (const DbError e = Druckerslots::bezeichnungen(db, &bezeichnungen))
        throw e;
    // A stored position is not a printer name. It is first turned into a slot, using the slot
    // names and the first row of this form, and the slot is then looked up for its device.
    const int slot =
        Druckerslots::slotAusPosition(bezeichnungen, Druckerslots::ersteZeile(formularslot), position.toInt());
    QString name;
    if (const DbError e = Druckerslots::geraetename(db, slot, &name))
        throw e;
    // A slot without a device gives a null name and leaves the printer unchanged.
    if (!name.isNull())
        g().Druckername = name;
}

bool vorgaenge::belegVorbereiten(Druckauftrag &a, qint64 schluessel, bool suchen)
{
    // With several records the list's cursor follows the one being printed. With a single one it
    // already stands there and the search is spared.
    if (suchen)
        datvorgaenge->findFirst(QStringLiteral("lnummer"), schluessel);
    // The whole row is read afresh from the database, so the print uses what is stored and not
    // what the list last loaded.
    const RowCopy beleg = satz(QStringLiteral("SELECT * FROM \"Vorgänge\" WHERE lnummer = ?"), schluessel);
    const auto feld = [&](const char *name) { return beleg.field(QString::fromUtf8(name)); };
    QString erweiterung, name = feld("FormularName1").toString();
    // A document stored without a form of its own (the invoicing of weighings, an older plant)
    // prints on the form a new one of its kind for its address would get.
    if (name.trimmed().isEmpty())
        name =
            vorgaenge1::standardFormular(PlantDb::databaseOrError(), feld("Art").toInt(), feld("Kunde").toLongLong());
    if (!name.isEmpty())
        LLVorlagePfad(this, erweiterung, name);
    // LLVorlage is looked at right after LLVorlagePfad has been given the name. Without a usable
    // template the false return ends the whole command in cmdLL_Click, including the records still
    // to come.
    if (name.isEmpty() || !QFile::exists(frmAus9().LLVorlage)) {
        meldung(text(QStringLiteral("Allgemein"), QStringLiteral("AusWiegungen"), QStringLiteral("fehler4")) +
                QStringLiteral("\n\n") +
                text(QStringLiteral("Allgemein"), QStringLiteral("AusWiegungen"), QStringLiteral("fehler5")));
        return false;
    }
    a.exportPrefix = QStringLiteral("Vorgang_");
    a.nummer = nummerText(feld("nummer"));
    a.tabelle = QStringLiteral("Vorgänge");
    a.schluessel = schluessel;
    // Static because the job keeps only a pointer to it, and druckAusfuehren uses that pointer
    // after this method has returned. The same object serves each document in turn.
    static BelegPositionen positionen;
    a.quelle = &positionen;
    // Stored without copies (as without a form), it prints once.
    a.kopien = feld("Kopien1").isNull() ? 1 : zahl(feld("Kopien1"));
    druckerAnwenden(1, feld("Vorschau1"));
    // Each of these rows is declared only where the document names one.
    const std::pair<const char *, const char *> verweise[] = {
        {"Kunden", "Kunde"}, {"Bankverbindungen", "Bankverbindung"}, {"Zahlungsziele", "zahlungsziel"}};
    for (const auto &[tabelle, spalte] : verweise)
        if (const QVariant k = feld(spalte); !k.isNull())
            LLSatzVariablenDefinieren(false, nullptr, QString::fromUtf8(tabelle), k.toLongLong());
    // Without a down payment the amount in words is the gross total, otherwise EndSumme: Anzahlung
    // 0 with Bruttosumme 119 spells out 119, Anzahlung 50 with EndSumme 69 spells out 69.
    const Currency betrag = Currency::fromSql(feld("Anzahlung")) == Currency() ? Currency::fromSql(feld("Bruttosumme"))
                                                                               : Currency::fromSql(feld("EndSumme"));
    LLFelderAusRecordset(4, false, QStringLiteral("Text_Rechnungsbetrag"), 0, {}, false,
                         BetragInWorten(betrag.toDouble()));
    Belegdruck::werteDefinieren(schluessel);
    return true;
}

bool vorgaenge::befuellungVorbereiten(Druckauftrag &a, qint64 schluessel, bool suchen)
{
    if (suchen)
        datvorgaenge->findFirst(QStringLiteral("lnummer"), schluessel);
    // This kind prints on one fixed form, so the file can be checked before the path is set.
    // Neither a printer nor a number of copies is read from the record.
    if (!vorlageVorhanden(FillingFormFilter)) {
        KeinFormularMeldung();
        return false;
    }
    QString erweiterung, name = FillingFormFilter;
    LLVorlagePfad(this, erweiterung, name);
    a.exportPrefix = QStringLiteral("Befüllung_");
    // satz throws when the record has gone in the meantime, which cmdLL_Click reports as a
    // numbered error.
    a.nummer =
        nummerText(satz(QStringLiteral("SELECT nummer FROM \"Vorgänge\" WHERE lnummer = ?"), schluessel).value(0, 0));
    a.tabelle = QStringLiteral("Vorgänge");
    a.schluessel = schluessel;
    return true;
}

bool vorgaenge::wiegescheinVorbereiten(Druckauftrag &a)
{
    const qint64 schluessel = aktuellerSchluessel();
    const RowCopy wiegung = satz(QStringLiteral("SELECT * FROM Wiegungen WHERE lnummer = ?"), schluessel);
    const auto feld = [&](const char *name) { return wiegung.field(QString::fromUtf8(name)); };
    // WiegungenAuswahl is shared with the check, the ordering and the save below, which read it as
    // a member. It must be set before any of them is called.
    WiegungenAuswahl = {schluessel};
    // With the value 2 the ticket is made of this weighing and the one whose number stands in
    // Leerverwiegung, and the user's selection is ignored. That field holds a number, not a key,
    // hence the lookup of lnummer.
    if (feld("Leergewichtverwenden").toInt() == 2) {
        const RowCopy leer =
            satz(QStringLiteral("SELECT lnummer FROM Wiegungen WHERE nummer = ?"), feld("Leerverwiegung").toLongLong());
        WiegungenAuswahl << leer.value(0, 0).toLongLong();
    } else {
        WiegungenAuswahl = auswahlListe(true);
    }
    const int anzahl = int(WiegungenAuswahl.size());
    // Designing the form is possible with weighings that could not make up a ticket, so the check
    // is left out for that mode.
    if (a.modus != Ausgabemodus::Design) {
        const int code = KontrolleAusWiegungen(anzahl);
        // A code above 0 is a refusal. Apart from Leerverwiegung it picks the message by its
        // number: code 2 shows the text "fehler2".
        if (code > 0) {
            meldung(code == AusWiegungen::Leerverwiegung
                        ? QStringLiteral("Aus einer Leerverwiegung können Sie keinen Wiegeschein erstellen.")
                        : text(QStringLiteral("Allgemein"), QStringLiteral("AusWiegungen"),
                               QStringLiteral("fehler%1").arg(code)));
            return false;
        }
    }
    if (anzahl == 2)
        ReihenfolgeAusWiegungen();
    if (!SpeichernAusWiegung(anzahl))
        return false;
    if (!vorlageVorhanden(WeighingTicketFormFilter)) {
        KeinFormularMeldung();
        return false;
    }
    QString erweiterung, name = formOrDefault(feld("FormularName"), 26, WeighingTicketFormFilter);
    LLVorlagePfad(this, erweiterung, name);
    // The copies and the number come from the current weighing, read before the ordering, even if
    // another weighing ends up first.
    if (const QVariant k = feld("Kopien"); !k.isNull())
        a.kopien = k.toInt();
    druckerAnwenden(26, printerSetting(26));
    a.exportPrefix = QStringLiteral("Wiegung_");
    a.nummer = nummerText(feld("nummer"));
    a.tabelle = QStringLiteral("Wiegungen");
    // Taken only now, since ReihenfolgeAusWiegungen has run by this point. With two weighings the
    // row declared as record variables can thus differ from the current record.
    a.schluessel = WiegungenAuswahl.first();
    a.conditionOnly = false;
    return true;
}

bool vorgaenge::vertragVorbereiten(Druckauftrag &a, qint64 schluessel, bool suchen)
{
    if (suchen)
        datvorgaenge->findFirst(QStringLiteral("lnummer"), schluessel);
    const RowCopy vertrag = satz(QStringLiteral("SELECT * FROM Vertraege WHERE lnummer = ?"), schluessel);
    const auto feld = [&](const char *name) { return vertrag.field(QString::fromUtf8(name)); };
    QString erweiterung, name = formOrDefault(feld("FormularName"), 25, ContractFormFilter);
    LLVorlagePfad(this, erweiterung, name);
    // Stored without copies (as without a form), it prints once.
    a.kopien = feld("Kopien").isNull() ? 1 : zahl(feld("Kopien"));
    // The form can be one the record names itself, so the resolved path is tested here and not a
    // fixed name as for the fillings.
    if (!QFile::exists(frmAus9().LLVorlage)) {
        KeinFormularMeldung();
        return false;
    }
    druckerAnwenden(25, printerSetting(25));
    a.exportPrefix = QStringLiteral("Vertrag_");
    a.nummer = nummerText(feld("Nummer"));
    a.tabelle = QStringLiteral("Vertraege");
    a.schluessel = schluessel;
    // Declares the values that hang on the contract's supplier and article; they are not part of
    // the row that druckAusfuehren declares.
    VertragsvariablenDefinieren(feld("Lieferant").toLongLong(), feld("Artikel").toLongLong());
    return true;
}

bool vorgaenge::druckAusfuehren(const Druckauftrag &a)
{
    ReportHost &h = frmAus9();
    h.LLDruckTitel = Texte::textOrEmpty(QStringLiteral("LL"), QStringLiteral("Drucken"));
    // The key fills the placeholder of the condition. The weighing ticket runs without a filter.
    const ReportFilter filter = a.conditionOnly
                                    ? ReportFilter::bedingung(QStringLiteral(" WHERE [lnummer] IN (?)"), {a.schluessel})
                                    : ReportFilter::keiner();
    // Connections from an earlier job are closed before new ones are opened, so each record of a
    // selection starts with its own. The structure and the variables are defined after that and
    // before the output starts.
    LLVerbindungenSchliessen();
    LLVerbindungenOeffnen();
    LLDatenstrukturDefinieren(a.quelle);
    LLSatzVariablenDefinieren(false, nullptr, QStringLiteral("Betrieb1"), 0);
    LLSatzVariablenDefinieren(false, nullptr, a.tabelle, a.schluessel);
    // A document numbered 4711 is exported under "Vorgang_4711_" followed by the current day. The
    // prefix keeps a document and a weighing with the same number apart.
    const QString exportName = a.exportPrefix + a.nummer + u'_' + Clock::today().toString(QStringLiteral("dd.MM.yyyy"));
    switch (a.modus) {
    case Ausgabemodus::Vorschau:
    case Ausgabemodus::Drucken:
    case Ausgabemodus::Auswahl:
    case Ausgabemodus::Excel:
    case Ausgabemodus::Pdf: {
        // Only paper uses the record's number of copies; the other modes pass 0.
        int kopien = a.modus == Ausgabemodus::Drucken ? a.kopien : 0;
        // A job the user cancelled ends the command.
        return LLDrucken(a.quelle, a.modus, exportName, filter, kopien) != Report::Code::Aborted;
    }
    case Ausgabemodus::Design:
        h.ListLabel1.defineLayout(QStringLiteral("Design report"), Report::ProjectKind::List, h.LLVorlage);
        return true;
    default:
        return true;
    }
}

void vorgaenge::cmdLL_Click()
{
    const int art = g().JournalArt;
    bool gueltig = false;
    // gueltig is false when the tag is empty or no number. It has to be asked along with modus,
    // because a failed conversion also gives 0.
    const int modus = cmdLL->property("Tag").toString().toInt(&gueltig);
    // Only the kinds with a print form print; an unknown mode runs no job.
    if (!isDocument(art) && art != 25 && art != 44 && art != 45)
        return;
    // Without records there is no current key, and the preparing methods would fail on a missing
    // row.
    if (datvorgaenge->isEmpty())
        return;
    WaitCursor warten;
    // Paper needs a printer: without one the command says so once, for the whole selection.
    if (gueltig && modus == Ausgabemodus::Drucken && Report::PrinterCatalog::instance().count() == 0) {
        warten.restore();
        Report::PrinterOutput::noPrinterMessage();
        return;
    }
    try {
        // Only printing to paper takes the whole selection; preview, export and design handle the
        // current record alone. The list is fixed before the loop because findFirst moves the
        // cursor on the way.
        const QList<qint64> liste = auswahlListe(gueltig && modus == Ausgabemodus::Drucken);
        for (const qint64 schluessel : liste) {
            // A fresh job for each record, so copies, row source and filter of one do not carry
            // over to the next.
            Druckauftrag a;
            a.modus = gueltig ? modus : -1;
            const bool suchen = liste.size() > 1;
            bool weiter = false;
            if (isDocument(art))
                weiter = belegVorbereiten(a, schluessel, suchen);
            else if (art == 25)
                weiter = befuellungVorbereiten(a, schluessel, suchen);
            else if (art == 44)
                weiter = wiegescheinVorbereiten(a);
            else
                weiter = vertragVorbereiten(a, schluessel, suchen);
            // Both a refused preparation and a cancelled print end the run. Records already
            // printed are not affected, and the rest of the selection is left out.
            if (!weiter || !druckAusfuehren(a))
                return;
            // One ticket covers every selected weighing.
            if (art == 44)
                break;
        }
    } catch (const DbError &e) {
        warten.restore();
        reportError(QStringLiteral("ll"), e);
    } catch (const NumberedError &e) {
        warten.restore();
        reportError(QStringLiteral("ll"), StepError{e.number(), e.description()});
    }
}
