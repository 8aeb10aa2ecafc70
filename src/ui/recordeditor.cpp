#include "recordeditor.h"

#include "datefield.h"
#include "entryfield.h"
#include "fenster.h"
#include "formsupport.h"
#include "formularuebersetzen.h"
#include "lookupcombo.h"
#include "numberfield.h"
#include "timefield.h"
#include "waitcursor.h"

#include "common/betrieb.h"
#include "common/datacontrol.h"
#include "windowfactory.h"

#include "common/texte.h"
#include "platform/dberror.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/globals.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTextEdit>
#include <QUrl>

RecordEditor::RecordEditor(const QString &name, QWidget *parent) : WindowBase(name, parent)
{
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        int k = 27;
        Form_KeyPress(k);
    });
    auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(f1, &QShortcut::activated, this, [this] {
        if (!m_hilfeseite.isEmpty())
            QDesktopServices::openUrl(QUrl::fromLocalFile(Files::resolve(g().installFolder, m_hilfeseite)));
    });
}

RecordEditor::~RecordEditor() = default;

// ---- Registry -------------------------------------------------------------------------------

void RecordEditor::registrieren(const QString &name, Fabrik fabrik)
{
    WindowFactory::registerWindow(
        name, [fabrik = std::move(fabrik)](QWidget *parent) -> QWidget * { return fabrik(parent); },
        WindowFactory::Lifetime::Program);
}

RecordEditor *RecordEditor::oeffnen(const QString &name, const QString &titel)
{
    if (!WindowFactory::has(name))
        return nullptr;
    return qobject_cast<RecordEditor *>(WindowFactory::open(name, [&titel](QWidget *w) { w->setWindowTitle(titel); }));
}

void RecordEditor::entladen(const QStringList &namen)
{
    for (const QString &n : namen)
        WindowFactory::unload(n);
}

// ---- Activation -----------------------------------------------------------------------------

void RecordEditor::Form_Activate()
{
    QWidget *rahmen = Fenster::rahmen(this);
    if (rahmen != this && (rahmen->isMinimized() || rahmen->isMaximized()))
        rahmen->showNormal();
    if (QPushButton *ok = knopf(QStringLiteral("cmdok")))
        ok->setDefault(g().EnterAlsTab == 0);
    if (const auto u = JournalLink::abholen(objectName())) {
        m_uebergabe = *u;
        fokus(erstesFeld());
        uebernehmen(u->aktion);
        const bool aendern = u->aktion == JournalLink::Aendern;
        for (const char *name : {"cmdweiter", "cmdzurück"})
            if (QPushButton *b = knopf(QString::fromUtf8(name)))
                b->setEnabled(aendern);
    }
    aktiviert();
    BenutzerVerwaltung();
}

void RecordEditor::vorbereitungAnmelden()
{
    vorbereitungAnmelden(Vorbereitung{});
}

void RecordEditor::vorbereitungAnmelden(Vorbereitung v)
{
    m_vorbereitung = v;
}

void RecordEditor::Form_Load()
{
    m_vorbereitet = true;
    FensterPositionieren(this);
    formularuebersetzen(this);
    const Vorbereitung v = m_vorbereitung.value_or(Vorbereitung{});
    if (v.datenquellen)
        datenbankZuweisen();
    vorbereiten();
    if (v.fensterstatus)
        FensterstatusLaden(this, 0, 0);
}

void RecordEditor::uebernehmen(int aktion)
{
    if (m_vorbereitung && !m_vorbereitet)
        Form_Load();
    uebernahmeBeginnen();
    switch (aktion) {
    case JournalLink::Aendern:
    case JournalLink::Kopieren:
    case JournalLink::Stornieren:
        Laden();
        break;
    case JournalLink::Neu:
        neuUebernehmen();
        break;
    default:
        break;
    }
}

void RecordEditor::neuUebernehmen()
{
    Neu();
    ladenBeendet();
}

void RecordEditor::BenutzerVerwaltung()
{
    m_NurLesen = 0;
    std::optional<int> artNurLesen;
    try {
        artNurLesen = JournalLink::artNurLesen(m_uebergabe.art != 0 ? m_uebergabe.art : g().JournalArt);
    } catch (const DbError &e) {
        // Without the answer nothing is written.
        artNurLesen = -1;
        fehlerMelden(QStringLiteral("laden"), e);
    }
    if (!artNurLesen)
        return;
    if (*artNurLesen == -1)
        m_NurLesen = 1;
    if (QPushButton *ok = knopf(QStringLiteral("cmdok")))
        ok->setEnabled(m_NurLesen == 0);
}

