#include "betriebe.h"

#include "benutzerkonto.h"
#include "plantwindows.h"
#include "betriebeneu.h"
#include "betriebsverwaltung.h"
#include "plantrow.h"
#include "plantopening.h"
#include "kennwort.h"
#include "kneu.h"
#include "rsichern.h"
#include "sichern.h"
#include "sicherung.h"

#include "common/upcalls.h"
#include "common/betrieb.h"
#include "common/dateien.h"
#include "common/fenster.h"
#include "common/formsupport.h"
#include "common/texte.h"
#include "common/waitcursor.h"
#include "common/windowfactory.h"
#include "common/windownames.h"
#include "common/zahlen.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/globals.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QPointer<Betriebe> &instanzZeiger()
{
    static QPointer<Betriebe> p;
    return p;
}

QLineEdit *textfeld(QWidget *parent, const QString &name, int laenge)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    if (laenge > 0)
        e->setMaxLength(laenge);
    return e;
}

QLineEdit *zahlfeld(QWidget *parent, const QString &name)
{
    auto *e = textfeld(parent, name, 8);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*(,[0-9]*)?")), e));
    e->setAlignment(Qt::AlignRight);
    return e;
}

QLabel *beschriftung(QWidget *parent, const QString &text)
{
    return new QLabel(text, parent);
}

constexpr int SeiteDaten = 0;
constexpr int SeiteRaender = 1;
constexpr int SeiteKontrollen = 2;

} // namespace

Betriebe::Betriebe(QWidget *parent) : WindowBase(WindowName::Plants, parent)
{
    setWindowTitle(QStringLiteral("Betriebe"));
    aufbauen();
    if (!instanzZeiger())
        instanzZeiger() = this;
}

Betriebe::~Betriebe() = default;

Betriebe *Betriebe::instanz()
{
    return instanzZeiger();
}

Betriebe *Betriebe::zeigen()
{
    if (Betriebe *frm = instanzZeiger()) {
        frm->show();
        frm->raise();
        frm->Form_Activate();
        // Loaded already: the backup the program end asked for starts all the same.
        if (g().SicherungStarten == 1) {
            g().SicherungStarten = 0;
            frm->cmdsichern_Click();
        }
        return frm;
    }
    Betriebe *frm = nullptr;
    if (WindowFactory::has(WindowName::Plants)) {
        frm = qobject_cast<Betriebe *>(WindowFactory::open(WindowName::Plants));
        if (!frm)
            return nullptr; // a stand-in registered under the name
    } else {
        // Without the registry: a window of its own.
        frm = new Betriebe;
        frm->setAttribute(Qt::WA_DeleteOnClose);
        frm->show();
        frm->Form_Load();
    }
    if (!frm->geschlossen() && !g().ProgrammEndet)
        frm->Form_Activate();
    return frm;
}

