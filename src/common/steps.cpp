/*
 * Runs statements one at a time and turns their exceptions into a StepError. Errors that count go
 * through handle(), the one place that decides between silent and reported and sets the failed and
 * ended state. The form with a read value runs through the plain form, so both obey the same
 * rules.
 */
#include "steps.h"

#include "datacontrol.h"

#include "platform/dberror.h"
#include "platform/serialline.h"

Steps::Steps(Then afterError, std::function<void(const StepError &)> report, std::initializer_list<int> silent)
    : m_then(afterError), m_report(std::move(report)), m_silent(silent)
{
}

Steps Steps::resume(std::function<void(const StepError &)> report)
{
    Steps s(Then::GoOn, std::move(report));
    s.m_dataStill = true;
    return s;
}

bool Steps::operator()(const std::function<void()> &statement)
{
    if (m_ended)
        return false;
    StepError error;
    try {
        statement();
        return true;
    } catch (const NumberedError &e) {
        error = {e.number(), e.description()};
    } catch (const DbError &e) {
        // Leaves before handle(), so nothing is reported and failed() stays unchanged.
        if (m_dataStill)
            return false;
        error = {Fehlernummer::von(e), e.text};
    }
    handle(error);
    return false;
}

bool Steps::operator()(const std::function<QVariant()> &read, const std::function<void(const QVariant &)> &statement)
{
    // The inner call also returns true for a Null, as its lambda ends normally; `leer` tells the
    // two apart.
    bool leer = false;
    if (!(*this)([&] {
            const QVariant v = read();
            leer = v.isNull() || !v.isValid();
            if (!leer)
                statement(v);
        }))
        return false;
    // A false from the inner call has already returned above, so no error is handled twice.
    if (!leer)
        return true;
    const NumberedError e = NumberedError::nullValue();
    handle({e.number(), e.description()});
    return false;
}

void Steps::handle(const StepError &error)
{
    // A silent error changes neither flag, so later statements run even with Then::End.
    if (m_silent.contains(error.number))
        return;
    m_failed = true;
    // Both flags are set before the report runs, so a report that asks ended() gets the new state.
    m_ended = m_then == Then::End;
    if (m_report)
        m_report(error);
}

StepError StepError::of(const std::exception_ptr &caught)
{
    // Throwing again is how the type is recovered; `caught` must hold an exception. Clauses are
    // tried in order, so the general ones stand last.
    try {
        std::rethrow_exception(caught);
    } catch (const NumberedError &e) {
        return {e.number(), e.description()};
    } catch (const DbError &e) {
        return {Fehlernummer::von(e), e.text};
    } catch (const DeviceError &e) {
        return {e.number, e.text};
    } catch (const std::exception &e) {
        return {0, QString::fromLocal8Bit(e.what())};
    } catch (...) {
        return {0, QStringLiteral("Unbekannter Fehler")};
    }
}
