#pragma once

#include "common/datacontrol.h"
#include "common/wiegungsrechnung.h"
#include "textanzeige.h"
#include "weighingstore.h"
#include "ui_wiegungen.h"

#include "ui/lookupfamily.h"
#include "ui/recordeditor.h"
#include "ui/recordfields.h"

#include <QPointer>
#include <QVariantMap>

#include <functional>
#include <list>
#include <map>

class BoundGrid;
class DataControl;
class DateField;
class LookupCombo;
class NumberField;
class PictureBox;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTabWidget;
class TimeField;

// The weighing window: one passage of a vehicle over the weighbridge, one row of `Wiegungen`.
// The journal opens it for the weighings; it stays loaded, and the journal's next hand-over sets
// it up again. What its load decides from the settings (the scale mode, the direction, the tabs,
// the picture folder) stays until it is unloaded.
class Wiegungen : public RecordEditor, public Ui::Wiegungen
{
    Q_OBJECT
public:
    explicit Wiegungen(QWidget *parent = nullptr);
    ~Wiegungen() override;

    // The tabs, their controls and the commands are the form's (wiegungen.ui).

    // The tab indexes.
    enum Tab { TabWiegung = 0, TabMesswerte = 1, TabFeuchtigkeit = 2, TabSonstiges = 3 };

    DataControl *datleerverwiegung, *datArtikel, *datadresse, *datFahrer, *datSchlag, *datlagerstelle, *datzuordnung,
        *datfahrzeug1, *datfahrzeug2, *datfahrzeug3, *datKalibrierung, *datMesswert, *dattemp;

    // Window values decided at the load.
    qint64 LNrEigentuemerNull = 0;
    qint64 LNrKundeNichtZugeordnet = 0;
    int Waagenmodus = 0; // = `Wiegemodus`
    int RichtungLinks = 0;
    int GewichteLaden = 0; // = `KeineAchsgewichte`
    double NummerGeladen = 0;
    int BildAktiv = 0; // = `BildErstellen`: camera pictures are taken
    // The article against which leaving the article field judges a change.
    double ArtikelAlt = 0;
    // The vehicle each vehicle field last took its tare from.
    qint64 Fahrzeug1Alt = 0, Fahrzeug2Alt = 0, Fahrzeug3Alt = 0;
    // The field whose distance and driving time the weighing holds.
    double SchlagAlt = 0;
    // The command line holds "/B": no capture window, no stored pictures listed.
    bool OhneBilder = false;
    // The names of the loaded weighing's pictures in the picture folder (`WiegungBilder`; the
    // old position 1 is index 0 here).
    QStringList WiegungBilder;

    // ---- Axle points, axle weights and the axle curve
    DataControl *datgewichte = nullptr, *datMesswerte = nullptr;
    int MessverfahrenAlt = 0;
    int GewichtBerechnenLaeuft = 0;
    int GewichteSperre = 0;
    int MesswerteSperre = 0;
    int MarkierungZiehen = 0;
    double MarkierungStartX = 0, MarkierungEndeX = 0;
    int TasteGedrueckt = 0;
    // The axle rows of the shown weighing; `GewichteLaden` 1 when there is no weighing.
    void AnzeigeGewichte();
    // The points of the current axle row.
    void AnzeigeMesswerte();
    // A change of the current axle row: it belongs to the weighing's save (OK stores it, the
    // cancel command drops it); the row and the gross weight show at once what it gives. False,
    // reported, when the axle is gone or the change cannot be weighed.
    bool saveAxleChange(WeighingStore::AxleRequest a);
    // Runs `f` on the plant as the axle changes not stored yet leave it: they are written in a
    // transaction that is rolled back once `f` has read what it shows, so nothing of them is
    // stored before the weighing's save. The result of weighing them (Saved when there are none).
    // Throws DbError.
    WeighingStore::SaveResult withPendingAxleChanges(const std::function<void()> &f);
    // The axle changes made since the weighing was loaded, in their order.
    QList<WeighingStore::AxleRequest> m_pendingAxleChanges;
    // The figures an axle's curve showed with those changes, by the axle's row: the look at them
    // is rolled back, so the weighing's save stores them with the changes.
    std::map<qint64, AxleDiagram::Figuren> m_pendingAxleFigures;
    // Drops the axle changes not stored yet and their figures.
    void dropPendingAxleChanges();
    bool m_axleChangesApplied = false;
    // Draws the current axle's curve and stores its quality figures where they changed.
    void AnzeigeDiagramm();
    // Marks the points under the dragged range of the curve.
    void DiagrammMarkierungBerechnen();
    void datgewichte_Reposition();
    void datMesswerte_Reposition();
    // The method of an axle chosen in its grid: ask, log, and mark and weigh; No leaves it.
    void grdgewichte_AfterColUpdate(int neu);
    // A point ticked or cleared by hand: stored and weighed.
    void grdmesswerte_AfterUpdate(int status);
    void picDiagramm_KeyDown(int taste, Qt::KeyboardModifiers umschalt);
    void picDiagramm_KeyUp();
    void picDiagramm_MouseDown(double x);
    void picDiagramm_MouseMove(double x, double y);
    void picDiagramm_MouseUp();