// ---- Keys -----------------------------------------------------------------------------------

void RecordEditor::Form_KeyPress(int &KeyAscii)
{
    Globals &gl = g();
    if (KeyAscii != 27 || gl.EscapeAktiv != 0)
        return;
    KeyAscii = 0;
    gl.EscapeAktiv = 1;
    switch (m_escape) {
    case EscapeTaste::Abbrechen:
        abbrechen();
        break;
    case EscapeTaste::Schliessen:
        Fenster::rahmen(this)->close();
        break;
    case EscapeTaste::Nichts:
        break;
    }
    gl.EscapeAktiv = 0;
}

void RecordEditor::enterKette(const QList<std::pair<QWidget *, QWidget *>> &paare)
{
    for (const auto &[von, nach] : paare) {
        m_enter.insert(von, nach);
        // A field made after the window was first shown gets its keys here.
        von->installEventFilter(this);
        for (QWidget *w : von->findChildren<QWidget *>())
            w->installEventFilter(this);
    }
}

void RecordEditor::mehrzeilig(QWidget *feld)
{
    m_mehrzeilig.insert(feld);
}

void RecordEditor::showEvent(QShowEvent *event)
{
    if (m_vorbereitung && !m_vorbereitet)
        Form_Load();
    WindowBase::showEvent(event);
    tastenAnmelden();
}

void RecordEditor::closeEvent(QCloseEvent *event)
{
    WindowBase::closeEvent(event);
    if (m_vorbereitung && m_vorbereitung->fensterstatus && event->isAccepted())
        FensterstatusSpeichern(this, 0);
}

void RecordEditor::tastenAnmelden()
{
    if (m_tastenAngemeldet)
        return;
    m_tastenAngemeldet = true;
    for (QWidget *w : findChildren<QWidget *>())
        if (w->focusPolicy() != Qt::NoFocus)
            w->installEventFilter(this);
}

QWidget *RecordEditor::feldVon(QWidget *w) const
{
    for (QWidget *p = w; p && p != this; p = p->parentWidget())
        if (m_enter.contains(p) || m_mehrzeilig.contains(p) || qobject_cast<LookupCombo *>(p))
            return p;
    return w;
}

bool RecordEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto *w = static_cast<QWidget *>(watched);
        const auto *k = static_cast<QKeyEvent *>(event);
        if (w->hasFocus() && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
            (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && enterTaste(w))
            return true;
    }
    return WindowBase::eventFilter(watched, event);
}

bool RecordEditor::enterTaste(QWidget *w)
{
    // A button presses itself (the program's keyboard conventions).
    if (qobject_cast<QPushButton *>(w))
        return false;
    QWidget *feld = feldVon(w);
    if (m_mehrzeilig.contains(feld) || qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QTextEdit *>(w))
        return false;
    // A list that is open takes its Enter itself.
    if (auto *cbo = qobject_cast<LookupCombo *>(feld); cbo && cbo->isDroppedDown())
        return false;
    if (g().EnterAlsTab == 1) {
        const QPointer<QWidget> nach = m_enter.value(feld);
        if (!nach)
            return false;
        fokus(nach);
        return true;
    }
    QPushButton *ok = knopf(QStringLiteral("cmdok"));
    if (!ok || !ok->isDefault() || !ok->isEnabled() || !ok->isVisibleTo(this))
        return false;
    // The value typed counts, as on leaving the field.
    if (auto *e = qobject_cast<EntryField *>(w); e && !e->commit())
        return true;
    ok->click();
    return true;
}

// ---- Fields ---------------------------------------------------------------------------------

void RecordEditor::fokus(QWidget *feld)
{
    if (!feld)
        return;
    showPagesHolding(feld, this);
    feld->setFocus(Qt::OtherFocusReason);
}

bool RecordEditor::pruefungScharf()
{
    Globals &gl = g();
    if (gl.KontrolleGlobal != 1) {
        gl.KontrolleGlobal = 1;
        return false;
    }
    gl.FehlerGlobal = 0;
    return true;
}

