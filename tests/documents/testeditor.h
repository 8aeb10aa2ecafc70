#pragma once

#include "common/plantdb.h"
#include "common/recordnotice.h"
#include "platform/db.h"
#include "ui/recordeditor.h"
#include "ui/windowfactory.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

// A record window of the tests: the number and one text field of a row of `tabelle`, loaded and
// saved by the key its hand-over captured, as every editor of the journal does it, and announced
// as its store would. It notes what
// its activations did ("Neu", "Laden <action> <key>").
class Testeditor : public RecordEditor
{
public:
    Testeditor(const QString &name, const QString &tabelle, const QString &feld, QWidget *parent)
        : RecordEditor(name, parent), m_tabelle(tabelle), m_feld(feld)
    {
        auto *l = new QVBoxLayout(this);
        txtnummer = neuesFeld("txtnummer");
        txttext = neuesFeld("txttext");
        for (const char *n : {"cmdok", "cmdabbrechen", "cmdweiter", "cmdzurück"}) {
            auto *b = new QPushButton(QString::fromUtf8(n), this);
            b->setObjectName(QString::fromUtf8(n));
            l->addWidget(b);
        }
        l->insertWidget(0, txtnummer);
        l->insertWidget(1, txttext);
        cmdok = findChild<QPushButton *>(QStringLiteral("cmdok"));
        cmdweiter = findChild<QPushButton *>(QStringLiteral("cmdweiter"));
        cmdzurueck = findChild<QPushButton *>(QStringLiteral("cmdzurück"));
        connect(cmdok, &QPushButton::clicked, this, [this] {
            if (speichern())
                toJournal();
        });
        connect(findChild<QPushButton *>(QStringLiteral("cmdabbrechen")), &QPushButton::clicked, this,
                [this] { abbrechen(); });
        connect(cmdweiter, &QPushButton::clicked, this, [this] {
            if (speichern())
                browse(1);
        });
        connect(cmdzurueck, &QPushButton::clicked, this, [this] {
            if (speichern())
                browse(-1);
        });
    }

    // Writes the record: a change by its key, anything else as a new row. False when the record to
    // change is gone.
    bool speichern()
    {
        if (!saveAllowed())
            return true;
        QSqlQuery q(PlantDb::plantDatabase());
        const QString t = Db::quotedName(m_tabelle), f = Db::quotedName(m_feld);
        if (aktion() == JournalLink::Aendern) {
            Db::query(q, QStringLiteral("UPDATE %1 SET %2 = ? WHERE lnummer = ?").arg(t, f),
                      {txttext->text(), schluessel()});
            if (q.numRowsAffected() == 0) {
                recordMissing();
                return false;
            }
            gespeichert(schluessel());
        } else {
            Db::query(q, QStringLiteral("INSERT INTO %1 (nummer, %2) VALUES (?, ?)").arg(t, f),
                      {txtnummer->text().toInt(), txttext->text()});
            gespeichert(q.lastInsertId().toLongLong());
        }
        return true;
    }

    // What a store announces once its write is committed (this editor writes without one).
    void gespeichert(qint64 key)
    {
        RecordNotice::afterCommit(PlantDb::plantDatabase(),
                                  {RecordChange::What::Saved, art() != 0 ? art() : g().JournalArt, key, {}});
    }

    QLineEdit *txtnummer;
    QLineEdit *txttext;
    QPushButton *cmdok, *cmdweiter, *cmdzurueck;
    QStringList protokoll;

protected:
    QWidget *firstField() const override { return txttext; }
    void Neu() override
    {
        protokoll << QStringLiteral("Neu");
        emptyFields();
        txtnummer->setText(QStringLiteral("900"));
    }
    void Laden() override
    {
        beginLoad();
        protokoll << QStringLiteral("Laden %1 %2").arg(aktion()).arg(schluessel());
        QSqlQuery q(PlantDb::plantDatabase());
        if (Db::query(q,
                      QStringLiteral("SELECT nummer, %1 FROM %2 WHERE lnummer = ?")
                          .arg(Db::quotedName(m_feld), Db::quotedName(m_tabelle)),
                      {schluessel()}) ||
            !q.next())
            return;
        txtnummer->setText(QString::number(q.value(0).toLongLong()));
        txttext->setText(q.value(1).toString());
        endLoad();
    }

private:
    QLineEdit *neuesFeld(const char *name)
    {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromUtf8(name));
        return e;
    }
    QString m_tabelle;
    QString m_feld;
};

// The two test editors in the registry: the document editor's name for the business documents,
// the weighing window's for the weighings.
struct Testeditoren
{
    Testeditoren()
    {
        RecordEditor::registerEditor(QStringLiteral("vorgänge1"), [](QWidget *p) {
            return new Testeditor(QStringLiteral("vorgänge1"), QStringLiteral("Vorgänge"), QStringLiteral("Kundenname"),
                                  p);
        });
        RecordEditor::registerEditor(QStringLiteral("Wiegungen"), [](QWidget *p) {
            return new Testeditor(QStringLiteral("Wiegungen"), QStringLiteral("Wiegungen"), QStringLiteral("Anmerkung"),
                                  p);
        });
    }
    ~Testeditoren()
    {
        WindowFactory::unregisterWindow(QStringLiteral("vorgänge1"));
        WindowFactory::unregisterWindow(QStringLiteral("Wiegungen"));
    }
    static Testeditor *beleg() { return dynamic_cast<Testeditor *>(WindowFactory::find(QStringLiteral("vorgänge1"))); }
    static Testeditor *wiegung()
    {
        return dynamic_cast<Testeditor *>(WindowFactory::find(QStringLiteral("Wiegungen")));
    }
};
