#pragma once

#include "ui_artikel.h"
#include "preiszeile.h"

#include "common/windowmode.h"
#include "ui/lookupfamily.h"
#include "ui/recordfields.h"
#include "ui/windowbase.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QVector>

#include <optional>

#include <array>
#include <functional>
#include <memory>

class ColorSwatch;
class DataControl;
class DateField;
class FilterGrid;
class LookupCombo;
class NumberField;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTabWidget;
class QTextEdit;
class QToolBar;
class RichTextTools;
class Steps;

// The article window: the articles in a filtered, sorted list on the left, the current one on four
// pages on the right (names and kind, prices per price list, presets and settings, text), changed in
// place. Its procedures carry the names the rest of the program knows them by; the SQL is
// ArticleTable's.
//
// Leaving a changed article for another one writes it back; new articles and copies are entered
// apart and stored by OK. The export to the feeding controller is not part of the window yet.
class artikel : public WindowBase, public EditState, public Ui::artikel
{
    Q_OBJECT
public:
    // One look-up field: its family, its binding and what a match writes besides the field.
    // The field table shows its key, gives the key a save writes (Null while none is shown) and
    // makes a new article's: the built-in row ("not assigned") among the active rows, else the first.
    struct Lookup : FieldLookup
    {
        const LookupFamily *family = nullptr;
        LookupBinding binding;
        std::function<void(const DataControl &)> afterMatch;
        artikel *window = nullptr;

        QWidget *control() const override;
        void showKey(const QVariant &stored) override;
        void presetKey(const QVariant &key) override;
        QVariant key() const override;
        void clearKey() override;
    };

    explicit artikel(QWidget *parent = nullptr);
    ~artikel() override;

    // Record procedures.
    void ladenartikel();
    void AnzeigeArtikel();
    void AktivierenArtikel(int erzwingen);
    void funktionenartikel();
    void kontrollierenartikel();
    void BeschriftungTM();
    void ueberschrift();
    void MengenFormat(int nachkommastellen);
    void PreisFormat(int nachkommastellen);

    // Writing, new, copy and delete.
    void speichernartikel();
    // The shown article differs from what its load showed (fields or price rows).
    bool changedSinceLoad() override;
    void neuartikel();
    void neueartikelnummer();
    void loeschenartikel();

    // Captions of the looked-up rows: 1 when the field's list holds the key and shows it now.
    int TextAnzeigeEinheit(qint64 lnummer);
    int textanzeigeartikelgruppe(qint64 lnummer);
    int textanzeigegebinde1(qint64 lnummer);
    int textanzeigegebinde2(qint64 lnummer);
    int textanzeigegebinde3(qint64 lnummer);
    int textanzeigestandort(qint64 lnummer);
    int TextAnzeigeLagerstelle(qint64 lnummer);
    int TextAnzeigeLieferant(qint64 lnummer);

    // Price rows: the first five shown, scrolled, copied back, switched, and the validity of the
    // price list of a visible row (1 to 5).
    void anzeigepreislisten();
    void ladenpreislisten();
    void speichernpreislisten();
    void felderaktivierenpreislisten(int zeile);
    void felderdeaktivierenpreislisten(int zeile);
    void AnzeigenPreisliste(int zeile);