void Betriebe::aufbauen()
{
    // The plant list and its commands.
    lstbetriebe = new QListWidget(this);
    lstbetriebe->setObjectName(QStringLiteral("lstbetriebe"));
    chkstamm = new QCheckBox(QStringLiteral("Stammdaten/Beispiele anzeigen"), this);
    chkstamm->setObjectName(QStringLiteral("chkstamm"));
    auto knopf = [this](const QString &name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        return b;
    };
    cmdbetriebloeschen = knopf(QStringLiteral("cmdbetrieblöschen"), QStringLiteral("Betrieb Löschen"));
    cmdbetriebneu = knopf(QStringLiteral("cmdbetriebneu"), QStringLiteral("Neuer Betrieb"));
    cmdreorganisieren = knopf(QStringLiteral("cmdreorganisieren"), QStringLiteral("Reorganisieren"));
    cmdsichern = knopf(QStringLiteral("cmdsichern"), QStringLiteral("Sichern"));
    cmdruecksichern = knopf(QStringLiteral("cmdrücksichern"), QStringLiteral("Rücksichern"));
    pandatenpfad = new QLabel(QStringLiteral(" Datenpfad:"), this);
    pandatenpfad->setObjectName(QStringLiteral("pandatenpfad"));
    txtdatenpfad = textfeld(this, QStringLiteral("txtdatenpfad"), 0);
    txtdatenpfad->setEnabled(false);
    cmddatenpfad = knopf(QStringLiteral("cmddatenpfad"), QStringLiteral("..."));
    cmdok = knopf(QStringLiteral("cmdok"), QStringLiteral("&Schließen"));

    tabbetriebe = new QTabWidget(this);
    tabbetriebe->setObjectName(QStringLiteral("tabbetriebe"));

    // Page 0.
    panbetriebsdaten = new QWidget;
    panbetriebsdaten->setObjectName(QStringLiteral("panbetriebsdaten"));
    txtbetriebname = textfeld(panbetriebsdaten, QStringLiteral("txtbetriebname"), 30);
    QPalette gelb = txtbetriebname->palette();
    gelb.setColor(QPalette::Base, QColor(255, 255, 192));
    txtbetriebname->setPalette(gelb);
    txtbetriebstrasse = textfeld(panbetriebsdaten, QStringLiteral("txtbetriebstrasse"), 30);
    txtbetriebort = textfeld(panbetriebsdaten, QStringLiteral("txtbetriebort"), 30);
    txtinhabername = textfeld(panbetriebsdaten, QStringLiteral("txtinhabername"), 30);
    txtinhaberstrasse = textfeld(panbetriebsdaten, QStringLiteral("txtinhaberstrasse"), 30);
    txtinhaberort = textfeld(panbetriebsdaten, QStringLiteral("txtinhaberort"), 30);
    txtkatgemeinde = textfeld(panbetriebsdaten, QStringLiteral("txtkatgemeinde"), 30);
    txtgemeinde = textfeld(panbetriebsdaten, QStringLiteral("txtgemeinde"), 30);
    txtbbk = textfeld(panbetriebsdaten, QStringLiteral("txtbbk"), 30);
    txtbezirk = textfeld(panbetriebsdaten, QStringLiteral("txtbezirk"), 30);
    txtbundesland = textfeld(panbetriebsdaten, QStringLiteral("txtbundesland"), 30);
    txtfinanzamt = textfeld(panbetriebsdaten, QStringLiteral("txtfinanzamt"), 30);
    txtfinanzamtadresse1 = textfeld(panbetriebsdaten, QStringLiteral("txtfinanzamtadresse1"), 30);
    txtfinanzamtadresse2 = textfeld(panbetriebsdaten, QStringLiteral("txtfinanzamtadresse2"), 30);
    txtsteuerberater = textfeld(panbetriebsdaten, QStringLiteral("txtsteuerberater"), 30);
    txtsteuerberateradresse1 = textfeld(panbetriebsdaten, QStringLiteral("txtsteuerberateradresse1"), 30);
    txtsteuerberateradresse2 = textfeld(panbetriebsdaten, QStringLiteral("txtsteuerberateradresse2"), 30);
    txtbetriebsnummer = textfeld(panbetriebsdaten, QStringLiteral("txtbetriebsnummer"), 10);
    txtsteuernummer = textfeld(panbetriebsdaten, QStringLiteral("txtsteuernummer"), 15);
    txtreferat = textfeld(panbetriebsdaten, QStringLiteral("txtreferat"), 5);
    txtdvrnummer = textfeld(panbetriebsdaten, QStringLiteral("txtdvrnummer"), 15);
    txttelefon = textfeld(panbetriebsdaten, QStringLiteral("txttelefon"), 15);
    txttelefax = textfeld(panbetriebsdaten, QStringLiteral("txttelefax"), 15);
    txtmobil = textfeld(panbetriebsdaten, QStringLiteral("txtmobil"), 15);
    txtemail = textfeld(panbetriebsdaten, QStringLiteral("txtemail"), 30);
    txtinternet = textfeld(panbetriebsdaten, QStringLiteral("txtinternet"), 40);
    // The stored field holds 20 characters.
    txtUID = textfeld(panbetriebsdaten, QStringLiteral("txtUID"), 20);

    // Load and save order (the table's), with the field each control shows.
    m_texte = {{QStringLiteral("Betriebname"), txtbetriebname},
               {QStringLiteral("Betriebstrasse"), txtbetriebstrasse},
               {QStringLiteral("Betriebort"), txtbetriebort},
               {QStringLiteral("Inhabername"), txtinhabername},
               {QStringLiteral("Inhaberstrasse"), txtinhaberstrasse},
               {QStringLiteral("Inhaberort"), txtinhaberort},
               {QStringLiteral("Katgemeinde"), txtkatgemeinde},
               {QStringLiteral("Gemeinde"), txtgemeinde},
               {QStringLiteral("BBK"), txtbbk},
               {QStringLiteral("Finanzamt"), txtfinanzamt},
               {QStringLiteral("Finanzamtadresse1"), txtfinanzamtadresse1},
               {QStringLiteral("Finanzamtadresse2"), txtfinanzamtadresse2},
               {QStringLiteral("Steuerberater"), txtsteuerberater},
               {QStringLiteral("Steuerberateradresse1"), txtsteuerberateradresse1},
               {QStringLiteral("Steuerberateradresse2"), txtsteuerberateradresse2},
               {QStringLiteral("Bezirk"), txtbezirk},
               {QStringLiteral("Bundesland"), txtbundesland},
               {QStringLiteral("Betriebsnummer"), txtbetriebsnummer},
               {QStringLiteral("Steuernummer"), txtsteuernummer},
               {QStringLiteral("Referat"), txtreferat},
               {QStringLiteral("dvrnummer"), txtdvrnummer},
               {QStringLiteral("Telefon"), txttelefon},
               {QStringLiteral("Telefax"), txttelefax},
               {QStringLiteral("Mobil"), txtmobil},
               {QStringLiteral("EMail"), txtemail},
               {QStringLiteral("Internet"), txtinternet},
               {QStringLiteral("UID"), txtUID}};
    {
        auto *grid = new QGridLayout(panbetriebsdaten);
        const QList<QPair<QString, QLineEdit *>> links = {
            {QStringLiteral(" Betrieb:"), txtbetriebname},
            {QStringLiteral(" Straße:"), txtbetriebstrasse},
            {QStringLiteral(" Plz / Ort:"), txtbetriebort},
            {QStringLiteral(" Inhaber:"), txtinhabername},
            {QStringLiteral(" Straße:"), txtinhaberstrasse},
            {QStringLiteral(" Plz / Ort:"), txtinhaberort},
            {QStringLiteral(" Kat.Gemeinde:"), txtkatgemeinde},
            {QStringLiteral(" Gemeinde:"), txtgemeinde},
            {QStringLiteral(" BBK:"), txtbbk},
            {QStringLiteral(" Bezirk:"), txtbezirk},
            {QStringLiteral(" Bundesland"), txtbundesland},
            {QStringLiteral(" Finanzamt:"), txtfinanzamt},
            {QString(), txtfinanzamtadresse1},
            {QString(), txtfinanzamtadresse2},
            {QStringLiteral(" Steuerliche           Vertretung:"), txtsteuerberater},
            {QString(), txtsteuerberateradresse1},
            {QString(), txtsteuerberateradresse2}};
        for (int i = 0; i < links.size(); ++i) {
            grid->addWidget(beschriftung(panbetriebsdaten, links[i].first), i, 0);
            grid->addWidget(links[i].second, i, 1);
        }
        const QList<QPair<QString, QLineEdit *>> rechts = {{QStringLiteral(" Betr.Nummer:"), txtbetriebsnummer},
                                                           {QStringLiteral(" Steuernr. / Ref.:"), txtsteuernummer},
                                                           {QString(), txtreferat},
                                                           {QStringLiteral(" DVR-Nummer:"), txtdvrnummer},
                                                           {QStringLiteral(" Telefon:"), txttelefon},
                                                           {QStringLiteral(" Telefax:"), txttelefax},
                                                           {QStringLiteral(" Mobil:"), txtmobil},
                                                           {QStringLiteral(" E-Mail:"), txtemail},
                                                           {QStringLiteral(" Internet:"), txtinternet},
                                                           {QStringLiteral(" UID:"), txtUID}};
        for (int i = 0; i < rechts.size(); ++i) {
            grid->addWidget(beschriftung(panbetriebsdaten, rechts[i].first), i, 2);
            grid->addWidget(rechts[i].second, i, 3);
        }
    }
    tabbetriebe->addTab(panbetriebsdaten, QStringLiteral("Betriebsdaten"));

    // Page 1.
    pangrundeinstellungen = new QWidget;
    pangrundeinstellungen->setObjectName(QStringLiteral("pangrundeinstellungen"));
    txtrandhochlinks = zahlfeld(pangrundeinstellungen, QStringLiteral("txtrandhochlinks"));
    txtrandhochrechts = zahlfeld(pangrundeinstellungen, QStringLiteral("txtrandhochrechts"));
    txtrandhochoben = zahlfeld(pangrundeinstellungen, QStringLiteral("txtrandhochoben"));
    txtrandhochunten = zahlfeld(pangrundeinstellungen, QStringLiteral("txtrandhochunten"));
    txtrandquerlinks = zahlfeld(pangrundeinstellungen, QStringLiteral("txtrandquerlinks"));
    txtrandquerrechts = zahlfeld(pangrundeinstellungen, QStringLiteral("txtrandquerrechts"));
    txtrandqueroben = zahlfeld(pangrundeinstellungen, QStringLiteral("txtrandqueroben"));
    txtrandquerunten = zahlfeld(pangrundeinstellungen, QStringLiteral("txtrandquerunten"));
    chkdruckendatum = new QCheckBox(QStringLiteral("Erstellungsdatum der Auswertung"), pangrundeinstellungen);
    chkdruckendatum->setObjectName(QStringLiteral("chkdruckendatum"));
    m_raender = {
        {QStringLiteral("Randhochlinks"), txtrandhochlinks}, {QStringLiteral("Randhochrechts"), txtrandhochrechts},
        {QStringLiteral("Randhochoben"), txtrandhochoben},   {QStringLiteral("Randhochunten"), txtrandhochunten},
        {QStringLiteral("Randquerlinks"), txtrandquerlinks}, {QStringLiteral("Randquerrechts"), txtrandquerrechts},
        {QStringLiteral("Randqueroben"), txtrandqueroben},   {QStringLiteral("Randquerunten"), txtrandquerunten}};
    {
        auto blatt = [this](const QString &titel, const QString &format, QLineEdit *oben, QLineEdit *links,
                            QLineEdit *rechts, QLineEdit *unten) {
            auto *box = new QGroupBox(titel, pangrundeinstellungen);
            auto *g = new QGridLayout(box);
            g->addWidget(beschriftung(box, QStringLiteral("oben:")), 0, 1);
            g->addWidget(oben, 1, 1);
            g->addWidget(beschriftung(box, QStringLiteral("links:")), 2, 0);
            g->addWidget(links, 3, 0);
            g->addWidget(beschriftung(box, format), 3, 1, Qt::AlignCenter);
            g->addWidget(beschriftung(box, QStringLiteral("rechts:")), 2, 2);
            g->addWidget(rechts, 3, 2);
            g->addWidget(beschriftung(box, QStringLiteral("unten:")), 4, 1);
            g->addWidget(unten, 5, 1);
            return box;
        };
        auto *v = new QVBoxLayout(pangrundeinstellungen);
        auto *h = new QHBoxLayout;
        h->addWidget(blatt(QStringLiteral("Ränder für Auswertungen im Hochformat in mm"), QStringLiteral("A4 hoch"),
                           txtrandhochoben, txtrandhochlinks, txtrandhochrechts, txtrandhochunten));
        h->addWidget(blatt(QStringLiteral("Ränder für Auswertungen im Querformat in mm"), QStringLiteral("A4 quer"),
                           txtrandqueroben, txtrandquerlinks, txtrandquerrechts, txtrandquerunten));
        v->addLayout(h);
        auto *druck = new QGroupBox(QStringLiteral("Welche Elemente sollen gedruckt werden"), pangrundeinstellungen);
        (new QVBoxLayout(druck))->addWidget(chkdruckendatum);
        v->addWidget(druck);
        v->addStretch();
    }
    tabbetriebe->addTab(pangrundeinstellungen, QStringLiteral("Auswertung"));

    // Page 2.
    panweitereeinstellungen = new QWidget;
    panweitereeinstellungen->setObjectName(QStringLiteral("panweitereeinstellungen"));
    txtkontrollesicherung = zahlfeld(panweitereeinstellungen, QStringLiteral("txtkontrollesicherung"));
    frakennwort = new QGroupBox(QStringLiteral("Kennwort für dieses Jahr"), panweitereeinstellungen);
    frakennwort->setObjectName(QStringLiteral("frakennwort"));
    cmdkenn1 = knopf(QStringLiteral("cmdkenn1"), QStringLiteral("Kennwort vergeben/ändern"));
    cmdkenn2 = knopf(QStringLiteral("cmdkenn2"), QStringLiteral("Kennwort löschen"));
    {
        auto *v = new QVBoxLayout(panweitereeinstellungen);
        auto *erinnerung = new QGroupBox(QStringLiteral("Erinnerung an die Datensicherung"), panweitereeinstellungen);
        auto *h = new QHBoxLayout(erinnerung);
        h->addWidget(beschriftung(erinnerung, QStringLiteral(" nach:")));
        h->addWidget(txtkontrollesicherung);
        h->addWidget(beschriftung(erinnerung, QStringLiteral(" Tagen")));
        h->addStretch();
        v->addWidget(erinnerung);
        auto *k = new QHBoxLayout(frakennwort);
        k->addWidget(cmdkenn1);
        k->addWidget(cmdkenn2);
        v->addWidget(frakennwort);
        v->addStretch();
    }
    tabbetriebe->addTab(panweitereeinstellungen, QStringLiteral("Kontrollen, Kennwort"));

    // Page 3.
    panue1 = new QWidget;
    panue1->setObjectName(QStringLiteral("panü1"));
    optweiter = new QRadioButton(QStringLiteral("Weiter zum nächsten Eingabefeld (wie Tabulatortaste)"), panue1);
    optweiter->setObjectName(QStringLiteral("optweiter"));
    optenter = new QRadioButton(QStringLiteral("Betätigung der Standardschaltfläche"), panue1);
    optenter->setObjectName(QStringLiteral("optenter"));
    chkFilterArtikel = new QCheckBox(QStringLiteral("Artikel - Auswahlbox nach Kürzel filtern"), panue1);
    chkFilterArtikel->setObjectName(QStringLiteral("chkFilterArtikel"));
    chkFilterKunde = new QCheckBox(QStringLiteral("Kunden - Auswahlbox nach Kürzel filtern"), panue1);
    chkFilterKunde->setObjectName(QStringLiteral("chkFilterKunde"));
    chkVorgaengeStarten = new QCheckBox(QStringLiteral("Vorgängefenster beim Starten automatisch öffnen?"), panue1);
    chkVorgaengeStarten->setObjectName(QStringLiteral("chkVorgängeStarten"));
    txtAuswertungPfad = textfeld(panue1, QStringLiteral("txtAuswertungPfad"), 0);
    txtAuswertungPfad->setEnabled(false);
    cmdAuswertungPfad = new QPushButton(QStringLiteral("..."), panue1);
    cmdAuswertungPfad->setObjectName(QStringLiteral("cmdAuswertungPfad"));
    cmdAuswertungPfad->setAutoDefault(false);
    {
        auto *v = new QVBoxLayout(panue1);
        auto rahmen = [this, v](const QString &titel, QList<QWidget *> inhalt) {
            auto *box = new QGroupBox(titel, panue1);
            auto *l = new QHBoxLayout(box);
            for (QWidget *w : inhalt)
                l->addWidget(w);
            v->addWidget(box);
        };
        rahmen(QStringLiteral("Optionen: Vorgängefenster"), {chkVorgaengeStarten});
        rahmen(QStringLiteral("Pfad für den Auswertungsordner"), {txtAuswertungPfad, cmdAuswertungPfad});
        rahmen(QStringLiteral("Funktion der [Enter]-Taste"), {optweiter, optenter});
        rahmen(QStringLiteral("Filterkriterium"), {chkFilterArtikel, chkFilterKunde});
        v->addStretch();
    }
    tabbetriebe->addTab(panue1, QStringLiteral("weitere Einstellungen"));

    auto *links = new QVBoxLayout;
    links->addWidget(lstbetriebe);
    links->addWidget(chkstamm);
    for (QPushButton *b : {cmdbetriebneu, cmdbetriebloeschen, cmdreorganisieren, cmdsichern, cmdruecksichern})
        links->addWidget(b);
    auto *pfad = new QHBoxLayout;
    pfad->addWidget(pandatenpfad);
    pfad->addWidget(txtdatenpfad, 1);
    pfad->addWidget(cmddatenpfad);
    auto *rechts = new QVBoxLayout;
    rechts->addWidget(tabbetriebe);
    rechts->addLayout(pfad);
    auto *unten = new QHBoxLayout;
    unten->addStretch();
    unten->addWidget(cmdok);
    rechts->addLayout(unten);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(links);
    layout->addLayout(rechts, 1);

    // Focus and keys of the members: entering marks the window changed; leaving checks.
    const QList<QWidget *> kette = {txtbetriebname,
                                    txtbetriebstrasse,
                                    txtbetriebort,
                                    txtinhabername,
                                    txtinhaberstrasse,
                                    txtinhaberort,
                                    txtkatgemeinde,
                                    txtgemeinde,
                                    txtbbk,
                                    txtbezirk,
                                    txtbundesland,
                                    txtfinanzamt,
                                    txtfinanzamtadresse1,
                                    txtfinanzamtadresse2,
                                    txtsteuerberater,
                                    txtsteuerberateradresse1,
                                    txtsteuerberateradresse2,
                                    txtbetriebsnummer,
                                    txtsteuernummer,
                                    txtreferat,
                                    txtdvrnummer,
                                    txttelefon,
                                    txttelefax,
                                    txtmobil,
                                    txtemail,
                                    txtinternet,
                                    txtUID,
                                    cmdok};
    for (int i = 0; i + 1 < kette.size(); ++i)
        m_weiter[kette[i]] = kette[i + 1];
    const QList<QWidget *> raender = {
        txtrandhochoben,  txtrandhochlinks,  txtrandhochrechts, txtrandhochunten, txtrandqueroben,
        txtrandquerlinks, txtrandquerrechts, txtrandquerunten,  chkdruckendatum,  cmdok};
    for (int i = 0; i + 1 < raender.size(); ++i)
        m_weiter[raender[i]] = raender[i + 1];
    m_weiter[txtkontrollesicherung] = cmdok;
    m_weiter[optweiter] = chkFilterArtikel;
    m_weiter[optenter] = chkFilterArtikel;
    m_weiter[chkFilterArtikel] = chkFilterKunde;
    m_weiter[chkFilterKunde] = cmdAuswertungPfad;
    m_weiter[chkVorgaengeStarten] = cmdok;

    QList<QWidget *> mitglieder;
    for (const auto &[feld, w] : m_texte)
        mitglieder << w;
    for (const auto &[feld, w] : m_raender)
        mitglieder << w;
    mitglieder << txtkontrollesicherung << chkdruckendatum << optweiter << optenter << chkFilterArtikel
               << chkFilterKunde << chkVorgaengeStarten << cmdAuswertungPfad;
    for (QWidget *w : mitglieder) {
        auto *text = qobject_cast<QLineEdit *>(w);
        const bool markieren = text && panbetriebsdaten->isAncestorOf(text);
        onGotFocus(w, [this, text, markieren] {
            BearbeitungBeginnen(*this);
            if (markieren)
                TextMarkieren(text);
        });
        if (w != cmdAuswertungPfad)
            w->installEventFilter(this);
    }
    onLostFocus(txtbetriebname, [this] { txtbetriebname_LostFocus(); });
    for (QLineEdit *z : {txtrandhochlinks, txtrandhochrechts, txtrandhochoben, txtrandhochunten, txtrandquerlinks,
                         txtrandquerrechts, txtrandqueroben, txtrandquerunten, txtkontrollesicherung})
        onLostFocus(z, [this, z] { zahlfeld_LostFocus(z); });
    for (QWidget *w : mitglieder)
        if (w != txtbetriebname && !qobject_cast<QLineEdit *>(w))
            onLostFocus(w, [this] { Kontrolle = 1; });
    for (const auto &[feld, w] : m_texte)
        if (w != txtbetriebname)
            onLostFocus(w, [this] { Kontrolle = 1; });

    connect(lstbetriebe, &QListWidget::currentRowChanged, this, [this] {
        if (!m_fuellen)
            lstbetriebe_Click();
    });
    connect(chkstamm, &QCheckBox::clicked, this, &Betriebe::chkstamm_Click);
    connect(cmdok, &QPushButton::clicked, this, &Betriebe::cmdok_Click);
    connect(cmdbetriebneu, &QPushButton::clicked, this, &Betriebe::cmdbetriebneu_Click);
    connect(cmdbetriebloeschen, &QPushButton::clicked, this, &Betriebe::cmdbetriebloeschen_Click);
    connect(cmddatenpfad, &QPushButton::clicked, this, &Betriebe::cmddatenpfad_Click);
    connect(cmdAuswertungPfad, &QPushButton::clicked, this, &Betriebe::cmdAuswertungPfad_Click);
    connect(cmdreorganisieren, &QPushButton::clicked, this, &Betriebe::cmdreorganisieren_Click);
    connect(cmdsichern, &QPushButton::clicked, this, &Betriebe::cmdsichern_Click);
    connect(cmdruecksichern, &QPushButton::clicked, this, &Betriebe::cmdruecksichern_Click);
    connect(cmdkenn1, &QPushButton::clicked, this, &Betriebe::cmdkenn1_Click);
    connect(cmdkenn2, &QPushButton::clicked, this, &Betriebe::cmdkenn2_Click);
}

