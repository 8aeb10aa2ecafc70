#include "importwaage.h"
#include "ui_importwaage.h"

#include "scaletakeover.h"

#include "common/defaults.h"
#include "common/plantdb.h"
#include "common/texte.h"
#include "common/upcalls.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/globals.h"
#include "ui/progressdisplay.h"
#include "ui/waitcursor.h"
#include "ui/windowfactory.h"
#include "ui/windownames.h"

#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <iterator>

namespace {

const QString Fenstername = QStringLiteral("ImportWaage");
// The older program's installation folder, shown as the initial text only.
const QString DefaultFolder = QStringLiteral("C:\\Programme\\Ferovia-Achslastwaage");
const QString SourceFileName = QStringLiteral("waage.mdb");
const QString SuccessText = QStringLiteral("Daten wurden erfolgreich importiert!");

QString kontrolle(const QString &eigenschaft)
{
    return textlesen(Fenstername, QStringLiteral("Allgemein"), QStringLiteral("Kontrolle"), eigenschaft);
}

} // namespace

ImportWaage::ImportWaage(QWidget *parent) : WindowBase(Fenstername, parent)
{
    setupUi(this);
    setObjectName(Fenstername);
    // The progress panel shows its longest caption whole, and the frame keeps the layout's size.
    int breite = 0;
    for (const QString &t : {SuccessText, QStringLiteral("Tabelle: Kalibrierung importieren")})
        breite = std::max(breite, panfortschritt->fontMetrics().horizontalAdvance(u' ' + t + u' '));
    panfortschritt->setMinimumWidth(breite + 2 * panfortschritt->frameWidth() + 8);
    setFixedSize(sizeHint());

    connect(cmdok, &QPushButton::clicked, this, &ImportWaage::cmdok_Click);
    connect(cmdabbrechen, &QPushButton::clicked, this, &ImportWaage::cmdabbrechen_Click);
    connect(cmdpfad, &QPushButton::clicked, this, &ImportWaage::cmdpfad_Click);
    // Enter walks on from the folder to the next control, as it does through every form.
    connect(txtpfad, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    Form_Load();
}

ImportWaage::~ImportWaage() = default;

void ImportWaage::Form_Load()
{
    txtpfad->setText(DefaultFolder);
}

void ImportWaage::showEvent(QShowEvent *event)
{
    WindowBase::showEvent(event);
    if (m_geladen)
        return;
    m_geladen = true;
    // Centred in the work area, where the main window shows its child windows.
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget()))
        if (QMdiArea *area = frame->mdiArea()) {
            const QRect r = area->viewport()->rect();
            frame->move(std::max(0, (r.width() - frame->width()) / 2), std::max(0, (r.height() - frame->height()) / 2));
            frame->setWindowFlags(frame->windowFlags() &
                                  ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
            frame->showNormal();
        }
    txtpfad->setFocus(Qt::OtherFocusReason);
}

void ImportWaage::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        Form_KeyPress(27);
        return;
    }
    WindowBase::keyPressEvent(event);
}

void ImportWaage::Form_KeyPress(int KeyAscii)
{
    if (KeyAscii == 27)
        cmdabbrechen_Click();
}

void ImportWaage::cmdabbrechen_Click()
{
    close();
}

QString ImportWaage::ordnerAus(const QString &eingabe)
{
    // Paths keep their case here: the folder is used as typed.
    QString ordner = eingabe.trimmed();
    if (ordner.size() > 1 && (ordner.endsWith(u'/') || ordner.endsWith(u'\\')))
        ordner.chop(1);
    return ordner;
}

void ImportWaage::cmdpfad_Click()
{
    const QString gewaehlt = dialogs().chooseFolder(QStringLiteral("Installationsordner wählen"), txtpfad->text());
    if (!gewaehlt.trimmed().isEmpty()) {
        txtpfad->setText(ordnerAus(gewaehlt));
        return;
    }
    dialogs().message(QStringLiteral("Sie haben keinen gültigen Ordner festgelegt!\n\nDer bisherige Pfad ") +
                          txtpfad->text() + QStringLiteral(" wird weiterhin verwendet."),
                      g().MeldungTitel2, Dialogs::Icon::Critical);
}

void ImportWaage::Fortschritt(const QString &text)
{
    panfortschritt->setText(u' ' + text.trimmed());
    // The run gives no events a turn until it ends, so the caption is painted here.
    panfortschritt->repaint();
}

int ImportWaage::ZielPruefen()
{
    return ScaleTakeover::ZielPruefen(PlantDb::databaseOrError());
}

void ImportWaage::reportError(const TakeoverError &e)
{
    const QString text =
        e.kind == SourceError::Kind::NotADatabase
            ? QStringLiteral("Die Datenbank '%1' kann nicht geöffnet werden.\n\n%2.").arg(SourceFile, e.text)
            : QStringLiteral("Fehler %1 bei der Datenübernahme.\n\n%2.").arg(e.number).arg(e.text);
    dialogs().message(text, g().MeldungTitel2, Dialogs::Icon::Critical);
}

