/*
 * Edits catalogue records whose ten slots each pair a parameter key with a colour. The keys travel
 * through the field table, where one ParameterSlot per slot translates between a stored column and
 * a combo, while the colours travel through loadExtra and saveExtra. A slot's key lives as text in
 * its combo's tag, and the parallel lists of labels, combos, data controls, swatches and buttons
 * share the slot's index. Combo events reach the one LookupFamily through a binding built for
 * their slot. Colours have to be loaded after the keys, because showing a key repaints the swatch.
 */
#include "stammanalyse.h"

#include "farbwahl.h"

#include "common/datacontrol.h"
#include "masterdata/parentlookup.h"
#include "masterdata/stamm.h"
#include "platform/dberror.h"
#include "platform/vbcolor.h"
#include "ui/colorswatch.h"
#include "ui/lookupcombo.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

CatalogueParameters katalogParameter()
{
    CatalogueParameters p{QStringLiteral("stammAnalyse"), QStringLiteral("Analyse"),    QStringLiteral("Analyse"),
                          QStringLiteral("panländer"),    QStringLiteral("tabAnalyse"), QStringLiteral("Analyse")};
    // Every opening lists the kinds by number.
    p.sortierungSpeichern = false;
    return p;
}

} // namespace

// Slot i's parameter: shown with the parameter's colour, a new kind's the first row of the list.
class stammAnalyse::ParameterSlot : public FieldLookup
{
public:
    ParameterSlot(stammAnalyse &window, int slot) : m_window(window), m_slot(slot) {}

    QWidget *control() const override { return m_window.cboWert[m_slot]; }
    // A slot without a parameter shows none, in white.
    void showKey(const QVariant &stored) override
    {
        // Text, tag and colour are reset first, so a null key or one the list lacks leaves nothing
        // of the previous record behind.
        m_window.leeren(m_slot);
        m_window.txtFarbeWert[m_slot]->setVbColor(0xFFFFFF);
        if (stored.isNull())
            return;
        // The list is loaded with the stored key before the display, since TextAnzeigeWert shows
        // only a parameter the list holds.
        m_window.m_familie.LoadList(m_window.bindung(m_slot), stored.toLongLong());
        m_window.TextAnzeigeWert(m_slot, stored.toLongLong());
    }
    void presetKey(const QVariant &key) override
    {
        m_window.leeren(m_slot);
        m_window.m_familie.NewList(m_window.bindung(m_slot));
        m_window.txtFarbeWert[m_slot]->setVbColor(0xFFFFFF);
        if (!key.isNull())
            m_window.TextAnzeigeWert(m_slot, key.toLongLong());
    }
    void presetFirstRow() override
    {
        // A reference, not a copy of the rows: presetKey refills the list through NewList, and the
        // count below has to see the new rows. An empty list leaves the slot empty and white.
        const DataControl &d = *m_window.datWert[m_slot];
        presetKey({});
        if (d.recordCount() > 0)
            m_window.TextAnzeigeWert(m_slot, d.value(0, QStringLiteral("lnummer")).toLongLong());
    }
    QVariant key() const override
    {
        // leeren sets an empty tag, which fails the conversion, so an emptied slot is stored as
        // null and not as 0.
        bool ok = false;
        const qint64 k = m_window.cboWert[m_slot]->tag().toLongLong(&ok);
        return ok ? QVariant(k) : QVariant();
    }

private:
    stammAnalyse &m_window;
    const int m_slot;
};