// --- Plant data ---------------------------------------------------------------------------------

void Betriebe::Laden()
{
    WaitCursor sanduhr;
    Globals &gl = g();
    m_geladen = false;
    // The plant is opened (and its password asked) before any of its data is shown.
    BetriebOeffnen();
    if (gl.ProgrammEndet)
        return;
    for (const auto &[feld, w] : m_texte)
        w->clear();
    for (const auto &[feld, w] : m_raender)
        w->clear();
    txtkontrollesicherung->clear();

    DbError e;
    const QSqlDatabase db = Betrieb::datenbank(&e);
    QSqlRecord b1, b2;
    if (!e)
        e = PlantRow::lesen(db, QStringLiteral("Betrieb1"), b1);
    if (!e)
        e = PlantRow::lesen(db, QStringLiteral("Betrieb2"), b2);
    if (e) {
        if (e.kind == DbError::Kind::NotADatabase)
            dialogs().message(text(QStringLiteral("Allgemein"), QStringLiteral("laden"), QStringLiteral("fehler1")) +
                                  QStringLiteral("\n\n") + gl.Betriebsdatei,
                              gl.MeldungTitel2, Dialogs::Icon::Critical);
        else
            fehlerMelden(QStringLiteral("laden"), e);
        SpeicherStatus = 0;
        return;
    }
    using PlantRow::wert;
    for (const auto &[feld, w] : m_texte)
        if (const auto v = wert(b1, feld))
            w->setText(v->toString().trimmed());
    const auto enter = wert(b1, QStringLiteral("einstellungenter"));
    (enter && enter->toInt() == 0 ? optenter : optweiter)->setChecked(true);
    const QList<QPair<QString, QCheckBox *>> kaesten = {
        {QStringLiteral("FilterArtikel"), chkFilterArtikel},
        {QStringLiteral("FilterKunde"), chkFilterKunde},
        {QStringLiteral("VorgaengeFensterStarten"), chkVorgaengeStarten},
        {QStringLiteral("Druckendatum"), chkdruckendatum}};
    for (const auto &[feld, box] : kaesten)
        if (const auto v = wert(b1, feld))
            box->setChecked(v->toInt() != 0);
    if (const auto v = wert(b1, QStringLiteral("AuswertungPfad")))
        txtAuswertungPfad->setText(v->toString());
    const auto tage = wert(b2, QStringLiteral("Kontrollesicherung"));
    txtkontrollesicherung->setText(QString::number(tage ? tage->toInt() : 0));
    for (const auto &[feld, w] : m_raender) {
        const auto v = wert(b1, feld);
        w->setText(QString::number(v ? v->toInt() : 0));
    }
    SpeicherStatus = 0;
    m_geladen = true;
}