void ImportWaage::cmdok_Click()
{
    // The menus offer the takeover to administrators, but a plant switch can offer it to anyone.
    if (g().Rechte.restricted()) {
        dialogs().message(kontrolle(QStringLiteral("administrator")), g().MeldungTitel2, Dialogs::Icon::Critical);
        return;
    }
    WaitCursor sanduhr;
    SourceFolder = ordnerAus(txtpfad->text());
    SourceFile = SourceFileName;
    try {
        if (!runTakeover()) {
            sanduhr.restore();
            dialogs().message(kontrolle(QStringLiteral("vorhanden1")) + QStringLiteral("\n\n") +
                                  kontrolle(QStringLiteral("vorhanden2")),
                              g().MeldungTitel2, Dialogs::Icon::Information);
            close();
            return;
        }
    } catch (const TakeoverStopped &) {
        // The transaction's guard has rolled the run back.
        Fortschritt(QString());
        sanduhr.restore();
        dialogs().message(QStringLiteral("Die Datenübernahme wurde abgebrochen; der Betrieb ist unverändert."),
                          g().MeldungTitel5, Dialogs::Icon::Information);
        return;
    } catch (const TakeoverError &e) {
        sanduhr.restore();
        reportError(e);
        return;
    } catch (const DbError &e) {
        sanduhr.restore();
        reportError({SourceError::Kind::Other, e.code, e.text});
        return;
    }
    Fortschritt(SuccessText);
    sanduhr.restore();
    dialogs().message(QStringLiteral("Die Datenübernahme ist abgeschlossen, das Programm wird jetzt geschlossen."),
                      g().MeldungTitel5, Dialogs::Icon::Information);
    close();
    Upcall::programmBeenden(0);
}

bool ImportWaage::runTakeover()
{
    // The box opens first (letting pending events run once) and closes before any message:
    // "Abbrechen" is read in every phase, the opening of the source, each of its reads and
    // each row written.
    ProgressDisplay box(windowTitle(), true);
    const QString opening = QStringLiteral("Quelldatenbank öffnen");
    box.report(opening, 0);
    SourceError se;
    const std::unique_ptr<SourceDatabase> quelle = SourceDatabase::oeffnen(SourceFolder, SourceFile, se);
    if (!quelle)
        throw TakeoverError{se.kind, se.number, se.text};
    DbError de;
    const QSqlDatabase db = PlantDb::plantDatabase(&de);
    if (de)
        throw TakeoverError{SourceError::Kind::Other, de.code, de.text};
    ScaleTakeover t(*quelle, db);
    t.setProgress(&box);
    t.beginStep(opening, 0, 0);
    if (const QVariant name = t.betriebsname(); !name.isNull()) {
        panbetrieb->setText(u' ' + name.toString().trimmed());
        panbetrieb->repaint();
    }
    const QString check = QStringLiteral("Allgemeine Kontrolle");
    Fortschritt(check);
    t.beginStep(check, 0, 0);
    StandardwerteLaden();
    if (ZielPruefen() == 1)
        return false;
    if (box.stopRequested())
        throw TakeoverStopped{};
    // One transaction for the whole run: a failure or a stop leaves the plant as it was, and a
    // second run starts on the same plant.
    TransactionGuard tx(db);
    if (tx.beginError())
        throw TakeoverError{SourceError::Kind::Other, tx.beginError().code, tx.beginError().text};
    // Again inside the run's transaction: what another workstation stored since is not joined by
    // the takeover's rows.
    if (ScaleTakeover::ZielPruefen(db) == 1)
        return false;
    const std::pair<const char *, void (ScaleTakeover::*)()> schritte[] = {
        {"Tabelle: Einstellungen ändern", &ScaleTakeover::EinstellungenAendern},
        {"Tabelle: Kunden importieren", &ScaleTakeover::KundenImportieren},
        {"Tabelle: Artikel importieren", &ScaleTakeover::ArtikelImportieren},
        {"Tabelle: Fahrzeuge importieren", &ScaleTakeover::FahrzeugeImportieren},
        {"Tabelle: Schlag importieren", &ScaleTakeover::SchlaegeImportieren},
        {"Tabelle: Zuordnung importieren", &ScaleTakeover::ZuordnungenImportieren},
        {"Tabelle: Kalibrierung importieren", &ScaleTakeover::KalibrierungImportieren},
        {"Tabelle: Messwerte importieren", &ScaleTakeover::MesswerteImportieren},
        {"Tabelle: Wiegung importieren", &ScaleTakeover::WiegungenImportieren},
    };
    const int anzahl = int(std::size(schritte));
    for (int i = 0; i < anzahl; ++i) {
        Fortschritt(QString::fromUtf8(schritte[i].first));
        t.beginStep(QString::fromUtf8(schritte[i].first), i * 100 / anzahl, (i + 1) * 100 / anzahl);
        (t.*schritte[i].second)();
    }
    if (const DbError e = tx.commit())
        throw TakeoverError{SourceError::Kind::Other, e.code, e.text};
    return true;
}

void importWaageRegistrieren()
{
    WindowFactory::registerWindow(WindowName::ScaleTakeover,
                                  [](QWidget *parent) -> QWidget * { return new ImportWaage(parent); });
}