stammAnalyse::stammAnalyse(stamm *baum, QWidget *parent)
    : Katalogformular(katalogParameter(), baum, parent),
      m_familie(ParentLookup::katalogFamilie(QStringLiteral("Analyseparameter")))
{
    // One message for all ten slots.
    m_familie.messageElement = QStringLiteral("cboWert");

    auto *rahmen = new QWidget;
    Ui::stammAnalyse::setupUi(rahmen);
    for (int i = 0; i < Plaetze; ++i) {
        // Label names and numbers count from 1, the other control names from 0: slot 0 has
        // panWert1 but cboWert_0.
        QLabel *l = panel(QStringLiteral("panWert%1").arg(i + 1), QString::number(i + 1), rahmen);
        auto *d = new DataControl(QStringLiteral("datWert_%1").arg(i), this);
        auto *c = new LookupCombo(QStringLiteral("cboWert_%1").arg(i));
        c->setDataControl(d);
        c->setColumns({m_familie.numberColumnName, m_familie.nameColumnName});
        c->setListField(m_familie.nameColumnName);
        // A number, unlike the empty tag of leeren: until the slot is first filled or emptied,
        // key() would return -1 here.
        c->setTag(QStringLiteral("-1"));
        c->setMinimumWidth(px(3600));
        const Farbzeile f = farbzeile(
            QStringLiteral("txtFarbeWert_%1").arg(i), QStringLiteral("cmdFarbeWert_%1").arg(i), px(600),
            [this, i] { cmdFarbeWert_Click(i); }, false);
        wertRaster->addWidget(l, i + 1, 0);
        wertRaster->addWidget(c, i + 1, 1, 1, 2);
        wertRaster->addWidget(f.zeile, i + 1, 3);
        panWert << l;
        datWert << d;
        cboWert << c;
        txtFarbeWert << f.feld;
        cmdFarbeWert << f.knopf;

        onGotFocus(c, [this, i] { cboWert_GotFocus(i); });
        onLostFocus(c, [this, i] { cboWert_LostFocus(i); });
        connect(c, &LookupCombo::userTextChanged, this, [this, i] { cboWert_Change(i); });
        connect(c, &LookupCombo::rowChosen, this, [this, i] { cboWert_Click(i); });
        connect(c, &LookupCombo::keyDown, this, [this, i](int key) { cboWert_KeyDown(i, key); });
        onKeyPress(c->lineEdit(), [this, c](int &k) { enterWeiter(c, k); });
        // Swatch and button have no check of their own. Leaving them sets Kontrolle to 1, so the
        // next look-up left is checked again.
        for (QWidget *w : {static_cast<QWidget *>(f.feld), static_cast<QWidget *>(f.knopf)}) {
            onGotFocus(w, [this] { feldBetreten(); });
            onLostFocus(w, [this] { Kontrolle = 1; });
        }
    }
    feldZeile(nullptr, rahmen);

    // The field table keeps bare character pointers into these names, so they are static and
    // outlive each window. Slot 0 maps to Aparameter1, slot 9 to Aparameter10.
    static const QList<QByteArray> spalten = [] {
        QList<QByteArray> r;
        for (int i = 1; i <= Plaetze; ++i)
            r << "Aparameter" + QByteArray::number(i);
        return r;
    }();
    QList<RecordField> felder;
    for (int i = 0; i < Plaetze; ++i) {
        // The table keeps a raw pointer to each slot object. Held by unique_ptr, the objects stay
        // in place while the vector grows.
        m_slots.push_back(std::make_unique<ParameterSlot>(*this, i));
        felder.append({spalten[i].constData(), RecordField::Kind::Key, nullptr, m_slots.back().get(), {}, false, true});
    }
    setStoredFields(felder);
}

// Defined here because destroying the unique_ptrs needs the complete ParameterSlot, which the
// header only declares.
stammAnalyse::~stammAnalyse() = default;

LookupBinding stammAnalyse::bindung(int i)
{
    // Built afresh for each call from the slot's own controls; the window is also the edit state,
    // so all slots share one Kontrolle and Fehler.
    LookupBinding b;
    b.combo = cboWert[i];
    b.data = datWert[i];
    b.window = this;
    b.editState = this;
    b.tab = tab;
    return b;
}

void stammAnalyse::frameActivated()
{
    // The base step runs first, so that the lock below has the last word on the buttons.
    Katalogformular::frameActivated();
    if (nurLesenRecht() == -1)
        SchaltflaechenSperren(this);
}

qint32 stammAnalyse::Farbe(qint32 AltFarbe)
{
    feldBetreten();
    const std::optional<QColor> c = farbdialog();
    if (!c)
        return AltFarbe;
    return toVbColor(*c);
}

void stammAnalyse::cmdFarbeWert_Click(int Index)
{
    // On cancel Farbe returns the colour passed in, so the swatch is simply set to what it already
    // had.
    txtFarbeWert[Index]->setVbColor(Farbe(txtFarbeWert[Index]->vbColor()));
}

