/*
 * Takes the program from the splash screen to the main window and ends it again. Main() lets the
 * splash screen set up folders, language and templates, then builds and loads the main window, and
 * asks beendet() after the stages that can end the program. hooksInstallieren() connects the lower
 * layers with the main window and registers the windows, so it has to run before one of them is
 * opened by name. The main window and the end mark are held in one place each, and zuruecksetzen()
 * puts both back for another start.
 */
#include "start.h"
#include "ui/formularuebersetzen.h"

#include "mdi0.h"
#include "programmbild.h"
#include "programmende.h"
#include "protokollfenster.h"
#include "router.h"

#include "common/file.h"
#include "common/plantdb.h"
#include "common/protokoll.h"
#include "common/services.h"
#include "common/texte.h"
#include "common/upcalls.h"
#include "documents/vorgaenge.h"
#include "documents/vorgaenge1.h"
#include "documents/vorgaengekonv.h"
#include "documents/vorgaengere.h"
#include "evaluations/ausbaum.h"
#include "feeding/befuellung.h"
#include "feeding/einbiovorlux.h"
#include "feeding/einfunkdisplay.h"
#include "feeding/ladelauf.h"
#include "feeding/rezept.h"
#include "feeding/stammfunksender.h"
#include "masterdata/kunden.h"
#include "masterdata/stamm.h"
#include "operations/anmeldung.h"
#include "operations/ausvertraege.h"
#include "operations/einmagnetschloss.h"
#include "operations/frmanalysen.h"
#include "operations/frmarbeitszeit.h"
#include "operations/grafik.h"
#include "operations/keyreader.h"
#include "operations/messwerte.h"
#include "operations/stammanalyse.h"
#include "operations/stammanalyseparameter.h"
#include "operations/stammarbeitsbereiche.h"
#include "operations/stammgrafiken.h"
#include "operations/stammmesswerte.h"
#include "operations/stammwartungsarbeit.h"
#include "operations/stammzapfsaeulen.h"
#include "operations/tanken.h"
#include "operations/tankungimport.h"
#include "operations/vertrag.h"
#include "operations/wartung.h"
#include "plant/plantwindows.h"
#include "plant/upgrade.h"
#include "platform/dialogs.h"
#include "platform/globals.h"
#include "platform/report/reportengine.h"
#include "platform/report/reporttexts.h"
#include "reports/einbriefkopf.h"
#include "reports/formulare.h"
#include "reports/reportoutput.h"
#include "settings/ein.h"
#include "shell/storeregistry.h"
#include "stock/bestand.h"
#include "stock/eigen.h"
#include "stock/erzeugung.h"
#include "stock/repr.h"
#include "stock/schwund.h"
#include "ui/evaluationtree.h"
#include "ui/formsupport.h"
#include "ui/windowfactory.h"
#include "ui/windownames.h"
#include "ui/windows.h"
#include "weighing/importwaage.h"
#include "weighing/stammkalibrierung.h"
#include "weighing/talvikprotokoll.h"
#include "weighing/wiegungen.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSerialPort>
#include <QUrl>