void Betriebe::Speichern()
{
    // A load that did not complete leaves fields that belong to no plant: never written.
    if (SpeicherStatus != 1 || !m_geladen)
        return;
    WaitCursor sanduhr;
    QList<QPair<QString, QVariant>> b1;
    for (const auto &[feld, w] : m_texte)
        b1 << qMakePair(feld, QVariant(w->text().trimmed()));
    for (const auto &[feld, w] : m_raender) {
        QString t = w->text().trimmed();
        b1 << qMakePair(feld, t.isEmpty() ? QVariant(QMetaType(QMetaType::Int)) : QVariant(int(ZahlAusText2(t))));
    }
    b1 << qMakePair(QStringLiteral("Druckendatum"), QVariant(chkdruckendatum->isChecked() ? 1 : 0))
       << qMakePair(QStringLiteral("einstellungenter"), QVariant(optenter->isChecked() ? 0 : 1))
       << qMakePair(QStringLiteral("FilterArtikel"), QVariant(chkFilterArtikel->isChecked() ? 1 : 0))
       << qMakePair(QStringLiteral("FilterKunde"), QVariant(chkFilterKunde->isChecked() ? 1 : 0))
       << qMakePair(QStringLiteral("VorgaengeFensterStarten"), QVariant(chkVorgaengeStarten->isChecked() ? 1 : 0))
       << qMakePair(QStringLiteral("AuswertungPfad"), QVariant(txtAuswertungPfad->text().trimmed()));
    QString tage = txtkontrollesicherung->text().trimmed();
    const QVariant kontrolle = tage.isEmpty() ? QVariant(0) : QVariant(int(ZahlAusText2(tage)));

    DbError e;
    const QSqlDatabase db = Betrieb::datenbank(&e);
    if (!e) {
        TransactionGuard t(db);
        e = t.beginError();
        if (!e)
            e = PlantRow::schreiben(db, QStringLiteral("Betrieb1"), b1);
        if (!e)
            e = PlantRow::schreiben(db, QStringLiteral("Betrieb2"),
                                    {{QStringLiteral("Kontrollesicherung"), kontrolle}});
        if (!e)
            e = t.commit();
    }
    if (e)
        fehlerMelden(QStringLiteral("speichern"), e);
    else
        BetriebOeffnen(); // the saved settings take effect at once
    SpeicherStatus = 0;
}

