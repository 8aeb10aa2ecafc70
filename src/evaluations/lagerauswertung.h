#pragma once

#include "ui_lagerauswertung.h"

#include "zeitraumauswertung.h"

#include <QList>

#include <array>
#include <optional>

class QCheckBox;

// What the two stock evaluations share: the storage places of the movements (`lstLager`, whose
// "Alle" leaves the mixers out), the six article kinds with their buttons that tick or clear all,
// and the four lists that narrow the articles by group, supplier, location and storage place.
// Every list offers only rows that something uses, and starts fully selected as its "Alle" button
// selects it. The lists and kinds are the family's form (lagerauswertung.ui) in the base's choice
// row, with an empty `kopfZeile` above them where an instance puts its own small form.
class Lagerauswertung : public Zeitraumauswertung, public Ui::LagerauswertungAuswahl
{
    Q_OBJECT
public:
    Lagerauswertung(const QString &name, const ZeitraumArt &art, QWidget *parent = nullptr);

    // Every storage place that is not a mixer; a mixer keeps its selection, except as the first
    // entry, which is cleared.
    void cmdLager_Click();
    void cmdAktivieren_Click();
    void cmdDeaktivieren_Click();

    // The selection of the lists and kinds as conditions.
    struct Auswahl
    {
        // On `Artikel`: the ticked kinds, then the lists that restrict.
        SqlFilter artikel;
        // The chosen storage places; empty when every place counts.
        QList<qint64> lagerstellen;
    };

protected:
    // A container in `kopfZeile` for the instance's own form.
    QWidget *headContainer();

    // The five lists filled with the rows in use and selected as their buttons select them, and
    // every kind ticked.
    void listenFuellen();
    // Nothing when no kind is ticked or a list with entries has none selected: then the window's
    // "Datensatz" message has been shown and `KeineDaten` is 1, and no query has run.
    std::optional<Auswahl> auswahlLesen();

    // The first dated movement of any kind.
    QString allQuery() const override;
    QWidget *enterSuccessor(QObject *watched) override;
    // Where Enter leads from the last list.
    virtual QWidget *byStoragePlace() = 0;

private:
    std::array<QCheckBox *, 6> arten() const;
};
