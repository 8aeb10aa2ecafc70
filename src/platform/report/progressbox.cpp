#include "progressbox.h"

#include "platform/report/reporttexts.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace Report {

namespace {

class QtProgressBox : public ProgressBox
{
public:
    void open(const QString &title) override
    {
        m_dialog = std::make_unique<QDialog>(QApplication::activeWindow());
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
        m_text->setText(text);
        m_bar->setValue(std::clamp(percent, 0, 100));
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

    void close() override { m_dialog.reset(); }

private:
    std::unique_ptr<QDialog> m_dialog;
    QLabel *m_text = nullptr;
    QProgressBar *m_bar = nullptr;
    QElapsedTimer m_clock;
    bool m_aborted = false;
};

} // namespace

std::unique_ptr<ProgressBox> ProgressBox::createDefault()
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return nullptr;
    return std::make_unique<QtProgressBox>();
}

} // namespace Report