void Betriebe::kontrollieren()
{
    if (SpeicherStatus == 1)
        txtbetriebname_LostFocus();
}

bool Betriebe::speicherSchritt()
{
    kontrollieren();
    if (Fehler == 1)
        return false;
    Speichern();
    return true;
}

void Betriebe::feldMeldung(const QString &element)
{
    dialogs().message(text(element, {}, QStringLiteral("fehler1")) + QStringLiteral("\n\n") +
                          text(element, {}, QStringLiteral("fehler2")),
                      MeldungTitel(1), Dialogs::Icon::Critical);
}

void Betriebe::txtbetriebname_LostFocus()
{
    if (Kontrolle != 1) {
        Kontrolle = 1;
        return;
    }
    Fehler = txtbetriebname->text().trimmed().isEmpty() ? 1 : 0;
    if (Fehler != 1) {
        Kontrolle = 1;
        return;
    }
    tabbetriebe->setCurrentIndex(SeiteDaten);
    feldMeldung(QStringLiteral("txtbetriebname"));
    Kontrolle = 0;
    txtbetriebname->setFocus(Qt::OtherFocusReason);
}

void Betriebe::zahlfeld_LostFocus(QLineEdit *feld)
{
    if (Kontrolle != 1) {
        Kontrolle = 1;
        return;
    }
    Fehler = 0;
    const bool tage = feld == txtkontrollesicherung;
    QString t = feld->text();
    const double wert = ZahlAusText2(t);
    if (wert < 0 || wert > (tage ? 999 : 99))
        Fehler = 1;
    if (Fehler != 1) {
        Kontrolle = 1;
        return;
    }
    tabbetriebe->setCurrentIndex(tage ? SeiteKontrollen : SeiteRaender);
    feldMeldung(tage ? QStringLiteral("txtkontrollesicherung") : QStringLiteral("txtrand"));
    Kontrolle = 0;
    feld->setFocus(Qt::OtherFocusReason);
}