    // After a new or loaded weighing: the axle rows, and the curve and reading the moisture
    // fields compare with.
    void geladenAnzeigen();

    // ---- Moisture and dry matter
    qint64 KalibrierungAlt = 0;
    double MesswertAlt = 0;
    // The moisture of a reading on a curve; its message shown here.
    double BerechnenFM(qint64 kalibrierung, double messwert);
    // Moisture and dry matter from the curve and the reading, after asking when a dry matter is
    // shown; `kurve` true when leaving the curve field.
    void feuchteAktualisieren(bool kurve);
    // After the curve field resolved another curve: the moisture, and a curve without pairs is
    // refused like a curve that names no row.
    void kalibrierungUebernehmen();
    // Points the measurement list at the readings around the weighing's date.
    void messungenAnbieten();

    void Neu() override;
    void Laden() override;
    void leerverwiegunganzeigen();
    void Berechnen();
    int TextAnzeigeArtikel(qint64 lnummer);
    int TextAnzeigeAdresse(qint64 lnummer);
    int TextAnzeigeFahrer(qint64 lnummer);
    int TextAnzeigeSchlag(qint64 lnummer);
    int TextAnzeigeLagerstelle(qint64 lnummer);
    int TextAnzeigeZuordnung(qint64 lnummer);
    int TextAnzeigeFahrzeug1(qint64 lnummer);
    int TextAnzeigeFahrzeug2(qint64 lnummer);
    int TextAnzeigeFahrzeug3(qint64 lnummer);
    int TextAnzeigeKalibrierung(qint64 lnummer);
    int TextAnzeigeMesswert(qint64 lnummer);
    void EinstellungenLaden();
    // Stores the weighing; `FehlerGlobal` 1 when it refused or failed. Silent for a read-only user.
    void WiegungSpeichern();
    // The weight of the vehicle on the second scale from its terminal.
    void cmdImportieren_Click();
    void cmdabbrechen_Click() { abbrechen(); }
    // The cancel command drops the axle changes with the rest of the weighing.
    void abbrechen() override;

    // The tare mode of the chosen option (`Leergewichtverwenden`).
    int tareWeightMode() const;

    // The head's stored fields in the order of the load, over which a new weighing, the load and
    // the save go. The gross weight, the direction, the empty weighing with the tare mode, the
    // scale's ID and the dry matter from the curve stay the window's own steps.
    const QList<RecordField> &storedFields() const { return m_fields; }
    // A field's `part`: shown for every action, or only for a change (a copy and a cancellation
    // keep the date and time of the new weighing).
    enum FieldPart { EveryAction = 0, ChangeOnly = 1 };

    // The validation before a save: the leave checks of the look-ups and of kilometres, hours and
    // dry matter in their fixed order, stopping at the first that sets `FehlerGlobal`.
    void Kontrolle();
    // The leave check of a look-up field (with the article's take-over); also run by `Kontrolle`.
    void lookupVerlassen(LookupCombo *cbo);
    void txtdatum_LostFocus();
    void txtzeit_LostFocus();
    // The weight on the scale as the tare of vehicle 1-3 in its master row, after a question.
    void cmdleer_Click(int fahrzeug);

