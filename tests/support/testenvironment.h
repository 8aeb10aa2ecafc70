#pragma once

#include "support/platformenvironment.h"

#include <QStringList>

// The world of a test of the shared routines and everything above: the platform's world, the
// program folder's text database (a look-up without a German text fails the running test) and
// empty calls into the main window.
class TestEnvironment : public PlatformEnvironment
{
public:
    TestEnvironment();
    ~TestEnvironment();

    // The texts of the activity log, oldest first.
    static QStringList activityLog();

    // A plant of the data folder copied from a template database the build made, writable, and
    // made the open plant (`Datenpfad`, `Betriebsdatei`); false when there is no such template.
    bool plantFromTemplate(const QString &vorlage = QStringLiteral("Stammdaten Deutschland.0000"),
                           const QString &datei = QStringLiteral("probe.0001"));
    // A new plant file of the data folder without a table, open on the plant connection and made
    // the open plant; false when it cannot be made.
    bool emptyPlant(const QString &datei = QStringLiteral("probe.0001"));
};