namespace Start {

namespace {

// A QPointer turns null by itself when the window is deleted, so whoever asks late gets null and
// not a dangling pointer.
QPointer<MDI0> &fenster()
{
    static QPointer<MDI0> f;
    return f;
}

// Set by beenden() and cleared by zuruecksetzen() alone.
bool &endedFlag()
{
    static bool b = false;
    return b;
}

// The main window's key-reader port speaks the reader's protocol; a key shows the sign-on window.
void setUpKeyReading()
{
    // Both hooks go through here, so the sign-on callback is in place whichever of them runs
    // first. The return type is written out because the lambda would otherwise return a copy of
    // the reader.
    auto leser = [](QSerialPort &port) -> KeyReader & {
        KeyReader &r = KeyReader::attachedTo(port);
        r.anmeldungZeigen = &anmeldung::zeigen;
        return r;
    };
    // The helper is captured by value, as the hooks outlive this function.
    MDI0::schlossKontrolle() = [leser](QSerialPort &port) { return leser(port).KontrolleSchloss(); };
    MDI0::schlossAbfrage() = [leser](QSerialPort &port) { leser(port).AbfrageSchloss(); };
}

} // namespace

// Serves twice at start: these files are fetched from the install folder, and VorlagenPruefen()
// then ends the program if one is still missing.
const QStringList &vorlagen()
{
    static const QStringList v{
        File::Leerdatenbank, File::MasterDataGeneral, QStringLiteral("Stammdaten Biogas Deutschland.0000"),
        QStringLiteral("Stammdaten Biogas Österreich.0000"), QStringLiteral("Stammdaten Deutschland.0000")};
    return v;
}

void reportExportWritten(const QString &pfad)
{
    const QFileInfo datei(pfad);
    // Both values go in with one arg() call, so a "%1" within a file name is not taken for a
    // placeholder.
    dialogs().message(QStringLiteral("Die Datei \"%1\" wurde im Ordner \"%2\" gespeichert.")
                          .arg(datei.fileName(), QDir::toNativeSeparators(datei.absolutePath())),
                      g().ProgramTitle, Dialogs::Icon::Information);
    // Goes through the router's exchangeable function, so a replacement set there also covers
    // exports. fromLocalFile() takes care of characters such as "#" in the path.
    Router::urlOeffnen()(QUrl::fromLocalFile(pfad));
}

// The callbacks let code below the shell reach the main window without knowing its class.
void hooksInstallieren()
{
    Upcalls &u = upcalls();
    // Looks the window up at each call rather than keeping it, so the hooks can be installed
    // before Main() creates it. Without a window the callbacks that need one do nothing.
    u.mainWindow = []() -> QWidget * { return fenster().data(); };
    u.programmBeenden = [](int sicherungPruefen) { return ProgrammBeenden(sicherungPruefen); };
    u.mnuVerwaltung = [] {
        // A change of user or plant leaves no evaluation open on rights or rows it no longer has.
        EvaluationTree::close();
        if (MDI0 *m = fenster().data())
            m->MnuVerwaltung();
    };
    u.symbolleistePositionieren = [] {
        if (MDI0 *m = fenster().data())
            m->SymbolleistePositionieren();
    };
    // The tool named here is row 35 of the router. It is switched on only when the takeover is
    // available and the user's rights are not restricted; otherwise it is switched off.
    u.importWaageAvailable = [](bool verfuegbar) {
        // An ordinary plant offers it, yet only to those the menus offer it (administrators).
        if (MDI0 *m = fenster().data())
            m->werkzeugSchalten(QStringLiteral("Menü_System"), QStringLiteral("Menue_SystemImportWaage"),
                                verfuegbar && !g().Rechte.restricted());
    };
    u.closeReportConnections = [] { LLVerbindungenSchliessen(); };
    // The report engine's own boxes read their texts as every window does; a text database that
    // fails leaves a caption empty rather than break off a print job.
    Report::setTextProvider([](const QString &form, const QString &element, const QString &property) {
        return Texte::textOrEmpty(form, element, QString(), property);
    });
    // An export that asks for its result to be shown names it, then opens it as the desktop does.
    Report::ReportEngine::setShowResult(&reportExportWritten);
    storesRegistrieren();
    betriebeFensterRegistrieren();
    stammdatenFensterRegistrieren();
    stammFunksender::registrieren();
    StammKalibrierung::registrieren();
    stammMesswerte::registrieren();
    StammGrafiken::registrieren();
    grafikFensterRegistrieren();
    messwerteFensterRegistrieren();
    tankenFensterRegistrieren();
    StammZapfsaeulen::registrieren();
    StammWartungsarbeit::registrieren();
    Tankungimport::registrieren();
    analysenFensterRegistrieren();
    arbeitszeitFensterRegistrieren();
    vertragFensterRegistrieren();
    ausVertraegeRegistrieren();
    stammAnalyseParameter::registrieren();
    stammAnalyse::registrieren();
    stammArbeitsbereiche::registrieren();
    formulareRegistrieren();
    kundenFensterRegistrieren();
    vorgaengeFensterRegistrieren();
    vorgaenge1FensterRegistrieren();
    vorgaengeKonvRegistrieren();
    vorgaengeReRegistrieren();
    erzeugungFensterRegistrieren();
    bestandFensterRegistrieren();
    schwundFensterRegistrieren();
    eigenFensterRegistrieren();
    reprFensterRegistrieren();
    befuellungFensterRegistrieren();
    wartungFensterRegistrieren();
    feedingImportRegistrieren();
    bioVorluxSeiteRegistrieren();
    auswertungenFensterRegistrieren();
    einstellungenFensterRegistrieren();
    briefkopfSeiteRegistrieren();
    wiegungenRegistrieren();
    importWaageRegistrieren();
    TalvikAbfrage::registrieren();
    Ladelauf::registrieren();
    setUpKeyReading();
    magnetschlossSeiteRegistrieren();
    funkdisplaySeiteRegistrieren();
    // The factory function runs when the window is asked for, not here. Row 36 of the router opens
    // the log under this name.
    WindowFactory::registerWindow(WindowName::ActivityLog,
                                  [](QWidget *parent) -> QWidget * { return new Shell::Protokoll(parent); });
}

// Null before Main() has created the window and again after it is deleted, so callers have to
// check.
MDI0 *hauptfenster()
{
    return fenster().data();
}

bool beendet()
{
    return endedFlag();
}

// A second call returns at once, also one made by a window while it is being closed.
void beenden()
{
    if (endedFlag())
        return;
    // Set before the windows close, so their close handlers already see beendet() as true and a
    // repeated call stops above.
    endedFlag() = true;
    QApplication::closeAllWindows();
    // Has no effect while no event loop is running. An end during start-up is therefore passed on
    // by the flag, which makes Main() return false.
    QCoreApplication::quit();
}

// Deleting is harmless when there is no window, since delete accepts null.
void zuruecksetzen()
{
    delete fenster().data();
    fenster() = nullptr;
    endedFlag() = false;
}

// Returns true when the program is up and the event loop can take over, false when it was ended on
// the way.
bool Main()
{
    Globals &gl = g();
    gl.SperreVorgaengeFensterStart = false;
    // Belongs to this function and has no parent, so each way out has to delete it.
    auto *splash = new frmstart;
    splash->show();
    splash->Form_Load();
    // A missing template calls ProgrammBeenden() during loading; asking here keeps the main window
    // from being built after an end.
    if (beendet()) {
        delete splash;
        return false;
    }
    // The switch is found in upper or lower case and anywhere in the command line. It leaves out
    // the immediate drawing; the splash screen itself was shown before.
    if (!gl.CommandRow.toUpper().contains(QStringLiteral("/S")))
        splash->repaint();
    fenster() = new MDI0;
    fenster()->MDIForm_Load();
    // Handles the events that piled up during loading while the splash screen still stands. Any of
    // them may end the program, hence the second question below.
    QCoreApplication::processEvents();
    delete splash;
    if (beendet())
        return false;
    VorgaengeFensterOeffnen();
    // Asked again because the window may be gone after the call before; the result then depends on
    // the end mark alone.
    if (fenster())
        fenster()->show();
    return !beendet();
}

} // namespace Start

