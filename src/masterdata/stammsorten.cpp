#include "stammsorten.h"

#include "common/datacontrol.h"
#include "platform/db.h"
#include "platform/dberror.h"
#include "ui/lookupcombo.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>

namespace {

CatalogueParameters varietyParameters()
{
    return {QStringLiteral("StammSorten"), QStringLiteral("Sorten"),    QStringLiteral("Sorten"),
            QStringLiteral("panSorten"),   QStringLiteral("tabsorten"), QStringLiteral("Sorten")};
}

// The crops: articles marked for contracts. A new variety offers the active ones and the
// built-in article; a loaded one every contract article and its own crop; entering the field
// the active ones and the current choice; typing narrows the active ones and the built-in one.
LookupFamily cropFamily()
{
    LookupFamily f = Families::Artikel(1);
    const QString aktiv = QStringLiteral("aktiv = 1 and Zuordnungvertrag = 1");
    f.neuBedingung = QStringLiteral("(%1) or aktiv = -1").arg(aktiv);
    f.ladenBedingung = QStringLiteral("Zuordnungvertrag = 1 or lnummer = ?");
    f.oeffnenBedingung = QStringLiteral("(%1) or lnummer = ?").arg(aktiv);
    f.suchenBedingung = f.neuBedingung;
    f.armed = LookupFamily::Armed::ClearWindow;
    f.messageMaster = false;
    return f;
}

constexpr int BreederLength = 30;

} // namespace

StammSorten::StammSorten(stamm *baum, QWidget *parent)
    : Katalogformular(varietyParameters(), baum, parent), m_formular(formular<Ui::StammSorten>(*this)),
      artikel(*this, panArtikel, cboArtikel, QStringLiteral("Artikel"), QStringLiteral("Kultur"), cropFamily())
{
    // The template's number field, under the name this window's texts know it by.
    txtnummer->setObjectName(QStringLiteral("txtKürzel"));
    artikel.cbo->setColumns({QStringLiteral("Kürzel"), QStringLiteral("Bezeichnungvertrag")});

    // Longer texts are cut to the column's width, the caret after them.
    txtzuechter->lineEdit()->setMaxLength(BreederLength);
    formZeilen(m_formular);
    m_formular = nullptr;

    // The stored fields; a new variety shows the first crop of its list. The crop's short name
    // and contract name are no field: the save copies them from the crop.
    setStoredFields({
        {"Züchter", RecordField::Kind::ListText, txtzuechter},
        {.column = "Kultur", .kind = RecordField::Kind::Key, .control = nullptr, .lookup = &artikel, .firstRow = true},
    });

    onGotFocus(txtzuechter, [this] { txtzuechter_GotFocus(); });
    onLostFocus(txtzuechter, [this] { Kontrolle = 1; });
    onKeyPress(txtzuechter->lineEdit(), [this](int &k) { enterWeiter(txtzuechter, k); });

    nachschlagAnmelden(artikel);
}

int StammSorten::TextAnzeigeArtikel(qint64 lnummer)
{
    return artikel.textanzeige(lnummer);
}

void StammSorten::txtzuechter_GotFocus()
{
    feldBetreten();
    const QString gemerkt = txtzuechter->currentText().trimmed();
    txtzuechter->clear();
    if (!gemerkt.isEmpty())
        txtzuechter->addItem(gemerkt);
    // Each breeder of an active variety once, empty names not at all. A failing read leaves
    // the list as far as it got.
    QSqlQuery q(dattemp->database());
    if (q.exec(QStringLiteral("select Züchter from Sorten where aktiv = 1 order by Züchter"))) {
        QString zuletzt;
        while (q.next()) {
            const QString name = q.value(0).toString().trimmed();
            if (name != zuletzt) {
                txtzuechter->addItem(name);
                zuletzt = name;
            }
        }
    }
    txtzuechter->setCurrentIndex(-1);
    txtzuechter->setEditText(gemerkt);
    txtzuechter->lineEdit()->selectAll();
}

void StammSorten::beforeLoad()
{
    artikel.listeLaden(wert(QStringLiteral("Kultur")));
}

void StammSorten::saveExtra()
{
    const QVariant kultur = artikel.schluessel();
    // The crop's short name and contract name as they stand now.
    QSqlQuery q(dat->database());
    if (const DbError e =
            Db::query(q, QStringLiteral("select kürzel, bezeichnungvertrag from Artikel where lnummer = ?"), {kultur}))
        throw e;
    const bool gefunden = q.next();
    setzen(QStringLiteral("Kulturkürzel"), gefunden ? q.value(0) : QVariant());
    setzen(QStringLiteral("Kulturbezeichnung"), gefunden ? q.value(1) : QVariant());
}

void StammSorten::checkExtra()
{
    artikel.LostFocus();
}

QList<QWidget *> StammSorten::enterChain() const
{
    return {txtbezeichnung, txtzuechter, artikel.cbo};
}