void RecordEditor::fieldError(QWidget *feld, const QString &element)
{
    Globals &gl = g();
    showPagesHolding(feld, this);
    dialogs().message(text(element, {}, QStringLiteral("fehler1")) + QStringLiteral("\n\n") +
                          text(element, {}, QStringLiteral("fehler2")),
                      MeldungTitel(1), Dialogs::Icon::Critical);
    gl.FehlerGlobal = 1;
    gl.KontrolleGlobal = 0;
    fokus(feld);
}

void RecordEditor::eingabeVerworfen(QWidget *feld, const QString &element)
{
    if (!feld->hasFocus()) {
        m_verworfen = feld;
        return;
    }
    QMetaObject::invokeMethod(
        this, [this, feld, element] { feldAbweisen(feld, element); }, Qt::QueuedConnection);
}

bool RecordEditor::verworfen(QWidget *feld, const QString &element)
{
    if (m_verworfen != feld)
        return false;
    m_verworfen = nullptr;
    feldAbweisen(feld, element);
    return true;
}

void RecordEditor::datenbankZuweisen()
{
    try {
        const QSqlDatabase db = Betrieb::datenbankOderFehler();
        for (DataControl *d : findChildren<DataControl *>())
            d->setDatabase(db);
    } catch (const DbError &e) {
        fehlerMelden(QStringLiteral("laden"), e);
    }
}

void RecordEditor::fieldError(QWidget *feld)
{
    Globals &gl = g();
    showPagesHolding(feld, this);
    feldFehler(feld);
    gl.FehlerGlobal = 1;
    gl.KontrolleGlobal = 0;
    fokus(feld);
}

void RecordEditor::ladenBeginnen()
{
    LadenVollstaendig = false;
    felderLeeren();
}

void RecordEditor::felderLeeren()
{
    // Fields inside a list, a look-up or a spin box belong to it.
    const auto teilVon = [this](QWidget *w) {
        for (QWidget *p = w->parentWidget(); p && p != this; p = p->parentWidget())
            if (qobject_cast<QAbstractItemView *>(p) || qobject_cast<LookupCombo *>(p) ||
                qobject_cast<QComboBox *>(p) || qobject_cast<QAbstractSpinBox *>(p))
                return true;
        return false;
    };
    for (QWidget *w : findChildren<QWidget *>()) {
        if (teilVon(w))
            continue;
        const QSignalBlocker b(w);
        if (auto *n = qobject_cast<NumberField *>(w))
            n->setValue(std::nullopt);
        else if (auto *d = qobject_cast<DateField *>(w))
            d->setValue(QString());
        else if (auto *t = qobject_cast<TimeField *>(w))
            t->setValue(QString());
        else if (auto *e = qobject_cast<QLineEdit *>(w))
            e->clear();
        else if (auto *l = qobject_cast<LookupCombo *>(w)) {
            l->setText(QString());
            l->setTag(QString());
        } else if (auto *c = qobject_cast<QComboBox *>(w))
            c->setCurrentIndex(-1);
        else if (auto *k = qobject_cast<QCheckBox *>(w))
            k->setCheckState(Qt::Unchecked);
        else if (auto *p = qobject_cast<QPlainTextEdit *>(w))
            p->clear();
        else if (auto *t = qobject_cast<QTextEdit *>(w))
            t->clear();
    }
}

// ---- Saving and moving ----------------------------------------------------------------------

bool RecordEditor::speichernErlaubt() const
{
    return m_NurLesen == 0 && LadenVollstaendig;
}

void RecordEditor::gespeichert(double nummer)
{
    g().JournalNummer = nummer;
    if (JournalLink *j = JournalLink::journal())
        j->aktualisieren();
}

void RecordEditor::datensatzFehlt()
{
    dialogs().message(
        textlesen(QStringLiteral("Allgemein"), QStringLiteral("Datensatz"), {}, QStringLiteral("gelöscht")),
        MeldungTitel(2), Dialogs::Icon::Critical);
}

bool RecordEditor::pruefenUndSpeichern()
{
    speichernPruefen();
    if (g().FehlerGlobal == 1)
        return false;
    speichernVorbereiten();
    {
        const WaitCursor warten;
        speichernAusfuehren();
    }
    return g().FehlerGlobal != 1;
}

bool RecordEditor::eingabeUebernehmen()
{
    for (EntryField *f : findChildren<EntryField *>())
        if (f->hasFocus() && !f->commit()) {
            g().FehlerGlobal = 1;
            return false;
        }
    return true;
}

