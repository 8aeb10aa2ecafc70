#include "progressbox.h"
#include "platform/windowfront.h"
#include "ui_progressbox.h"

#include "platform/report/reporttexts.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QPushButton>

#include <algorithm>
#include <optional>

namespace Report {

namespace {

// The box's fixed layout is its form (progressbox.ui): the text, the bar and "Abbrechen".
class ProgressDialog : public QDialog, public Ui::ReportProgress
{
public:
    explicit ProgressDialog(QWidget *parent) : QDialog(parent) { setupUi(this); }
};

class QtProgressBox : public ProgressBox
{
public:
    void setCancellable(bool cancellable) override { m_cancellable = cancellable; }

    void open(const QString &title) override
    {
        m_owner = QApplication::activeWindow();
        m_dialog = std::make_unique<ProgressDialog>(m_owner);
        m_dialog->setWindowTitle(title);
        m_dialog->setWindowModality(Qt::ApplicationModal);
        m_dialog->progressText->setText(title);
        m_text = m_textShown = title;
        m_dialog->cmdabbrechen->setText(text(QStringLiteral("Fortschritt"), QStringLiteral("cmdabbrechen")));
        // The line of the step stands from the start, so the box keeps its size.
        m_dialog->progressDetail->setText(QStringLiteral(" "));
        m_dialog->cmdabbrechen->setVisible(m_cancellable);
        QObject::connect(m_dialog->cmdabbrechen, &QPushButton::clicked, [this] { m_aborted = true; });
        // Closing the box is an abort as well.
        QObject::connect(m_dialog.get(), &QDialog::rejected, [this] { m_aborted = true; });
        m_dialog->show();
        m_clock.start();
        QCoreApplication::processEvents();
    }

    void setText(const QString &text, int percent) override { report(text, std::clamp(percent, 0, 100), std::nullopt); }

    void setDetail(const QString &detail) override { report(m_text, m_percent, detail); }

    void setStepCount(const QString &text, int percent, const QString &detail) override
    {
        report(text, percent < 0 ? m_percent : percent, detail);
    }

    bool aborted() override
    {
        // Events are let through a few times a second only: a job sends thousands of rows.
        if (m_dialog && m_clock.elapsed() >= 40) {
            // The paint the events bring shows the box as far as the run is, all its parts at once.
            show();
            QCoreApplication::processEvents();
            m_clock.restart();
        }
        return m_aborted;
    }

    void close() override
    {
        m_dialog.reset();
        // The window the run started from takes the keys again, as before the box.
        if (m_owner) {
            WindowFront::activate(m_owner->window());
            WindowFront::activate(m_owner);
        }
    }

private:
    // Keeps what the run reported; a few times a second is enough for the eye, and a run of
    // thousands of steps pays no more. A new value paints the bar at once, each time, so the
    // bar is set only then, with the text and the count of the same moment.
    void report(const QString &text, int percent, const std::optional<QString> &detail)
    {
        if (!m_dialog)
            return;
        percent = percent < 0 ? -1 : std::min(percent, 100);
        if (text == m_text && percent == m_percent && (!detail || *detail == m_detail))
            return;
        m_text = text;
        m_percent = percent;
        if (detail)
            m_detail = *detail;
        if (!m_painted.isValid() || m_painted.elapsed() >= 100) {
            show();
            m_dialog->repaint();
            m_painted.start();
        }
    }

    // The last report into the box's controls.
    void show()
    {
        // The box keeps its size: a text wider than its line (a long path) loses its middle, so
        // that its end, where a step shows how long it has been at work, stays in sight.
        QLabel *zeile = m_dialog->progressText;
        if (m_text != m_textShown) {
            zeile->setText(zeile->fontMetrics().elidedText(m_text, Qt::ElideMiddle, zeile->contentsRect().width()));
            zeile->setToolTip(m_text);
            m_textShown = m_text;
        }
        const QString detail = m_detail.isEmpty() ? QStringLiteral(" ") : m_detail;
        if (m_dialog->progressDetail->text() != detail)
            m_dialog->progressDetail->setText(detail);
        if (m_percent >= 0 && m_dialog->progressBar->value() != m_percent)
            m_dialog->progressBar->setValue(m_percent);
    }

    QPointer<QWidget> m_owner;
    std::unique_ptr<ProgressDialog> m_dialog;
    QElapsedTimer m_clock;
    QElapsedTimer m_painted;
    int m_percent = -1; // the last value reported, shown on the bar at the next paint
    QString m_text;     // the last text reported, whole
    QString m_textShown;
    QString m_detail;
    bool m_aborted = false;
    bool m_cancellable = true;
};

} // namespace

std::unique_ptr<ProgressBox> ProgressBox::createDefault()
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return nullptr;
    return std::make_unique<QtProgressBox>();
}

} // namespace Report
