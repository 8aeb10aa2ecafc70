#pragma once

#include "ui_belegformular.h"
#include "positionrows.h"
#include "recordeditor.h"

#include "common/datacontrol.h"
#include "common/positionarray.h"
#include "common/positionpricing.h"
#include "common/stockdocumenthead.h"
#include "common/voucherstore.h"
#include "common/voucherswitches.h"

#include <QPointer>
#include <QVector>

class DataControl;
class DateField;
class LookupCombo;
class NumberField;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QSqlQuery;

// The stock voucher: a head (number, date, price list, tax group, remark), eight visible rows over
// the window's positions (article, dry matter, VAT rate, count, container, quantity, unit, price,
// price unit, amount, storage place), the sums, the row commands and OK, ">>", "<<" and cancel. Each voucher
// kind is an instance that names its switches (`VoucherSwitches`) and, where it writes more than
// the others, adds its head and movement columns; the flow is the base's.
//
// The checks follow the entry fields' protocol: a field's leave check runs while
// `KontrolleGlobal` is 1; a refused value shows its message, puts the focus back and disarms the
// checks, so that the field that briefly took the focus does not report as well. `Kontrolle`
// replays the checks of the head and of every row entered since it was last stored, and every
// command that changes rows or saves runs it first.
class Belegformular : public RecordEditor, public Ui::Belegformular
{
    Q_OBJECT
public:
    static constexpr int RowCount = PositionRows::RowCount;
    using Feld = PositionPricing::Feld;

    Belegformular(const VoucherSwitches &switches, const QString &titel, QWidget *parent = nullptr);

    const VoucherSwitches &switches() const { return m_switches; }

    // The head, the column heads, the sums and the commands are the form's (belegformular.ui).
    // The rows, made in code.
    QVector<QLabel *> panPos;
    QVector<LookupCombo *> cboArtikel;
    QVector<NumberField *> txtTM;
    // Shown only where the instance has a VAT-rate column.
    QVector<LookupCombo *> cboustsatz;
    QVector<NumberField *> txtanzahl;
    QVector<QLabel *> pangebinde;
    QVector<NumberField *> txtmenge;
    QVector<QLabel *> paneinheit;
    QVector<NumberField *> txtPreis;
    QVector<QLabel *> panpreiseinheit;
    QVector<NumberField *> txtbetrag;
    QVector<LookupCombo *> cbolagerstelle;
    // The look-up lists: one article, one storage-place and one VAT-rate list per row.
    QVector<DataControl *> datArtikel, datlagerstelle, datustsatz;
    DataControl *datPreisliste = nullptr, *datsteuergruppe = nullptr;

    // Decimals of quantities and prices, raised by the articles chosen; the dry-matter mass.
    int MengenStellen = 0;
    int PreisStellen = 0;
    Currency TMSumme;
    // The quantity sum the voucher stores (in kilograms where its kind converts), which the sum
    // field under the rows shows only where every row has one unit.
    Currency storedQuantitySum() const { return m_mengensumme; }
    // The article field's text when it last took the focus.
    QString ArtikelTextAlt;

    // The procedures of the voucher, in the order of its interface.
    virtual void artikeldatenladen(int Index);
    virtual void BruttoNetto();
    virtual void MengenFormat(int stellen);
    virtual void PreisFormat(int stellen);
    virtual int TextAnzeigeLagerstelle(int Index, qint64 lnummer);
    virtual void ArtikelLaden();
    virtual void Berechnen();
    virtual void felderaktivieren(int Index);
    virtual void FelderDeaktivieren(int Index);
    virtual void felderladen();
    virtual void felderspeichern();
    virtual void Kontrolle();
    void Neu() override;
    void Laden() override;
    virtual void felderanzeige();
    virtual void Speichern();
    virtual int TextAnzeigeArtikel(int Index, qint64 lnummer);
    virtual int TextAnzeigePreisliste(qint64 lnummer);
    virtual int textanzeigesteuergruppe(qint64 lnummer);
    virtual int textanzeigeustsatz(int Index, qint64 lnummer);

    // Handlers.
    void cmdok_KeyPress(int &KeyAscii);
    void cmdneu_Click();
    void cmdloeschen_Click();
    void cmdoben_Click();
    void cmdunten_Click();
    void txtbelegnummer_LostFocus();
    void txtdatum_LostFocus();
    void cboArtikel_GotFocus(int Index);
    void cboArtikel_Change(int Index);
    virtual void cboArtikel_LostFocus(int Index);
    void cbolagerstelle_GotFocus(int Index);
    void cbolagerstelle_Change(int Index);
    virtual void cbolagerstelle_LostFocus(int Index);
    void cbopreisliste_GotFocus();
    void cbopreisliste_Change();
    void cbopreisliste_LostFocus();
    void cbosteuergruppe_GotFocus();
    void cbosteuergruppe_Change();
    void cbosteuergruppe_LostFocus();
    void cboustsatz_GotFocus(int Index);
    void cboustsatz_Change(int Index);
    void cboustsatz_LostFocus(int Index);
    // The number fields of a row: entering marks the row (and the leading field of its pair),
    // leaving checks the range and derives the row's other values.
    virtual void number_GotFocus(Feld feld, int Index);
    virtual void number_LostFocus(Feld feld, int Index);
    virtual void number_KeyPress(Feld feld, int Index, int &KeyAscii);
    void vsb1_Change();

