#include "previewpresenter.h"

#include "platform/report/renderer.h"
#include "platform/report/reporttexts.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>

namespace Report {

namespace {

QString t(const char *property)
{
    return text(QStringLiteral("Vorschau"), QString::fromLatin1(property));
}

constexpr int Gap = 12; // px around the page

// One page at a scale in pixels per millimetre.
class PageView : public QWidget
{
public:
    PageView(const DisplayDocument &doc, QWidget *parent) : QWidget(parent), m_doc(doc)
    {
        setObjectName(QStringLiteral("picSeite"));
    }

    void setPage(int page, double scale)
    {
        m_page = page;
        m_scale = scale;
        const QSizeF mm = m_doc.pages.value(page).size;
        setFixedSize(int(mm.width() * scale) + 2 * Gap, int(mm.height() * scale) + 2 * Gap);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_page < 0 || m_page >= m_doc.pages.size())
            return;
        QPainter p(this);
        const QSizeF mm = m_doc.pages[m_page].size;
        const QRectF paper(Gap, Gap, mm.width() * m_scale, mm.height() * m_scale);
        p.fillRect(paper.translated(3, 3), QColor(0, 0, 0, 60));
        p.fillRect(paper, Qt::white);
        p.setClipRect(paper);
        p.translate(paper.topLeft());
        // The renderer works in the device's own resolution; the view wants its zoom.
        p.scale(m_scale * 25.4 / logicalDpiX(), m_scale * 25.4 / logicalDpiY());
        Renderer::paintPage(p, m_doc, m_page);
    }

private:
    const DisplayDocument &m_doc;
    int m_page = 0;
    double m_scale = 1;
};

class PreviewWindow : public QDialog
{
public:
    PreviewWindow(const DisplayDocument &doc, const QString &title) : QDialog(QApplication::activeWindow()), m_doc(doc)
    {
        setObjectName(QStringLiteral("ReportPreview"));
        setWindowTitle(title.isEmpty() ? t("caption") : t("caption") + QStringLiteral(" - ") + title);
        setWindowFlag(Qt::WindowMaximizeButtonHint);

        auto *first = button("cmderste");
        auto *previous = button("cmdvorige");
        m_pageLabel = new QLabel(this);
        m_pageLabel->setObjectName(QStringLiteral("lblSeite"));
        m_pageLabel->setAlignment(Qt::AlignCenter);
        auto *next = button("cmdnaechste");
        auto *last = button("cmdletzte");
        auto *zoomLabel = new QLabel(t("lblzoom"), this);
        m_zoom = new QComboBox(this);
        m_zoom->setObjectName(QStringLiteral("cboZoom"));
        zoomLabel->setBuddy(m_zoom);
        m_zoom->addItem(t("ganzeseite"), FitPage);
        m_zoom->addItem(t("seitenbreite"), FitWidth);
        for (int percent : {50, 75, 100, 150, 200})
            m_zoom->addItem(QStringLiteral("%1 %").arg(percent), percent);
        auto *close = button("cmdschliessen");

        m_area = new QScrollArea(this);
        m_area->setObjectName(QStringLiteral("Seiten"));
        m_area->setAlignment(Qt::AlignCenter);
        m_area->setBackgroundRole(QPalette::Dark);
        m_view = new PageView(doc, m_area);
        m_area->setWidget(m_view);
        m_area->viewport()->installEventFilter(this);

        // The page number needs room for the widest it will show.
        m_pageLabel->setMinimumWidth(
            m_pageLabel->fontMetrics().horizontalAdvance(pageText(int(doc.pages.size()), int(doc.pages.size()))) + 16);

        auto *bar = new QHBoxLayout;
        bar->addWidget(first);
        bar->addWidget(previous);
        bar->addWidget(m_pageLabel);
        bar->addWidget(next);
        bar->addWidget(last);
        bar->addSpacing(16);
        bar->addWidget(zoomLabel);
        bar->addWidget(m_zoom);
        bar->addStretch();
        bar->addWidget(close);
        auto *layout = new QVBoxLayout(this);
        layout->addLayout(bar);
        layout->addWidget(m_area, 1);

        connect(first, &QPushButton::clicked, this, [this] { go(0); });
        connect(previous, &QPushButton::clicked, this, [this] { go(m_page - 1); });
        connect(next, &QPushButton::clicked, this, [this] { go(m_page + 1); });
        connect(last, &QPushButton::clicked, this, [this] { go(int(m_doc.pages.size()) - 1); });
        connect(close, &QPushButton::clicked, this, &QDialog::accept);
        connect(m_zoom, &QComboBox::currentIndexChanged, this, [this] { applyZoom(); });
        shortcut(QKeySequence(Qt::Key_PageDown), [this] { go(m_page + 1); });
        shortcut(QKeySequence(Qt::Key_PageUp), [this] { go(m_page - 1); });
        shortcut(QKeySequence(Qt::CTRL | Qt::Key_Home), [this] { go(0); });
        shortcut(QKeySequence(Qt::CTRL | Qt::Key_End), [this] { go(int(m_doc.pages.size()) - 1); });
        shortcut(QKeySequence::ZoomIn, [this] { stepZoom(1); });
        shortcut(QKeySequence::ZoomOut, [this] { stepZoom(-1); });

        const QRect screen = this->screen()->availableGeometry();
        resize(std::max(640, screen.width() * 3 / 4), std::max(480, screen.height() * 9 / 10));
        close->setDefault(true);
        go(0);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_area->viewport() && event->type() == QEvent::Resize && m_zoom->currentData().toInt() < 0)
            applyZoom();
        return QDialog::eventFilter(watched, event);
    }

private:
    static constexpr int FitPage = -1;
    static constexpr int FitWidth = -2;