// --- Plant switch -------------------------------------------------------------------------------

namespace {

// The name of the signed-on user's account in the open plant; "" when there is none.
QString angemeldeterName()
{
    const QSqlDatabase db = Betrieb::datenbank();
    QSqlQuery q(db);
    if (!db.isOpen() ||
        Db::query(q, QStringLiteral("SELECT Benutzername FROM System WHERE Kunde = ? ORDER BY rowid"),
                  {g().BenutzerNr}) ||
        !q.next())
        return {};
    return q.value(0).toString();
}

} // namespace

void Betriebe::aenderung()
{
    Globals &gl = g();
    lstbetriebe->setEnabled(false);
    kontrollieren();
    if (Fehler == 1) {
        lstbetriebe->setEnabled(true);
        return;
    }
    Speichern();
    QListWidgetItem *eintrag = lstbetriebe->currentItem();
    if (!eintrag) {
        lstbetriebe->setEnabled(true);
        return;
    }
    const QString name = eintrag->text();
    const int nummer = eintrag->data(Qt::UserRole).toInt();
    auto oeffnen = [this] {
        LetztenBetriebSpeichern();
        Laden();
        lstbetriebe->setEnabled(true);
    };

    if (nummer == 0) {
        gl.Betriebsdatei = name + QStringLiteral(".0000");
        oeffnen();
        if (!gl.ProgrammEndet)
            TitelzeileSetzen();
        return;
    }

    const QString alterName = angemeldeterName();
    gl.Betriebsdatei = name + QStringLiteral(".0001");
    oeffnen();
    if (gl.ProgrammEndet)
        return;

    bool angezeigt = false;
    const QSqlDatabase db = Betrieb::datenbank();
    QSqlQuery q(db);
    // A plant of an older structure has no accounts yet.
    const bool konten = db.isOpen() && !Db::query(q, QStringLiteral("SELECT * FROM System ORDER BY rowid")) && q.next();
    if (!konten) {
        benutzerSetzen({});
    } else {
        bool uebernommen = false;
        do {
            if (q.value(QStringLiteral("Benutzername")).toString().compare(alterName, Qt::CaseInsensitive) == 0 &&
                Kennwort::BenutzerKennwortPruefen(q.value(QStringLiteral("Kennwort")).toString(),
                                                  gl.BenutzerKennwort)) {
                benutzerSetzen(q.record());
                uebernommen = true;
                break;
            }
        } while (q.next());
        q.finish();
        if (!uebernommen) {
            angezeigt = true;
            if (!Benutzerkonto::anmelden(this))
                return;
        }
    }
    if (const auto &h = upcalls().mnuVerwaltung)
        h();
    if (angezeigt)
        if (const auto &h = upcalls().symbolleistePositionieren)
            h();
    TitelzeileSetzen();
}

// --- Window events ------------------------------------------------------------------------------