    NumberField *numberField(Feld feld, int Index) const;
    PositionArray &positionArray() { return m_positions; }
    PositionRows *positionRows() const { return m_positionRows; }
    // The key a look-up field holds (0 when none).
    static qint64 tagKey(const LookupCombo *cbo);
    // The number patterns of 0 to 4 decimals.
    static const QStringList Muster;
    // A look-up list filled anew; a query on the plant. Both throw DbError.
    static void runQuery(DataControl *d, const QString &sql, const QVariantList &werte = {});
    static void runQuery(DataControl *d, const RecordSource &liste);
    // A list of articles: those of `bedingung` (without its values), ordered by the column
    // `ordnung`, each with the columns `spalten`.
    static RecordSource articleList(const QString &bedingung, const QString &ordnung = QStringLiteral("kürzel"),
                                    const QString &spalten = QStringLiteral("*"));
    static QSqlQuery abfrage(const QString &sql, const QVariantList &werte);

protected:
    QWidget *firstField() const override;
    void beginTakeOver() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // What an instance writes beyond the others, into the head and into each movement.
    virtual ColumnValues extraHeadFields() const { return {}; }
    virtual ColumnValues extraMovementFields(const Belegposition &) const { return {}; }
    // The fixed German message of an element, for an instance whose messages are not translated.
    virtual QString literalMessage(const QString &element) const;
    // Whether "Neue Zeile" may run now; an instance that refuses says why first.
    virtual bool newRowAllowed() { return true; }

    // A field refused: its message (the element's texts, or the instance's fixed text),
    // `FehlerGlobal` 1, the checks disarmed and the focus back.
    void fieldRejected(QWidget *feld, const QString &element, int titel = 1);
    void rejectField(QWidget *feld, const QString &element) override;

    // What a row shows of its element, what it stores back, how it is emptied and painted: an
    // instance with other columns replaces them.
    virtual void fillRow(int z, Belegposition &p, PositionRows::Filling art);
    virtual void saveRow(int z, Belegposition &p);
    virtual void clearRow(int z);
    virtual void paintRow(int z, const Belegposition &p);
    Belegposition &element(int z) { return m_positions[m_positions.PositionErsteZeile() + z]; }
    void rowEntered(int Index);
    // The first row of a look-up's list that the typed text names: by name, then by short name
    // (articles) or by the number in its first three characters.
    std::optional<int> hit(DataControl *d, const QString &text, bool artikel) const;
    // The row's article list (`list`, its `?` the row's article) stands on the row's article,
    // which alone is read now; the list is read when the row's combo needs it. A row without an
    // article (or with a deleted one) reads the first rows of its list.
    void readArticleRow(int z, const RecordSource &list, qint64 artikel);
    // How a save ended: a row without an article is brought into view and refused there, the
    // rest reported as every record window reports it.
    void reportSaveResult(const VoucherStore::SaveResult &e);
    // The lists of a row's look-ups: on entering the field (`?` its key) and narrowed while typing
    // (by the column `spalte`, `?` the typed prefix as a LIKE pattern), their values bound by the
    // caller; the storage places' as statements (%1 the column).
    virtual RecordSource articleEntry() const;
    virtual RecordSource articleTyped(const QString &spalte) const;
    virtual QString storagePlaceEntry() const;
    virtual QString storagePlaceTyped() const;
    // Shows the row of the key among what the field's list holds, as "  7 Name"; 0 when none.
    static int showNumbered(LookupCombo *cbo, DataControl *d, qint64 lnummer);
    // The layouts of the head and of the rows, where an instance places its own controls.
    QGridLayout *headGrid() const { return kopfLayout; }
    QGridLayout *rowsGrid() const { return zeilenLayout; }

private:
    void checkFields() override { Kontrolle(); }
    void prepareSave() override { felderspeichern(); }
    void executeSave() override { Speichern(); }
    QList<LoadedRecord::Part> recordParts() const override;
    void buildForm(const QString &titel);
    void zeileAufbauen(int i, QGridLayout *raster);
    // The row's field entered before its article: says so and sends the focus to the article.
    bool withoutArticle(int Index);
    void pairColours(int Index);
    QString elementOf(Feld feld, bool zweites = false) const;
    bool inRange(Feld feld, int Index, Currency wert) const;
    QString containerText(qint64 gebinde1, bool eingebautLeer);
    QString unitText(qint64 einheit);
    using DisplayForm = QString (*)(const DataControl *, int);
    static int anzeigen(LookupCombo *cbo, DataControl *d, qint64 lnummer, DisplayForm form);
    // The numbered look-ups (price list, tax group, storage place, VAT rate): the list of the
    // rows `angeboten` selects and the row of `lnummer`, by number; typing, where a name narrows
    // the list and a digit first leaves it; the leave check by name, then by the number in the
    // first three characters (an empty text refused where `emptyError`).
    void numberList(DataControl *d, const QString &tabelle, const QString &angeboten, qint64 lnummer);
    void searchNumbers(LookupCombo *c, DataControl *d, const QString &tabelle, const QString &angeboten);
    bool checkNumbers(LookupCombo *c, DataControl *d, const QString &element, bool emptyError, DisplayForm form);
    // The VAT rate the tax matrix gives the head's tax group and the article group.
    void suggestTaxRate(int Index, const QVariant &artikelgruppe);
    // The row commands over the rows' own: the voucher's switches and fields.
    void setUpRowCommands();

    VoucherSwitches m_switches;
    PositionArray m_positions;
    PositionRows *m_positionRows = nullptr;
    qint64 m_lnummer = 0;
    double m_geladeneNummer = 0;

private:
    Currency m_mengensumme;
};