    // Event handlers (public: several are also called as procedures).
    void Form_Load();
    void Form_Activate();
    void Form_KeyDown(int &KeyCode, int Shift);
    void Form_KeyPress(int &KeyAscii);
    void cmdschliessen_Click();
    void disarmChecksForCancel();
    void datArtikel_Reposition();
    void datArtikel_Validate(int &Action, int Save);
    void grdArtikel_DblClick();
    void grdArtikel_KeyPress(int &KeyAscii);
    void grdArtikel_HeadClick(int ColIndex);
    void grdArtikel_GotFocus();
    void grdArtikel_LostFocus();
    void cboArtikel_Click();
    void vsbpreislisten_Change();
    void chkTM_Click();
    void chktmbasis_Click();
    void cboartikelgruppe_LostFocus();
    void cboEinheit_LostFocus();
    void cbogebinde1_LostFocus();
    void cbogebinde2_LostFocus();
    void cbogebinde3_LostFocus();
    void cboLieferant_LostFocus();
    void cbostandort_LostFocus();
    void cbolagerstelle_LostFocus();
    void txtPreis_GotFocus(int Index);
    void cmdok_Click();
    void cmdneu_Click();
    void cmdkopieren_Click();
    void cmdloeschen_Click();
    void txtKuerzel_LostFocus();
    void txtbezeichnung_LostFocus();
    void txtKurzbezeichnung_LostFocus();
    void txtBezeichnungVertrag_LostFocus();
    void txtAmaBezeichnung_LostFocus();
    void txtTM_LostFocus();
    void txtkommamenge_LostFocus();
    void txtinhalt_LostFocus(int Index); // 1 to 3
    void chkkomponente_Click();
    void chkZusatzKomponente_Click();
    void txtkommapreis_LostFocus();
    void optverrechnung_Click(int Index);           // 1 or 2
    void txtmenge_LostFocus(int Index);             // 1 to 3
    void txtPreis_LostFocus(int Spalte, int Index); // column 0 (price) to 3 (tier 3), row 0 to 4
    void txttmbasis_LostFocus();
    void txttmzuschlag_LostFocus();
    void txttmabschlag_LostFocus();
    void txtzeile_LostFocus();
    void txtspalte_LostFocus();
    void txtSollWert_GotFocus();
    void txtSollWert_LostFocus();
    void cmdschrift_Click();
    void cmdhintergrund_Click();
    void cmdFarbe_Click();
    void cmdbild_Click();
    // Sends the feeding components into the feeding controller's 20 slots.
    void cmdexport_Click();

    // Right of the signed-on user taken at the last activation: -1 read only, 0 may change.
    int nurLesenRecht() const { return m_NurLesenRecht; }

    // The parts of the load, in its order; each is followed by what the load derives from it.
    // A stored field's `part` is one of them.
    enum class Section { General, GroupAndUnit, Decimals, Containers, PriceMeasure, Tiers, Settings, Rest };
    // The columns of the shown article as a save writes them, the stored fields' in their order.
    QList<QPair<QString, QVariant>> recordFields();
    // The stored fields in the order the load shows them.
    const QList<RecordField> &storedFields() const { return m_fields; }
    // A column of `Artikel` the window does not show, with why, and what every save writes to it.
    struct UnshownArticleColumn
    {
        enum class Written { Nothing, Zero, EmptyText };
        const char *column;
        const char *reason;
        Written written = Written::Nothing;
    };
    static const QList<UnshownArticleColumn> &unshownColumns();

    // The fixed controls are the form's (artikel.ui); these are made in code, under the names the
    // texts and the shared routines use.
    DataControl *datArtikel;

    QVector<QLabel *> panpreisliste;
    QVector<QLabel *> panbn;
    QVector<NumberField *> txtPreis;
    QVector<NumberField *> txtpreis1;
    QVector<NumberField *> txtpreis2;
    QVector<NumberField *> txtpreis3;

    RichTextTools *textTools;

    // The look-up lists, one per field.
    DataControl *datartikelgruppe;
    DataControl *datEinheit;
    DataControl *datgebinde1;
    DataControl *datgebinde2;
    DataControl *datgebinde3;
    DataControl *datLieferant;
    DataControl *datstandort;
    DataControl *datlagerstelle;

    // State. The shared routines know `FeldPruefung` as `Kontrolle`, `EingabeFehler` as `Fehler`
    // and `SchliessenSperre` as `exitsperre1` (EditState); `SpeicherStatus` is 1 once a field was
    // entered since the article was loaded.
    WindowMode Bearbeitungsmodus = WindowMode::Change;
    int &FeldPruefung = Kontrolle;
    int &EingabeFehler = Fehler;
    int &SchliessenSperre = exitsperre1;
    int SpeicherFehler = 0;
    int LadenSperre = 0;
    int EscapeSperre = 0;
    QString SortierSpalte;
    QString Filterbedingung;

    QVector<Preiszeile> Preiszeilen; // entry i (from 1) is Preiszeilen[i - 1]
    int PreiszeilenAnzahl = 0;
    int ErstePreiszeile = 1;
    int AktuellePreiszeile = 1;
    int PreiszeilenBereit = 1;
    std::array<int, 21> PreiszeileBetreten{};

protected:
    bool canReloadRecord() const override;
    void reloadRecord() override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void frameActivated() override;

private:
    void registerLookup(Lookup &n, LookupCombo *cbo, DataControl *dat, const LookupFamily &family, int page,
                        QWidget *next);
    void leaveLookup(Lookup &n);
    int showKey(Lookup &n, qint64 lnummer);