    // The empty weighing used as tare: its list on entering (those of the day before to the day
    // after the weighing's date, and the one chosen), its resolution on leaving, its caption.
    void leerverwiegungListe();
    void cboleerverwiegung_LostFocus();
    int TextAnzeigeleerverwiegung(qint64 nummer);
    // Saves the camera's current frame as picture `Bildnummer` of weighing `Wiegungsnummer`; a
    // failure only beeps.
    void bild(qint64 Wiegungsnummer, int Bildnummer);
    // The thumbnail shows the picture the scroll bar stands on.
    void hsb1_Change();
    // The thumbnail's picture enlarged.
    void picbilder_Click();

protected:
    QWidget *firstField() const override;
    // The load of the window, once, in its constructor; reports a step that fails and stops.
    void prepareWindow() override;
    void afterTakeOver() override;
    // OK, ">>" and "<<": what is typed in the field with the focus counts, then the check; the
    // save, and after OK the traffic light of the second scale.
    void checkFields() override;
    void executeSave() override;
    QList<LoadedRecord::Part> recordParts() const override;
    void closeEvent(QCloseEvent *event) override;

private:
    // A look-up of the head as the field table drives it: a stored key is shown by `show` (its
    // list deferred to the stored row), a new weighing takes `first`, and a save writes the key
    // of the row its list stands on (`keyOfRow`) or the field's own key, with the columns
    // `copies` names taken from that row.
    struct HeadLookup : FieldLookup
    {
        struct Copy
        {
            const char *column;
            const char *source;
            // 0 the value as stored; a text cut to this many characters and trimmed; -1 trimmed
            int length = 0;
        };
        LookupCombo *combo = nullptr;
        DataControl *dat = nullptr;
        bool keyOfRow = true;
        QList<Copy> copies;
        std::function<void(qint64)> show;
        std::function<void()> first;
        QWidget *control() const override;
        void showKey(const QVariant &stored) override { show(stored.toLongLong()); }
        void presetKey(const QVariant &) override { first(); }
        QVariant key() const override;
        // The value of the row's column `source`, Null while the list stands on no row.
        QVariant rowValue(const char *source) const;
    };
    std::list<HeadLookup> m_headLookups;
    QList<RecordField> m_fields;
    // The table of the head's fields, made once by the constructor.
    void declareFields();

    // One look-up field: its family (rebuilt on entering and typing where its rows depend on
    // other fields) and the controls it acts on.
    struct Nachschlag
    {
        LookupFamily familie;
        LookupBinding bindung;
        std::function<LookupFamily()> aktuell;
    };
    void befehleEinrichten();
    void achsenEinrichten();
    void feuchteEinrichten();
    // Whether the axle work may write: re-tests the right of the kind.
    bool achsenSchreibbar();
    void lookupsEinrichten();
    // Enter in the time field: its successor depends on the weight field and the action.
    void zeitWeiter();
    void artikelUebernehmen();
    // After a vehicle field resolved: the tractor's driver, and the tare (and the tractor's
    // trailers) when the vehicle changed.
    void fahrzeugUebernehmen(int fahrzeug);
    qint64 *fahrzeugAlt(const LookupCombo *cbo);
    void zahlPruefen(NumberField *feld);
    void zeitpunktVorgabe(QWidget *feld, const std::function<QString()> &wert,
                          const std::function<void(const QString &)> &setzen);
    void gewichtFarbe();
    // Gross weight less the tare sum in the modes that subtract a tare, else 0.
    void showNetWeight();
    // Found once: the weight field's every change colours it, and searching the window each time
    // was a good part of loading a weighing.
    QPointer<QLabel> m_gewichtPanel;
    LookupFamily schlagFamilie() const;
    LookupFamily adresseFamilie() const;
    // After the field resolved: its distance and driving time when it changed, and in
    // contract-delivery mode the article of its contract.
    void schlagUebernehmen();
    void leerverwiegungEinrichten();
    // A loaded weighing's look-up lists hold only the stored row until they are needed: entering
    // the field gives it its own list, and a check or a caption that needs the whole list reads
    // the list the load would have read.
    using Ladeliste = RecordSource;
    std::map<DataControl *, Ladeliste> m_ladelisten;
    // The list holds the rows of `zeile` until the whole `liste` is needed.
    void deferList(DataControl *dat, const QString &zeile, const QVariantList &zeileBinds, const Ladeliste &liste);
    Ladeliste leerverwiegungAbfrage() const;
    bool listeVervollstaendigen(DataControl *dat);
    // Whether the check on leaving finds, in the list the load would have read, the row the
    // field's list holds of the load: asked of the table by the field's text, so that the list
    // itself need not be read for it.
    bool ladezeileGefunden(const Nachschlag &n) const;
    // The caption routine, reading the load's whole list when the stored row is not the one asked.
    int anzeigeMitListe(qint64 lnummer, LookupCombo *cbo, DataControl *dat, Beschriftung layout);
    std::map<LookupCombo *, Nachschlag> m_lookups;

    void showDirection();
    void bilderEinrichten();
    void kameraStarten();
    // The request's picture: with the live view hidden, it is shown for a moment to be taken.
    void bildAnfordern();
    // The picture area after a load: a copy shows the live view, any other the stored pictures.
    void bilderAuflisten();
    void bereich(NumberField *feld, double von, double bis);
    QString invoiceText(NumberField *feld) const;
    // Reads that row; kept with its prepared statement, since the wide row made preparing the
    // read anew a good part of opening a weighing.
    DataControl *datwiegung = nullptr;
    // The reads of every new weighing (the last number, the ticket's printer and copies), each
    // kept with its prepared statement: on the shared scratch list they prepared anew each time.
    DataControl *datletzte = nullptr;
    DataControl *datformular = nullptr;
};

// Registers the weighing window with the journal's editors.
void wiegungenRegistrieren();