int stammAnalyse::TextAnzeigeWert(int i, qint64 lnummer)
{
    // Anything but 1 means the parameter was not shown; the swatch then keeps its colour, and
    // callers that want white have set it before.
    if (m_familie.Anzeigen(lnummer, bindung(i)) != 1)
        return 0;
    const DataControl &d = *datWert[i];
    // The colour comes from the rows already loaded, so showing a parameter needs no further query
    // here.
    for (int r = 0; r < d.recordCount(); ++r)
        if (d.value(r, QStringLiteral("lnummer")).toLongLong() == lnummer) {
            txtFarbeWert[i]->setVbColor(d.value(r, QStringLiteral("Farbe")).toLongLong());
            break;
        }
    return 1;
}

void stammAnalyse::cboWert_GotFocus(int Index)
{
    feldBetreten();
    // A list that cannot be read keeps the rows it had.
    try {
        m_familie.OpenList(bindung(Index));
    } catch (const DbError &) {
    }
}

void stammAnalyse::cboWert_Change(int Index)
{
    try {
        m_familie.Search(bindung(Index));
    } catch (const DbError &e) {
        reportError(QStringLiteral("laden"), e);
    }
}

void stammAnalyse::cboWert_Click(int Index)
{
    bool ok = false;
    // Text that is no number means no row is bound; the slot then keeps its key and colour.
    const qint64 key = cboWert[Index]->boundText().toLongLong(&ok);
    if (!ok)
        return;
    // key() reads this tag when the record is saved, so the choice takes effect here and not
    // through the visible text.
    cboWert[Index]->setTag(QString::number(key));
    // Choosing a parameter from the list takes its colour too.
    TextAnzeigeWert(Index, key);
}

void stammAnalyse::cboWert_KeyDown(int Index, int KeyCode)
{
    if (KeyCode == Qt::Key_Backspace)
        cboWert[Index]->deleteSelectedText();
}

int stammAnalyse::cboWert_LostFocus(int Index)
{
    return m_familie.Pruefen(bindung(Index));
}

void stammAnalyse::leeren(int i)
{
    cboWert[i]->setTag(QString());
    cboWert[i]->setText(QString());
}

void stammAnalyse::loadExtra()
{
    // The kind's own colours win over its parameters' colours.
    for (int i = 0; i < Plaetze; ++i) {
        // Slot 0 reads Farbe1. A null column keeps the colour the slot got from its parameter, or
        // white when it has none; run before the slots are shown, this would be painted over by
        // showKey.
        const QVariant farbe = wert(QStringLiteral("Farbe%1").arg(i + 1));
        if (!farbe.isNull())
            txtFarbeWert[i]->setVbColor(farbe.toLongLong());
    }
}

void stammAnalyse::saveExtra()
{
    // All ten colours are written, those of empty slots too: an untouched one stores white,
    // 16777215. After the first save the kind therefore holds its own colours, and a later change
    // of a parameter's colour no longer shows in it.
    for (int i = 0; i < Plaetze; ++i)
        setzen(QStringLiteral("Farbe%1").arg(i + 1), txtFarbeWert[i]->vbColor());
}

void stammAnalyse::enableExtra(bool ein)
{
    for (int i = 0; i < Plaetze; ++i) {
        txtFarbeWert[i]->setEnabled(ein);
        cmdFarbeWert[i]->setEnabled(ein);
    }
}

void stammAnalyse::checkExtra()
{
    // The ten checks are handed over as a list in slot order, and a refused slot reports itself
    // through Fehler.
    QList<std::function<void()>> reihe;
    for (int i = 0; i < Plaetze; ++i)
        reihe << [this, i] {
            if (cboWert_LostFocus(i) == 0)
                Fehler = 1;
        };
    pruefungen(reihe);
}

QList<QWidget *> stammAnalyse::enterChain() const
{
    // Enter goes from the name through the ten combos and passes over swatches and buttons, which
    // tabReihenfolge places in the Tab order.
    QList<QWidget *> k{txtbezeichnung};
    for (LookupCombo *c : cboWert)
        k << c;
    return k;
}

QList<QWidget *> stammAnalyse::tabReihenfolge() const
{
    // Each slot's swatch and button are put behind its combo, so Tab finishes one slot before it
    // reaches the next.
    QList<QWidget *> r = Katalogformular::tabReihenfolge();
    for (int i = 0; i < Plaetze; ++i)
        nachEinreihen(r, cboWert[i], {txtFarbeWert[i], cmdFarbeWert[i]});
    return r;
}

void stammAnalyse::registrieren()
{
    stamm::editorRegistrieren(QStringLiteral("Analyse"),
                              [](stamm *baum) -> QWidget * { return new stammAnalyse(baum); });
}
