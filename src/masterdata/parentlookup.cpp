#include "parentlookup.h"

#include "common/datacontrol.h"
#include "platform/dberror.h"
#include "ui/lookupcombo.h"

#include <QLineEdit>
#include <QRegularExpression>

#include <QLabel>
#include <QTabWidget>

ParentLookup::Beschreibung ParentLookup::named(const QString &tabelle, const QString &feld, const QString &name,
                                                 const QString &beschriftung)
{
    return {tabelle,     feld, QStringLiteral("cbo") + name, QStringLiteral("dat") + name, QStringLiteral("pan") + name,
            beschriftung};
}

LookupFamily ParentLookup::katalogFamilie(const QString &tabelle)
{
    LookupFamily f;
    f.tabelle = tabelle;
    f.numberColumnName = QStringLiteral("Nummer");
    f.nameColumnName = QStringLiteral("Bezeichnung");
    f.sortOrder = QStringLiteral("nummer");
    f.neuBedingung = QStringLiteral("aktiv <> 0");
    f.ladenBedingung = QStringLiteral("aktiv <> 0 or lnummer = ?");
    f.oeffnenBedingung = f.ladenBedingung;
    f.suchenBedingung = QStringLiteral("aktiv <> 0");
    f.anzeige = LookupFamily::Anzeige::N3;
    f.secondKey = LookupFamily::SecondKey::Number3Rounded;
    f.armed = LookupFamily::Armed::ClearWindow;
    return f;
}

ParentLookup::ParentLookup(Katalogformular &fenster, const Beschreibung &b)
    : ParentLookup(fenster, b, katalogFamilie(b.tabelle))
{
}

ParentLookup::ParentLookup(Katalogformular &fenster, const Beschreibung &b, const LookupFamily &lookupFamily)
    : m_fenster(fenster), m_b(b), m_familie(lookupFamily)
{
    cbo = new LookupCombo(b.combo);
    pan = new QLabel(b.beschriftung);
    pan->setObjectName(b.panel);
    binden();
}

ParentLookup::ParentLookup(Katalogformular &fenster, QLabel *label, LookupCombo *combo, const QString &tabelle,
                           const QString &feld, const LookupFamily &lookupFamily)
    : cbo(combo), pan(label), m_fenster(fenster), m_b{tabelle,
                                                      feld,
                                                      combo->objectName(),
                                                      QStringLiteral("dat") + combo->objectName().mid(3),
                                                      label->objectName(),
                                                      label->text()},
      m_familie(lookupFamily)
{
    binden();
}

void ParentLookup::binden()
{
    // An element of a control array ("cboArtikel_3") says the array's messages.
    m_familie.messageElement = QString(m_b.combo).remove(QRegularExpression(QStringLiteral("_\\d+$")));

    dat = new DataControl(m_b.daten, &m_fenster);
    cbo->setDataControl(dat);
    cbo->setColumns({m_familie.numberColumnName, m_familie.nameColumnName});
    cbo->setListField(m_familie.nameColumnName);

    m_bindung.combo = cbo;
    m_bindung.data = dat;
    m_bindung.window = &m_fenster;
    m_bindung.editState = &m_fenster;
    m_bindung.tab = m_fenster.tab;
    m_bindung.page = 0;
}

int ParentLookup::textanzeige(qint64 schluessel)
{
    return m_familie.Anzeigen(schluessel, m_bindung);
}

void ParentLookup::listeLaden(const QVariant &gespeichert)
{
    if (!gespeichert.isNull())
        m_familie.LoadList(m_bindung, gespeichert.toLongLong());
}

void ParentLookup::zeigen(const QVariant &gespeichert)
{
    cbo->setTag({});
    cbo->setText({});
    if (!gespeichert.isNull())
        textanzeige(gespeichert.toLongLong());
}

void ParentLookup::neu()
{
    m_familie.NewList(m_bindung, std::nullopt);
    cbo->setTag({});
    cbo->setText({});
    // The first row decides; a list read as it is shown need not be counted for it.
    if (!dat->isEmpty())
        textanzeige(dat->value(0, QStringLiteral("lnummer")).toLongLong());
}

void ParentLookup::neu(const QVariant &standard)
{
    if (standard.isNull())
        m_familie.NewList(m_bindung);
    else
        m_familie.NewList(m_bindung, standard.toLongLong());
    zeigen(standard);
}

QWidget *ParentLookup::control() const
{
    return cbo;
}

QVariant ParentLookup::schluessel() const
{
    bool ok = false;
    const qint64 k = cbo->tag().toLongLong(&ok);
    return ok ? QVariant(k) : QVariant();
}

namespace {
// A failing list read is the window's load failure; the field stays as it is.
template <class F> void gemeldet(Katalogformular &fenster, F schritt)
{
    try {
        schritt();
    } catch (const DbError &e) {
        fenster.reportError(QStringLiteral("laden"), e);
    }
}
} // namespace

void ParentLookup::GotFocus()
{
    gemeldet(m_fenster, [this] { m_familie.OpenList(m_bindung); });
}

void ParentLookup::Change()
{
    gemeldet(m_fenster, [this] { m_familie.Search(m_bindung); });
}

void ParentLookup::RowChosen()
{
    m_familie.Take(m_bindung);
}

void ParentLookup::KeyDown(int key)
{
    // Backspace also removes the completion the field proposed.
    if (key == Qt::Key_Backspace)
        cbo->deleteSelectedText();
}

int ParentLookup::LostFocus()
{
    return m_familie.Pruefen(m_bindung);
}

Elternkatalog::Elternkatalog(const CatalogueParameters &p, const ParentLookup::Beschreibung &b, stamm *baum,
                             QWidget *parent)
    : Katalogformular(p, baum, parent), eltern(*this, b), m_parentColumn(b.feld.toUtf8())
{
    RecordField field{m_parentColumn.constData(), RecordField::Kind::Key, nullptr, &eltern};
    field.firstRow = true;
    setStoredFields({field});
    feldZeile(eltern.pan, eltern.cbo);
    onGotFocus(eltern.cbo, [this] { eltern.GotFocus(); });
    onLostFocus(eltern.cbo, [this] { eltern.LostFocus(); });
    connect(eltern.cbo, &LookupCombo::userTextChanged, this, [this] { eltern.Change(); });
    connect(eltern.cbo, &LookupCombo::rowChosen, this, [this] { eltern.RowChosen(); });
    connect(eltern.cbo, &LookupCombo::keyDown, this, [this](int key) { eltern.KeyDown(key); });
    onKeyPress(eltern.cbo->lineEdit(), [this](int &k) { enterWeiter(eltern.cbo, k); });
}

void Elternkatalog::beforeLoad()
{
    eltern.listeLaden(wert(eltern.beschreibung().feld));
}

void Elternkatalog::checkExtra()
{
    eltern.LostFocus();
}

QList<QWidget *> Elternkatalog::enterChain() const
{
    return {txtbezeichnung, eltern.cbo};
}
