#pragma once

#include "katalogformular.h"

#include "ui/lookupfamily.h"
#include "ui/recordfields.h"

#include <QByteArray>
#include <QVariant>

class LookupCombo;

// The look-up of a catalogue row's parent (a Land's state, a district's Land): a combo over its
// own data control, with its label and the routine that shows a parent by key. Its lists hold
// the active rows and the built-in one (for a loaded row and on entering also the stored parent,
// by number; typing a name narrows them by name). Leaving the field resolves the text by exact
// name, then by the number in its first three characters; what resolves nothing is refused with
// the window's message under the element of the combo.
class ParentLookup : public FieldLookup
{
public:
    struct Beschreibung
    {
        QString tabelle;      // the parent table
        QString feld;         // the row's field that holds the parent key
        QString combo;        // "cbostaat"
        QString daten;        // "datstaat"
        QString panel;        // "panstaat"
        QString beschriftung; // " Staat:"
    };

    ParentLookup(Katalogformular &fenster, const Beschreibung &b);
    // A look-up over another family (other rows, the address flavour): its lists, display and
    // resolution are the family's; the message element stays the combo's name.
    ParentLookup(Katalogformular &fenster, const Beschreibung &b, const LookupFamily &lookupFamily);
    // A look-up over the label and combo of a window's form: their names and the caption are the
    // form's, the data control is named after the combo ("cboArtikel": "datArtikel").
    ParentLookup(Katalogformular &fenster, QLabel *label, LookupCombo *combo, const QString &tabelle,
                 const QString &feld, const LookupFamily &lookupFamily);

    // The controls named after `name` ("cbo", "dat" and "pan" before it) over `feld` of a row.
    static Beschreibung named(const QString &tabelle, const QString &feld, const QString &name,
                                const QString &beschriftung);

    // The family of a numbered catalogue: the active rows and the built-in one, by number.
    static LookupFamily katalogFamilie(const QString &tabelle);

    const Beschreibung &beschreibung() const { return m_b; }
    // The tab page shown when the check on leaving refuses the field (the first unless set).
    void aufSeite(int seite) { m_bindung.page = seite; }
    // Shows the parent with this key when the current list holds it: 1, else 0 (nothing changed).
    int textanzeige(qint64 schluessel);
    // The list for a loaded row, holding its stored parent (none: the list stays as it is).
    void listeLaden(const QVariant &gespeichert);
    // Shows a loaded row's parent; an unknown or missing one leaves the field empty, so that no
    // parent of the row before can be saved with this one.
    void zeigen(const QVariant &gespeichert);
    // The list for a new row, its first row shown.
    void neu();
    // The list for a new row, showing the row with key `standard` when the list holds it (else
    // the field stays empty).
    void neu(const QVariant &standard);
    // The key a save writes: the parent last shown, Null while none was.
    QVariant schluessel() const;

    // As a field table's look-up (RecordField): the combo, `zeigen`, `neu` and `schluessel`; the
    // first row is `neu()`.
    QWidget *control() const override;
    void showKey(const QVariant &stored) override { zeigen(stored); }
    void presetKey(const QVariant &key) override { neu(key); }
    QVariant key() const override { return schluessel(); }
    void presetFirstRow() override { neu(); }

    void GotFocus();
    void Change();
    void RowChosen();
    void KeyDown(int key);
    // The check on leaving: 1 passed or skipped, 0 refused.
    int LostFocus();

    LookupCombo *cbo;
    DataControl *dat;
    QLabel *pan;

private:
    void binden();

    Katalogformular &m_fenster;
    Beschreibung m_b;
    LookupFamily m_familie;
    LookupBinding m_bindung;
};

// A catalogue whose rows each name one parent row: the template with a parent look-up after the
// name, its one stored field (a new row shows the first row of the list), in the checks and the
// Enter chain.
class Elternkatalog : public Katalogformular
{
    Q_OBJECT
public:
    Elternkatalog(const CatalogueParameters &p, const ParentLookup::Beschreibung &b, stamm *baum, QWidget *parent);

    ParentLookup eltern;

protected:
    void beforeLoad() override;
    void checkExtra() override;
    QList<QWidget *> enterChain() const override;

private:
    // The parent's column, as the field table names it.
    const QByteArray m_parentColumn;
};
