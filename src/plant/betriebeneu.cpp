#include "betriebeneu.h"

#include "common/protokoll.h"
#include "ui/formularuebersetzen.h"

#include "betriebe.h"
#include "betriebsverwaltung.h"
#include "plantrow.h"
#include "sicherung.h"

#include "common/file.h"
#include "common/plantdb.h"
#include "common/texte.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/globals.h"
#include "ui/roomyrows.h"
#include "ui/windows.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace {
const QString WindowObjectName = QStringLiteral("Betriebeneu");
}

Betriebeneu::Betriebeneu(Betriebe *betriebe, QWidget *parent) : QDialog(parent), m_betriebe(betriebe)
{
    setObjectName(WindowObjectName);
    setupUi(this);
    giveRowsRoomForAccents(lstbetriebe);

    for (QWidget *w : {static_cast<QWidget *>(txtname), static_cast<QWidget *>(opt1), static_cast<QWidget *>(opt2),
                       static_cast<QWidget *>(opt1a), static_cast<QWidget *>(opt2a), static_cast<QWidget *>(opt3),
                       static_cast<QWidget *>(lstbetriebe)})
        w->installEventFilter(this);
    connect(opt1, &QRadioButton::clicked, this, &Betriebeneu::Anzeige);
    connect(opt1a, &QRadioButton::clicked, this, &Betriebeneu::Anzeige);
    connect(opt3, &QRadioButton::clicked, this, &Betriebeneu::Anzeige);
    connect(cmdok, &QPushButton::clicked, this, &Betriebeneu::cmdok_Click);
    connect(cmdabbrechen, &QPushButton::clicked, this, &Betriebeneu::cmdabbrechen_Click);
}

bool Betriebeneu::Form_Load()
{
    FormZentrieren(this);
    formularuebersetzen(this);
    opt1->setChecked(true);
    Anzeige();
    return betriebeladen();
}

void Betriebeneu::Form_Activate()
{
    const bool standard = g().EnterAlsTab == 0;
    cmdok->setAutoDefault(standard);
    cmdok->setDefault(standard);
    txtname->setFocus(Qt::OtherFocusReason);
}

void Betriebeneu::Anzeige()
{
    if (opt1->isChecked() || opt1a->isChecked())
        lstbetriebe->setEnabled(false);
    if (opt3->isChecked())
        lstbetriebe->setEnabled(true);
}

bool Betriebeneu::betriebeladen()
{
    lstbetriebe->clear();
    const QString ordner = g().Programmpfad;
    if (!QFileInfo(ordner).isDir() || !QFileInfo(ordner).isReadable()) {
        dialogs().message(g().Datenpfad + QStringLiteral("\n\n") +
                              textlesen(WindowObjectName, QStringLiteral("Allgemein"), QStringLiteral("betriebeladen"),
                                        QStringLiteral("fehler"), Sicherung::Nummer::PfadNichtGefunden,
                                        QStringLiteral("Pfad nicht gefunden")),
                          g().MeldungTitel2, Dialogs::Icon::Critical);
        reject();
        return false;
    }
    for (const QString &datei : Betriebsverwaltung::arbeitskreisVorlagen(ordner)) {
        const QString t = datei.trimmed();
        auto *item = new QListWidgetItem(QString(11, u' ') + t.left(t.size() - 5), lstbetriebe);
        item->setData(Qt::UserRole, t.right(4).toInt());
    }
    opt3->setEnabled(lstbetriebe->count() > 0);
    if (lstbetriebe->count() > 0)
        lstbetriebe->setCurrentRow(0);
    return true;
}

QString Betriebeneu::vorlage() const
{
    if (opt1a->isChecked())
        return QStringLiteral("Stammdaten Deutschland.0000");
    if (opt2->isChecked())
        return QStringLiteral("Stammdaten Biogas Österreich.0000");
    if (opt2a->isChecked())
        return QStringLiteral("Stammdaten Biogas Deutschland.0000");
    if (opt3->isChecked()) {
        const QListWidgetItem *e = lstbetriebe->currentItem();
        if (!e)
            return {};
        const QString nummer = QStringLiteral("0000") + QString::number(e->data(Qt::UserRole).toInt());
        return (e->text().mid(4) + u'.' + nummer.right(4)).trimmed();
    }
    return File::MasterDataGeneral;
}