void RecordEditor::pruefschritte(const QList<std::function<void()>> &schritte)
{
    Globals &gl = g();
    for (const auto &s : schritte) {
        try {
            s();
        } catch (const DbError &e) {
            gl.FehlerGlobal = 1;
            fehlerMelden(QStringLiteral("speichern"), e);
        }
        if (gl.FehlerGlobal == 1)
            return;
    }
}

void RecordEditor::cmdok_Click()
{
    if (pruefenUndSpeichern())
        zumJournal();
}

void RecordEditor::cmdweiter_Click()
{
    if (pruefenUndSpeichern())
        blaettern(1);
}

void RecordEditor::cmdzurueck_Click()
{
    if (pruefenUndSpeichern())
        blaettern(-1);
}

bool RecordEditor::speicherausgangMelden(Speicherausgang ausgang, double nummer, const DbError &fehler)
{
    Globals &gl = g();
    gl.FehlerGlobal = 1;
    switch (ausgang) {
    case Speicherausgang::Gespeichert:
        gl.FehlerGlobal = 0;
        gespeichert(nummer);
        return true;
    case Speicherausgang::NummerVergeben:
        dialogs().message(
            text(QStringLiteral("Allgemein"), QStringLiteral("speichern"), QStringLiteral("vorhanden1")) +
                QStringLiteral("\n\n") +
                text(QStringLiteral("Allgemein"), QStringLiteral("speichern"), QStringLiteral("vorhanden2")),
            MeldungTitel(2), Dialogs::Icon::Critical);
        return false;
    case Speicherausgang::Geloescht:
        datensatzFehlt();
        return false;
    case Speicherausgang::Fehler:
        fehlerMelden(QStringLiteral("speichern"), fehler);
        return false;
    }
    return false;
}

bool RecordEditor::blaettern(int richtung)
{
    JournalLink *j = JournalLink::journal();
    if (!j)
        return false;
    QPushButton *hin = knopf(QString::fromUtf8(richtung > 0 ? "cmdweiter" : "cmdzurück"));
    QPushButton *zurueck = knopf(QString::fromUtf8(richtung > 0 ? "cmdzurück" : "cmdweiter"));
    const std::optional<qint64> schluessel = j->blaettern(richtung);
    if (!schluessel) {
        if (hin)
            hin->setEnabled(false);
        return false;
    }
    m_uebergabe.schluessel = *schluessel;
    m_uebergabe.aktion = JournalLink::Aendern;
    Laden();
    if (zurueck)
        zurueck->setEnabled(true);
    DoEvents();
    return true;
}

void RecordEditor::befehleAnlegen(QPushButton *&ok, QPushButton *&zurueck, QPushButton *&weiter,
                                  QPushButton *&abbrechen)
{
    const auto befehl = [this](const char *name, const QString &text) {
        auto *b = benannt<QPushButton>(QString::fromUtf8(name), this);
        b->setText(text);
        return b;
    };
    ok = befehl("cmdok", QStringLiteral("&Ok"));
    zurueck = befehl("cmdzurück", QStringLiteral("<<"));
    weiter = befehl("cmdweiter", QStringLiteral(">>"));
    abbrechen = befehl("cmdabbrechen", QStringLiteral("&Abbrechen"));
}

void RecordEditor::befehleVerbinden()
{
    const std::pair<const char *, void (RecordEditor::*)()> befehle[] = {
        {"cmdok", &RecordEditor::cmdok_Click},
        {"cmdweiter", &RecordEditor::cmdweiter_Click},
        {"cmdzurück", &RecordEditor::cmdzurueck_Click},
        {"cmdabbrechen", &RecordEditor::abbrechen},
    };
    for (const auto &[name, befehl] : befehle)
        if (QPushButton *b = knopf(QString::fromUtf8(name)))
            connect(b, &QPushButton::clicked, this, [this, befehl] { (this->*befehl)(); });
}

void RecordEditor::zumJournal()
{
    if (JournalLink *j = JournalLink::journal())
        j->fokusZurueck();
}

void RecordEditor::abbrechen()
{
    Globals &gl = g();
    gl.Eingabeart.clear();
    gl.KonvertierungUrsprung = 0;
    gl.KonvertierungAbziehen = 0;
    gl.KontrolleGlobal = 0;
    if (QPushButton *b = knopf(QStringLiteral("cmdabbrechen")))
        b->setFocus(Qt::OtherFocusReason);
    zumJournal();
}

QPushButton *RecordEditor::knopf(const QString &name) const
{
    return findChild<QPushButton *>(name);
}