    QPushButton *button(const char *name)
    {
        auto *b = new QPushButton(t(name), this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    }

    void shortcut(const QKeySequence &keys, std::function<void()> f)
    {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, std::move(f));
    }

    QString pageText(int page, int count) const { return t("seite").arg(page).arg(count); }

    void go(int page)
    {
        const int count = int(m_doc.pages.size());
        m_page = std::clamp(page, 0, std::max(0, count - 1));
        m_pageLabel->setText(pageText(count ? m_page + 1 : 0, count));
        for (const char *name : {"cmderste", "cmdvorige"})
            findChild<QPushButton *>(QString::fromLatin1(name))->setEnabled(m_page > 0);
        for (const char *name : {"cmdnaechste", "cmdletzte"})
            findChild<QPushButton *>(QString::fromLatin1(name))->setEnabled(m_page < count - 1);
        applyZoom();
        m_area->verticalScrollBar()->setValue(0);
    }

    void applyZoom()
    {
        const QSizeF mm = m_doc.pages.value(m_page).size;
        if (mm.isEmpty())
            return;
        const int zoom = m_zoom->currentData().toInt();
        const QSize room = m_area->viewport()->size() - QSize(2 * Gap, 2 * Gap);
        double scale;
        if (zoom == FitPage)
            scale = std::min(room.width() / mm.width(), room.height() / mm.height());
        else if (zoom == FitWidth)
            scale = (room.width() - m_area->verticalScrollBar()->sizeHint().width()) / mm.width();
        else
            scale = logicalDpiX() / 25.4 * zoom / 100.0;
        m_view->setPage(m_page, std::max(scale, 0.2));
    }

    void stepZoom(int step)
    {
        m_zoom->setCurrentIndex(std::clamp(m_zoom->currentIndex() + step, 0, m_zoom->count() - 1));
    }

    const DisplayDocument &m_doc;
    int m_page = 0;
    QLabel *m_pageLabel = nullptr;
    QComboBox *m_zoom = nullptr;
    QScrollArea *m_area = nullptr;
    PageView *m_view = nullptr;
};

} // namespace

void PreviewPresenter::exec(const DisplayDocument &doc, const QString &title)
{
    PreviewWindow w(doc, title);
    w.exec();
}

} // namespace Report