void Betriebeneu::cmdok_Click()
{
    Globals &gl = g();
    using Betriebsverwaltung::NameFehler;
    const NameFehler f = Betriebsverwaltung::neuerBetriebPruefen(txtname->text(), gl.Datenpfad);
    if (f != NameFehler::Keiner) {
        const QString k = Betriebsverwaltung::schluessel(f);
        dialogs().message(textlesen(WindowObjectName, QStringLiteral("txtname"), {}, k + u'1') +
                              QStringLiteral("\n\n") +
                              textlesen(WindowObjectName, QStringLiteral("txtname"), {}, k + u'2'),
                          gl.MeldungTitel1, Dialogs::Icon::Critical);
        if (f == NameFehler::Leer)
            txtname->setFocus(Qt::OtherFocusReason);
        return;
    }
    const QString neu = txtname->text().trimmed() + QStringLiteral(".0001");
    const QString quelle = Files::findNoCase(gl.Programmpfad, vorlage());
    Sicherung::Fehler fehler;
    if (quelle.isEmpty()) {
        fehler = {Sicherung::Nummer::DateiNichtGefunden, QStringLiteral("Datei nicht gefunden: ") + vorlage()};
    } else {
        Db::closeAllOn(PlantDb::pfad());
        QCoreApplication::processEvents();
        fehler = Sicherung::kopieren(quelle, QDir(gl.Datenpfad).filePath(neu));
    }
    if (fehler) {
        dialogs().message(textlesen(WindowObjectName, QStringLiteral("Allgemein"), QStringLiteral("speichern"),
                                    QStringLiteral("fehler"), fehler.nummer, fehler.text),
                          gl.MeldungTitel2, Dialogs::Icon::Critical);
        return;
    }
    // Nothing the plant window still shows may be written into the new plant.
    if (m_betriebe)
        m_betriebe->SpeicherStatus = 0;
    gl.Betriebsdatei = neu;
    ProtokollSchreiben(QStringLiteral("Neuer Betrieb: %1 aus der Vorlage %2").arg(neu, vorlage()));
    datenleeren();
    if (m_betriebe)
        m_betriebe->BetriebeAuflisten();
    gl.BetriebGeladen = 1;
    accept();
}

void Betriebeneu::datenleeren()
{
    const Globals &gl = g();
    const QString name = (PlantDb::nameWithoutExtension(gl.Betriebsdatei) + QString(30, u' ')).left(30);
    DbError e;
    const QSqlDatabase db = PlantDb::plantDatabase(&e);
    if (!e)
        e = PlantRow::schreiben(db, QStringLiteral("Betrieb1"),
                                {{QStringLiteral("Betriebname"), name},
                                 {QStringLiteral("Betriebstrasse"), QString()},
                                 {QStringLiteral("Betriebort"), QString()},
                                 {QStringLiteral("Inhabername"), QString()},
                                 {QStringLiteral("Inhaberstrasse"), QString()},
                                 {QStringLiteral("Inhaberort"), QString()}});
    if (e)
        dialogs().message(textlesen(WindowObjectName, QStringLiteral("Allgemein"), QStringLiteral("datenleeren"),
                                    QStringLiteral("fehler"), e.code, e.text),
                          gl.MeldungTitel2, Dialogs::Icon::Critical);
}

void Betriebeneu::cmdabbrechen_Click()
{
    reject();
}

void Betriebeneu::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // Without an open plant there is nothing to go back to.
        if (g().BetriebGeladen == 1)
            cmdabbrechen_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

QRadioButton *Betriebeneu::chosenKind() const
{
    for (QRadioButton *o : {opt1, opt2, opt1a, opt2a, opt3})
        if (o->isChecked())
            return o;
    return opt1;
}

bool Betriebeneu::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return QDialog::eventFilter(watched, event);
    // The kind decides which template is copied, so Enter never passes it by: from the name it
    // goes to the chosen kind, whether Enter moves on or presses the default button.
    if (watched == txtname) {
        chosenKind()->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (g().EnterAlsTab != 1)
        return QDialog::eventFilter(watched, event);
    QWidget *ziel = cmdok;
    if (watched == opt3 && opt3->isChecked())
        ziel = lstbetriebe;
    ziel->setFocus(Qt::TabFocusReason);
    return true;
}

void Betriebeneu::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Form_Activate();
}
