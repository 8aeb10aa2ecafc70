#pragma once

#include "ui_wartung.h"

#include "ui/belegformular.h"
#include "ui/keyfieldlookup.h"
#include "ui/recordfields.h"

#include <optional>

// A maintenance record (kind 41): the job done and the vehicle maintained with its operating
// hours in the head, and per consumable used its count, container, quantity and the storage
// place it is taken from; under the rows their total in kg. Saving books each consumable out of
// stock. Without any consumable article the row commands stay closed. The head's own fields are
// the window's form (wartung.ui), placed into the cells of the voucher's head grid beside the
// voucher's own fields, whose columns they share.
class Wartung : public Belegformular, public Ui::Wartung
{
    Q_OBJECT
public:
    explicit Wartung(QWidget *parent = nullptr);

    DataControl *datWartung = nullptr, *datFahrzeug = nullptr;

    void Neu() override;
    void Laden() override;
    void Kontrolle() override;
    void Speichern() override;
    void number_LostFocus(Feld feld, int Index) override;

    void cboWartungen_GotFocus();
    void cboWartungen_Change();
    void cboWartungen_LostFocus();
    void cboFahrzeug_GotFocus();
    void cboFahrzeug_Change();
    void cboFahrzeug_LostFocus();
    void txtBh_LostFocus();
    // True when the plant has a consumable article; the row commands follow it.
    bool VerbrauchsartikelTest();

    // The head's own stored fields, in the order of the load, with what a new record shows; the
    // voucher's number, date and remark and the consumable rows stand beside them.
    const QList<RecordField> &storedFields() const { return m_fields; }

protected:
    void takeOver(int aktion) override;
    // Without a consumable a new row says why instead.
    bool newRowAllowed() override;
    RecordSource articleEntry() const override;
    RecordSource articleTyped(const QString &spalte) const override;
    QString storagePlaceEntry() const override;
    QString storagePlaceTyped() const override;

private:
    // A head look-up: its list on entering (the offered rows and the current key), narrowed by a
    // typed name, and the leave check by name or by the number in the first three characters.
    struct Kopfsuche
    {
        LookupCombo *cbo;
        DataControl *d;
        QString tabelle;
        QString angeboten;
        QString element;
    };
    Kopfsuche wartungen() const;
    Kopfsuche fahrzeug() const;
    void headList(const Kopfsuche &k, qint64 lnummer);
    void headTyped(const Kopfsuche &k);
    bool checkHead(const Kopfsuche &k);
    void presetHours();
    // The look-up field of a head look-up: a stored key's list and row, a new record's row shown
    // without the text typed before, the key of the row shown.
    KeyFieldLookup headField(const Kopfsuche &k);

    std::optional<KeyFieldLookup> m_wartungsarbeit, m_fahrzeug;
    QList<RecordField> m_fields;

    qint64 m_lnummer = 0;
    double m_geladeneNummer = 0;
    bool m_verbrauchsartikel = true;
};

// Registers the window with the journal's editors.
void wartungFensterRegistrieren();
