#pragma once

#include "platform/numberederror.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <exception>

#include <functional>
#include <initializer_list>

// The number and text of an error that stopped one statement.
struct StepError
{
    int number = 0;
    QString text;

    // What a guard caught, whatever was thrown: numbered errors, errors of the data layer and of
    // a device keep their number; anything else has number 0 and its text.
    static StepError of(const std::exception_ptr &caught);
};

// Runs the statements of a procedure one at a time with the error handling the procedures
// describe: a Null value read (error 94, and whatever else the procedure names as silent) skips
// the one statement; any other error is handed to `report`, and the procedure then goes on with
// the next statement or ends. Errors of the data layer (DbError) and numbered errors are handled;
// any other exception is a fault of the program and passes on.
//
//     Steps s(Steps::Then::GoOn, [&](const StepError &e) { reportError("laden", e); });
//     s([&] { txtName->setText(notNull<QString>(dat.field("Name"))); });
class Steps
{
public:
    enum class Then { GoOn, End };

    Steps(Then afterError, std::function<void(const StepError &)> report,
          std::initializer_list<int> silent = {Fehlernummer::NullValue});

    // "Resume next": each statement on its own. A Null value read or an error of the data layer
    // skips just that statement, silently; any other numbered error goes to `report`.
    static Steps resume(std::function<void(const StepError &)> report);

    // Runs the statement unless an earlier error ended the procedure; true when it ran through.
    bool operator()(const std::function<void()> &statement);
    // A statement on one value: `read` gives the value, inside the statement, and a Null (or a
    // value not there) is taken as error 94 raised at once, without raising it: a record of many
    // Null fields loads without unwinding an exception for each of them.
    //
    //     s([&] { return dat.field("Name"); }, [&](const QVariant &v) { txtName->setText(v.toString()); });
    bool operator()(const std::function<QVariant()> &read, const std::function<void(const QVariant &)> &statement);
    // An error other than a silent one occurred.
    bool failed() const { return m_failed; }
    // The procedure ended after an error; later statements do not run.
    bool ended() const { return m_ended; }

private:
    // An error that stopped a statement: silent, or reported (and the procedure ended when told).
    void handle(const StepError &error);

    Then m_then;
    std::function<void(const StepError &)> m_report;
    QList<int> m_silent;
    bool m_failed = false;
    bool m_ended = false;
    bool m_dataStill = false;
};
