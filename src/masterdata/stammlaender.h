#pragma once

#include "parentlookup.h"

// The Länder, each of one state.
class stammlaender : public Elternkatalog
{
    Q_OBJECT
public:
    explicit stammlaender(stamm *baum = nullptr, QWidget *parent = nullptr)
        : Elternkatalog({QStringLiteral("stammländer"), QStringLiteral("länder"), QStringLiteral("Länder"),
                         QStringLiteral("panländer"), QStringLiteral("tabländer"), QStringLiteral("länder")},
                        {QStringLiteral("Staaten"), QStringLiteral("Staat"), QStringLiteral("cbostaat"),
                         QStringLiteral("datstaat"), QStringLiteral("panstaat"), QStringLiteral(" Staat:")},
                        baum, parent),
          cbostaat(eltern.cbo), datstaat(eltern.dat), panstaat(eltern.pan)
    {
    }

    int textanzeigestaat(qint64 schluessel) { return eltern.textanzeige(schluessel); }

    LookupCombo *cbostaat;
    DataControl *datstaat;
    QLabel *panstaat;
};