    // The entry fields' shared handlers: entering arms the checks, leaving rearms them, Enter
    // moves to the field the window names.
    void FeldBetreten();
    // Ok of an article being changed is enabled while the article differs from its load.
    void showWhetherChanged();
    void watchChanges();
    // Whether `felder` and the price rows are what the load of the shown article showed.
    bool showsLoadedValues(const QList<QPair<QString, QVariant>> &felder) const;
    // The entry fields other than the look-ups, with where Enter goes from each.
    void registerFields();
    void registerField(QWidget *field, QWidget *next = nullptr);
    void setEnterTarget(QWidget *field, std::function<QWidget *()> target);
    QWidget *okOrList() const;

    // Captions that name the measure of contents, tiers and price; each carries the dry-matter
    // mark while the article is settled by dry matter.
    void setMeasureCaption(QWidget *w, const QString &text);
    void showMeasureCaptions();
    void captionUnit(const QVariant &nummer, const QVariant &name);
    void captionContainer1(const QVariant &nummer, const QVariant &name);
    void captionContainer2(const QVariant &nummer, const QVariant &name);
    void captionMeasure(QRadioButton *option, QLineEdit *content, bool assigned, const QString &name);

    // The table of the stored fields, their formats set; made once by the constructor.
    void declareFields();
    // The load of one section of the table, and of one field.
    void loadSection(Steps &s, Section section);
    void loadField(Steps &s, const RecordField &f);
    // Shows a value of the field as the load does; a value the control refuses raises error 380.
    void showFieldValue(const RecordField &f, const QVariant &v);
    // A new article's fields of one part: each emptied, then showing its preset.
    void presetSection(Section section);
    // The load's steps after the table's first parts: the patterns, the tier headings, the
    // captions of the measure and the price rows. False when the price rows could not be shown.
    void loadDecimals(Steps &s);
    void loadTierHeadings(Steps &s);
    void loadMeasureCaptions(Steps &s);
    bool loadPriceRows(Steps &s, qint64 key);
    // Everything an article shows, emptied before a load and while no article is listed.
    void clearFields(bool withPriceRows = true);
    void clearPriceRows();
    // The price list's caption and the four prices of an entry in the visible row `zeile` (0 to 4).
    void showPriceRow(int zeile, const Preiszeile &z);
    QString tierHeading(int tier, NumberField *quantity) const;
    void rowChosen(int row);
    void intoRecord();
    QList<QWidget *> tabOrder() const;

    // The commands and checks that change articles, set up once by the constructor.
    void setUpEditing();
    // A leave check of the field family: disarmed it only rearms; armed it tests `wrong` and
    // refuses the field with its message element on the page `seite` (-1: the page in front
    // stays). True when the field passes or was not checked.
    bool check(QWidget *feld, const QString &element, int seite, const std::function<bool()> &wrong);
    void refuse(QWidget *feld, const QString &element, int seite);
    // A number field whose typed entry it refused (letters, outside its limits) fails its next
    // leave check.
    bool refused(QWidget *feld);
    void chooseColour(ColorSwatch *feld);

    DataControl *m_record; // all fields of the shown article
    // The article whose load completed, with the price rows it showed: while nothing was entered
    // since, a new query of the list that keeps it current finds it stored as it was loaded and
    // leaves the fields as they are.
    struct ShownArticle
    {
        qint64 key = 0;
        QVector<Preiszeile> priceRows;
        // What a save would write of it as loaded.
        QList<QPair<QString, QVariant>> fields;
    };
    std::optional<ShownArticle> m_shown;
    // What the pages showed when the article's load ended, as its fields show it.
    std::optional<QStringList> m_loadedView;
    bool showsStoredArticle() const;
    Lookup m_artikelgruppe, m_einheit, m_gebinde1, m_gebinde2, m_gebinde3, m_lieferant, m_standort, m_lagerstelle;
    QList<RecordField> m_fields;
    // The Tab stops of the form (artikel.ui), in its order.
    QList<QWidget *> m_formStops;
    QHash<QWidget *, std::function<QWidget *()>> m_enter;
    QHash<QWidget *, QString> m_captionBase;
    mutable QHash<QString, QString> m_tierTexts;
    int m_NurLesenRecht = 0;
    bool m_loaded = false;
    bool m_activateAfterLoad = false;
    bool m_rowInUse[5] = {};
    QSet<QWidget *> m_refused;
};

// Registers the article window with the window factory.
void artikelFensterRegistrieren();
