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

stammAnalyse::stammAnalyse(stamm *baum, QWidget *parent)
    : Katalogformular(katalogParameter(), baum, parent),
      m_familie(ParentLookup::katalogFamilie(QStringLiteral("Analyseparameter")))
{
    // One message for all ten slots.
    m_familie.messageElement = QStringLiteral("cboWert");

    auto *rahmen = new QWidget;
    Ui::stammAnalyse::setupUi(rahmen);
    for (int i = 0; i < Plaetze; ++i) {
        QLabel *l = panel(QStringLiteral("panWert%1").arg(i + 1), QString::number(i + 1), rahmen);
        auto *d = new DataControl(QStringLiteral("datWert_%1").arg(i), this);
        auto *c = new LookupCombo(QStringLiteral("cboWert_%1").arg(i));
        c->setDataControl(d);
        c->setColumns({m_familie.numberColumnName, m_familie.nameColumnName});
        c->setListField(m_familie.nameColumnName);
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
        for (QWidget *w : {static_cast<QWidget *>(f.feld), static_cast<QWidget *>(f.knopf)}) {
            onGotFocus(w, [this] { feldBetreten(); });
            onLostFocus(w, [this] { Kontrolle = 1; });
        }
    }
    feldZeile(nullptr, rahmen);
}

LookupBinding stammAnalyse::bindung(int i)
{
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
    txtFarbeWert[Index]->setVbColor(Farbe(txtFarbeWert[Index]->vbColor()));
}

int stammAnalyse::TextAnzeigeWert(int i, qint64 lnummer)
{
    if (m_familie.Anzeigen(lnummer, bindung(i)) != 1)
        return 0;
    const DataControl &d = *datWert[i];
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
    const qint64 key = cboWert[Index]->boundText().toLongLong(&ok);
    if (!ok)
        return;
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

void stammAnalyse::ladenExtra()
{
    for (int i = 0; i < Plaetze; ++i) {
        const QVariant parameter = wert(QStringLiteral("Aparameter%1").arg(i + 1));
        leeren(i);
        if (parameter.isNull())
            continue;
        m_familie.LoadList(bindung(i), parameter.toLongLong());
        TextAnzeigeWert(i, parameter.toLongLong());
    }
    // The kind's own colours win over its parameters' colours.
    for (int i = 0; i < Plaetze; ++i) {
        const QVariant farbe = wert(QStringLiteral("Farbe%1").arg(i + 1));
        if (!farbe.isNull())
            txtFarbeWert[i]->setVbColor(farbe.toLongLong());
    }
}

void stammAnalyse::neuExtra()
{
    for (int i = 0; i < Plaetze; ++i) {
        m_familie.NewList(bindung(i));
        txtFarbeWert[i]->setVbColor(0xFFFFFF);
        if (datWert[i]->recordCount() > 0)
            TextAnzeigeWert(i, datWert[i]->value(0, QStringLiteral("lnummer")).toLongLong());
    }
}

void stammAnalyse::speichernExtra()
{
    for (int i = 0; i < Plaetze; ++i) {
        bool ok = false;
        const qint64 key = cboWert[i]->tag().toLongLong(&ok);
        setzen(QStringLiteral("Aparameter%1").arg(i + 1), ok ? QVariant(key) : QVariant());
        setzen(QStringLiteral("Farbe%1").arg(i + 1), txtFarbeWert[i]->vbColor());
    }
}

void stammAnalyse::aktivierenExtra(bool ein)
{
    for (int i = 0; i < Plaetze; ++i)
        for (QWidget *w : {static_cast<QWidget *>(cboWert[i]), static_cast<QWidget *>(txtFarbeWert[i]),
                           static_cast<QWidget *>(cmdFarbeWert[i])})
            w->setEnabled(ein);
}

void stammAnalyse::kontrollierenExtra()
{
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
    QList<QWidget *> k{txtbezeichnung};
    for (LookupCombo *c : cboWert)
        k << c;
    return k;
}

QList<QWidget *> stammAnalyse::tabReihenfolge() const
{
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