void Betriebe::Form_Load()
{
    Globals &gl = g();
    FensterstatusLaden(this, 1, 0);
    formularuebersetzen(this);
    SpeicherStatus = 0;
    BetriebeAuflisten();
    if (gl.ProgrammEndet)
        return;
    if (gl.BetriebGeladen == 0)
        cmdbetriebneu_Click();
    if (gl.SicherungStarten == 1) {
        show();
        gl.SicherungStarten = 0;
        QCoreApplication::processEvents();
        cmdsichern_Click();
    }
}

void Betriebe::Form_Activate()
{
    tabbetriebe->setCurrentIndex(SeiteDaten);
    DoEvents();
    txtbetriebname->setFocus(Qt::OtherFocusReason);
    DoEvents();
}

void Betriebe::Form_Unload()
{
    FensterstatusSpeichern(this, 0);
}

bool Betriebe::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate && m_geladen)
        QMetaObject::invokeMethod(this, &Betriebe::Form_Activate, Qt::QueuedConnection);
    return WindowBase::event(event);
}

bool Betriebe::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (g().EnterAlsTab == 1) {
                if (QWidget *weiter = m_weiter.value(qobject_cast<QWidget *>(watched)))
                    weiter->setFocus(Qt::TabFocusReason);
            } else {
                // Enter presses the window's default button.
                DoEvents();
                cmdok_Click();
            }
            return true;
        }
    }
    return WindowBase::eventFilter(watched, event);
}

void Betriebe::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        QDesktopServices::openUrl(
            QUrl::fromLocalFile(Files::resolve(g().Programmpfad, QStringLiteral("Betriebe.HTM"))));
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        cmdok_Click();
        return;
    }
    WindowBase::keyPressEvent(event);
}

void Betriebe::closeEvent(QCloseEvent *event)
{
    // Closed by its frame: the same check and save as the close command; a failed check keeps
    // the window open.
    if (!m_geschlossen && !g().ProgrammEndet && !speicherSchritt()) {
        event->ignore();
        return;
    }
    m_geschlossen = true;
    Form_Unload();
    WindowBase::closeEvent(event);
}

void Betriebe::BetriebeAuflisten()
{
    const PlantList liste = ::BetriebeAuflisten(chkstamm->isChecked());
    txtdatenpfad->setText(g().Datenpfad);
    m_fuellen = true;
    lstbetriebe->clear();
    for (const PlantEntry &e : liste.eintraege) {
        auto *item = new QListWidgetItem(e.text, lstbetriebe);
        item->setData(Qt::UserRole, e.nummer);
        item->setData(Qt::UserRole + 1, e.datei);
    }
    lstbetriebe->setCurrentRow(liste.ausgewaehlt);
    m_fuellen = false;
    cmdbetriebloeschen->setEnabled(::BetriebLoeschenFreigeben(liste));
    if (liste.ausgewaehlt >= 0)
        lstbetriebe_Click();
}

void Betriebe::lstbetriebe_Click()
{
    QListWidgetItem *eintrag = lstbetriebe->currentItem();
    cmdbetriebloeschen->setEnabled(eintrag && eintrag->data(Qt::UserRole).toInt() != 0);
    aenderung();
    if (g().ProgrammEndet)
        return;
    if (const auto &h = upcalls().importWaageVerfuegbar)
        h(!Betrieb::istStammbetrieb(g().Betriebsdatei));
}

void Betriebe::chkstamm_Click()
{
    BetriebeAuflisten();
}

void Betriebe::cmdok_Click()
{
    if (!speicherSchritt())
        return;
    m_geschlossen = true;
    {
        WaitCursor sanduhr;
        close();
        QCoreApplication::processEvents();
        VorgaengeFensterOeffnen();
    }
}

void Betriebe::cmdbetriebneu_Click()
{
    if (!speicherSchritt())
        return;
    Betriebeneu frm(this);
    if (frm.Form_Load())
        Upcall::modalZeigen(frm);
}

void Betriebe::betriebFreigeben()
{
    Db::closeAllOn(Betrieb::pfad());
}

void Betriebe::cmdbetriebloeschen_Click()
{
    Globals &gl = g();
    QListWidgetItem *eintrag = lstbetriebe->currentItem();
    if (!eintrag)
        return;
    if (!speicherSchritt())
        return;
    const QString name = eintrag->text().trimmed();
    auto frage = [](const QString &text, const QString &titel) {
        return dialogs().message(text, titel, Dialogs::Icon::Question, Dialogs::Buttons::YesNo, Dialogs::Answer::No) ==
               Dialogs::Answer::Yes;
    };
    if (frage(QStringLiteral("Wollen Sie den Betrieb ") + name + QStringLiteral(" wirklich löschen?"),
              gl.MeldungTitel3) &&
        frage(QStringLiteral("Sind Sie wirklich absolut sicher, dass Sie den Betrieb ") + name +
                  QStringLiteral(" mit allen Jahren entgültig und unwiederbringlich löschen wollen?"),
              gl.MeldungTitel4)) {
        betriebFreigeben();
        QCoreApplication::processEvents();
        for (const QString &datei : Betriebsverwaltung::zuLoeschendeDateien(gl.Datenpfad, name)) {
            const QString pfad = QDir(gl.Datenpfad).filePath(datei);
            Db::closeAllOn(pfad);
            QFile f(pfad);
            if (!f.remove()) {
                dialogs().message(QStringLiteral("Fehler %1 beim Löschen des Betriebes.\n\n%2.")
                                      .arg(Sicherung::Nummer::ZugriffVerweigert)
                                      .arg(f.errorString()),
                                  gl.MeldungTitel2, Dialogs::Icon::Critical);
                return;
            }
        }
    }
    chkstamm->setChecked(true);
    BetriebeAuflisten();
}