// Sets picture, version and lettering, which need no folders or language; the rest waits for
// Form_Load().
frmstart::frmstart(QWidget *parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setupUi(this);
    Image1->setPixmap(Programmbild::bild(96));
    const Upgrade::ProgramVersion v = Upgrade::runningVersion();
    lblversion->setText(QStringLiteral("Version %1.%2.%3").arg(v.major).arg(v.minor).arg(v.revision));
    // Twice the size of the default font, whatever that is on the machine.
    QFont gross = lblprogrammname->font();
    gross.setPointSize(gross.pointSize() * 2);
    gross.setBold(true);
    lblprogrammname->setFont(gross);
}

// The order matters: the folders must be known before files are copied, and the template check
// comes last because its message box uses a title from the globals.
void frmstart::Form_Load()
{
    Globals &gl = g();
    FormZentrieren(this);
    // Both folders are filled in only when empty, so a value set before the start is kept.
    if (gl.installFolder.isEmpty())
        gl.installFolder = QDir::cleanPath(QCoreApplication::applicationDirPath());
    if (gl.Programmpfad.isEmpty())
        gl.Programmpfad = File::programDataFolder();
    // The demo plant and the reports are fetched along with the templates, but VorlagenPruefen()
    // does not ask for them: without them the program still starts.
    File::fillFromInstallFolder(Start::vorlagen() + QStringList{File::DemoPlant, File::Reporte});
    gl.Datenpfad = gl.Programmpfad;
    // The title decides type number and lettering. With any other title both keep what they had
    // before.
    if (gl.ProgramTitle == u"Ferovia-Warenwirtschaft") {
        gl.ProgramTypeNr = 3;
        lblprogrammname->setText(QStringLiteral("Warenwirtschaft"));
    } else if (gl.ProgramTitle == u"Ferovia-Biogas") {
        gl.ProgramTypeNr = 7;
        lblprogrammname->setText(QStringLiteral("Biogas"));
    }
    Texte::languageAtStart(this);
    SetMessageTitle();
    VorlagenPruefen();
}

// Stops at the first missing file, so a folder without any of them brings one message and not
// five. Its text is fixed in the code and does not depend on the text database.
void frmstart::VorlagenPruefen()
{
    for (const QString &vorlage : Start::vorlagen()) {
        if (DateiVorhanden(g().Programmpfad, vorlage))
            continue;
        dialogs().message(QStringLiteral("Die Datei '") + vorlage +
                              QStringLiteral("' ist im Programmordner nicht vorhanden.\n\nOhne diese Datei kann "
                                             "das Programm nicht gestartet werden!"),
                          g().MeldungTitel2, Dialogs::Icon::Critical);
        ProgrammBeenden(0);
        return;
    }
}
