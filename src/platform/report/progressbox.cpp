#include "progressbox.h"

#include "platform/report/reporttexts.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace Report {

namespace {

class QtProgressBox : public ProgressBox
{
public:
    void setCancellable(bool cancellable) override { m_cancellable = cancellable; }

    void open(const QString &title) override
    {
        m_owner = QApplication::activeWindow();
        m_dialog = std::make_unique<QDialog>(m_owner);
        m_dialog->setObjectName(QStringLiteral("ReportProgress"));
        m_dialog->setWindowTitle(title);
        m_dialog->setWindowModality(Qt::ApplicationModal);
        auto *layout = new QVBoxLayout(m_dialog.get());
        m_text = new QLabel(title, m_dialog.get());
        m_text->setMinimumWidth(320);
        m_bar = new QProgressBar(m_dialog.get());
        m_bar->setRange(0, 100);
        auto *cancel =
            new QPushButton(text(QStringLiteral("Fortschritt"), QStringLiteral("cmdabbrechen")), m_dialog.get());
        cancel->setObjectName(QStringLiteral("cmdabbrechen"));
        cancel->setVisible(m_cancellable);
        QObject::connect(cancel, &QPushButton::clicked, [this] { m_aborted = true; });
        // Closing the box is an abort as well.
        QObject::connect(m_dialog.get(), &QDialog::rejected, [this] { m_aborted = true; });
        layout->addWidget(m_text);
        layout->addWidget(m_bar);
        layout->addWidget(cancel, 0, Qt::AlignHCenter);
        m_dialog->show();
        m_clock.start();
        QCoreApplication::processEvents();
    }

    void setText(const QString &text, int percent) override
    {
        if (!m_dialog)
            return;
        percent = std::clamp(percent, 0, 100);
        if (text == m_text->text() && percent == m_bar->value())
            return;
        m_text->setText(text);
        m_bar->setValue(percent);
        // A run that lets no events through between its checks still shows how far it is; a
        // few times a second is enough for the eye, and a run of thousands of steps pays no more.
        if (!m_painted.isValid() || m_painted.elapsed() >= 100) {
            m_dialog->repaint();
            m_painted.start();
        }
    }

    bool aborted() override
    {
        // Events are let through a few times a second only: a job sends thousands of rows.
        if (m_dialog && m_clock.elapsed() >= 40) {
            QCoreApplication::processEvents();
            m_clock.restart();
        }
        return m_aborted;
    }

    void close() override
    {
        m_dialog.reset();
        // The window the run started from takes the keys again, as before the box.
        if (m_owner)
            m_owner->activateWindow();
    }

private:
    QPointer<QWidget> m_owner;
    std::unique_ptr<QDialog> m_dialog;
    QLabel *m_text = nullptr;
    QProgressBar *m_bar = nullptr;
    QElapsedTimer m_clock;
    QElapsedTimer m_painted;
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
