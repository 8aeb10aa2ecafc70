#pragma once

#include "parentlookup.h"

// The districts, each of one Land.
class stammbezirke : public Elternkatalog
{
    Q_OBJECT
public:
    explicit stammbezirke(stamm *baum = nullptr, QWidget *parent = nullptr)
        : Elternkatalog({QStringLiteral("stammbezirke"), QStringLiteral("bezirke"), QStringLiteral("Bezirke"),
                         QStringLiteral("panbezirke"), QStringLiteral("tabbezirke"), QStringLiteral("bezirke")},
                        {QStringLiteral("Länder"), QStringLiteral("Land"), QStringLiteral("cboland"),
                         QStringLiteral("datland"), QStringLiteral("panland"), QStringLiteral(" land:")},
                        baum, parent),
          cboland(eltern.cbo), datland(eltern.dat), panland(eltern.pan)
    {
    }

    int textanzeigeland(qint64 schluessel) { return eltern.textanzeige(schluessel); }

    LookupCombo *cboland;
    DataControl *datland;
    QLabel *panland;
};