void Betriebe::cmddatenpfad_Click()
{
    Globals &gl = g();
    if (!speicherSchritt())
        return;
    const QString antwort =
        dialogs().chooseFolder(text(QStringLiteral("cmddatenpfad"), {}, QStringLiteral("Überschrift")), gl.Datenpfad);
    if (antwort.trimmed().isEmpty()) {
        dialogs().message(
            QStringLiteral("Sie haben keinen gültigen Datenpfad festgelegt!\n\nDer bisherige Datenpfad ") +
                gl.Datenpfad + QStringLiteral(" wird weiterhin verwendet."),
            gl.MeldungTitel2, Dialogs::Icon::Critical);
        return;
    }
    const QString neu = Datei::ohneSchlussTrenner(antwort.trimmed());
    const auto inhalt = Datei::ersteZeile(Datei::imProgrammordner(Datei::PfadDat));
    int stufe = 0;
    const Sicherung::Fehler f =
        Sicherung::schreibprobe(neu, (inhalt.value_or(gl.Datenpfad) + QStringLiteral("\r\n")).toUtf8(), &stufe);
    if (f) {
        QString zeile;
        switch (stufe) {
        case 1:
            zeile = QStringLiteral("Der Pfad ") + neu + QStringLiteral(" kann nicht beschrieben werden!");
            break;
        case 2:
            zeile = QStringLiteral("Vom Pfad ") + neu + QStringLiteral(" kann nicht gelesen werden!");
            break;
        case 3:
            zeile = QStringLiteral("Im Pfad ") + neu + QStringLiteral(" kann nicht gelöscht werden!");
            break;
        default:
            zeile = QStringLiteral("Sonstiger Fehler bei der Eingabe des Datenpfades!");
        }
        dialogs().message(zeile + QStringLiteral("\n\nDer bisherige Datenpfad ") + gl.Datenpfad +
                              QStringLiteral(" wird weiterhin verwendet.\n\n") + f.text + u'.',
                          gl.MeldungTitel2, Dialogs::Icon::Critical);
        return;
    }
    QString fehler;
    if (!Datei::zeileSchreiben(Datei::PfadDat, neu, &fehler)) {
        dialogs().message(
            QStringLiteral("Sonstiger Fehler bei der Eingabe des Datenpfades!\n\nDer bisherige Datenpfad ") +
                gl.Datenpfad + QStringLiteral(" wird weiterhin verwendet.\n\n") + fehler + u'.',
            gl.MeldungTitel2, Dialogs::Icon::Critical);
        return;
    }
    Db::closeAllOn(Betrieb::pfad());
    gl.Datenpfad = neu;
    BetriebeAuflisten();
    if (!gl.ProgrammEndet && lstbetriebe->count() == 0)
        cmdbetriebneu_Click();
}

void Betriebe::cmdAuswertungPfad_Click()
{
    Globals &gl = g();
    const QString antwort = dialogs().chooseFolder(QStringLiteral("Datenordner wählen"), txtAuswertungPfad->text());
    if (antwort.trimmed().isEmpty()) {
        dialogs().message(text(QStringLiteral("cmdAuswertungPfad"), {}, QStringLiteral("Fehler")), gl.MeldungTitel2,
                          Dialogs::Icon::Critical);
        return;
    }
    const QStringList vorlagen = QDir(antwort).entryList({QStringLiteral("*.lst")}, QDir::Files);
    if (vorlagen.isEmpty()) {
        dialogs().message(text(QStringLiteral("LLAuswertung"), {}, QStringLiteral("keinFormular1")) +
                              QStringLiteral("\n\n") +
                              text(QStringLiteral("LLAuswertung"), {}, QStringLiteral("keinFormular2")),
                          gl.MeldungTitel7, Dialogs::Icon::Critical);
        return;
    }
    txtAuswertungPfad->setText(antwort);
    gl.Auswertungspfad = Datei::ohneSchlussTrenner(antwort.trimmed()) + u'/';
}

void Betriebe::cmdreorganisieren_Click()
{
    {
        WaitCursor sanduhr;
        betriebFreigeben();
        QCoreApplication::processEvents();
        int fehler = 0;
        DatenbankReorganisieren(fehler);
    }
    if (!g().ProgrammEndet)
        Laden();
}

void Betriebe::cmdsichern_Click()
{
    {
        sichern frm(this);
        frm.Form_Load();
        Upcall::modalZeigen(frm);
    }
    Laden();
}

void Betriebe::cmdruecksichern_Click()
{
    {
        rsichern frm(this);
        frm.Form_Load();
        Upcall::modalZeigen(frm);
    }
    WaitCursor sanduhr;
    Laden();
    if (!g().ProgrammEndet)
        BetriebeAuflisten();
}

void Betriebe::cmdkenn1_Click()
{
    if (Betrieb::istStammbetrieb(g().Betriebsdatei)) {
        LeiderStammbetrieb();
        return;
    }
    kneu frm(this);
    frm.Form_Load();
    Upcall::modalZeigen(frm);
}

void Betriebe::cmdkenn2_Click()
{
    Globals &gl = g();
    if (Betrieb::istStammbetrieb(gl.Betriebsdatei)) {
        LeiderStammbetrieb();
        return;
    }
    DbError e;
    const QSqlDatabase db = Betrieb::datenbank(&e);
    QSqlRecord b2;
    if (!e)
        e = PlantRow::lesen(db, QStringLiteral("Betrieb2"), b2);
    if (e) {
        dialogs().message(QStringLiteral("Fehler %1 beim Speichern des Datensatzes.").arg(e.code), gl.MeldungTitel2,
                          Dialogs::Icon::Critical);
        return;
    }
    KennwortAbfragen(gl.Betriebsdatei,
                     PlantRow::wert(b2, QStringLiteral("Emailadresse")).value_or(QString()).toString(),
                     gl.BetriebKennwort);
    if (gl.ProgrammEndet)
        return;
    e = PlantRow::schreiben(Betrieb::datenbank(), QStringLiteral("Betrieb2"),
                            {{QStringLiteral("Emailadresse"), Kennwort::KennwortHashBilden(Kennwort::OhneSperre)}});
    if (e) {
        dialogs().message(QStringLiteral("Fehler %1 beim Speichern des Datensatzes.").arg(e.code), gl.MeldungTitel2,
                          Dialogs::Icon::Critical);
        return;
    }
    dialogs().message(text(QStringLiteral("cmdkenn2"), {}, QStringLiteral("gelöscht")), gl.MeldungTitel5,
                      Dialogs::Icon::Information);
}
