/*
 * Shows a finished display document in a modal window, one page at a time. Paging and zooming both
 * end in applyZoom(), which turns the zoom entry into pixels per millimetre and hands page and
 * scale to the page view; the view sizes itself and paints through the Renderer. Window and view
 * hold the document by reference, so it must stay alive and unchanged until exec() returns.
 */
#include "previewpresenter.h"

#include "platform/report/renderer.h"
#include "platform/report/reporttexts.h"

#include "ui_previewpresenter.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>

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

    // The widget takes the paper's size plus the gap on both sides, and the scroll area derives
    // its scroll bars from that. At 3 pixels per millimetre, 210 x 297 mm gives 654 x 915 pixels.
    void setPage(int page, double scale)
    {
        m_page = page;
        m_scale = scale;
        const QSizeF mm = m_doc.pages.value(page).size;
        setFixedSize(int(mm.width() * scale) + 2 * Gap, int(mm.height() * scale) + 2 * Gap);
        // The next page often has the same size; then no resize happens and only this call brings
        // the repaint.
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
        // The shadow goes first, so the paper covers all of it but a strip at the right and
        // bottom. The clip is set after it, or the shadow would be cut off.
        p.fillRect(paper.translated(3, 3), QColor(0, 0, 0, 60));
        p.fillRect(paper, Qt::white);
        p.setClipRect(paper);
        p.translate(paper.topLeft());
        // The renderer works in the device's own resolution; the view wants its zoom.
        p.scale(m_scale * 25.4 / logicalDpiX(), m_scale * 25.4 / logicalDpiY());
        // paintPage() multiplies millimetres by dpi / 25.4, which the scaling above cancels: at 96
        // dpi and a zoom of 3 the factor is 0.79375, and 0.79375 * 3.7795 is 3 pixels again.
        Renderer::paintPage(p, m_doc, m_page);
    }

private:
    const DisplayDocument &m_doc;
    int m_page = 0;
    double m_scale = 1;
};

class PreviewWindow : public QDialog, public Ui::ReportPreview
{
public:
    PreviewWindow(const DisplayDocument &doc, const QString &title) : QDialog(QApplication::activeWindow()), m_doc(doc)
    {
        setWindowTitle(title.isEmpty() ? t("caption") : t("caption") + QStringLiteral(" - ") + title);
        setWindowFlag(Qt::WindowMaximizeButtonHint);

        setupUi(this);
        // The object names of the buttons double as the keys of their texts, so renaming a button
        // in the form loses its caption.
        for (QPushButton *b : {cmderste, cmdvorige, cmdnaechste, cmdletzte, cmdschliessen})
            b->setText(t(b->objectName().toLatin1().constData()));
        lblZoom->setText(t("lblzoom"));
        // Each entry carries its zoom as data: a negative mode or a positive percentage. The
        // signal is connected further down, so filling the list does not reach applyZoom() before
        // the view exists.
        cboZoom->addItem(t("ganzeseite"), FitPage);
        cboZoom->addItem(t("seitenbreite"), FitWidth);
        for (int percent : {50, 75, 100, 150, 200})
            cboZoom->addItem(QStringLiteral("%1 %").arg(percent), percent);

        Seiten->setBackgroundRole(QPalette::Dark);
        m_view = new PageView(doc, Seiten);
        Seiten->setWidget(m_view);
        // Installed after m_view is set, since a resize of the viewport leads to applyZoom(),
        // which uses the view.
        Seiten->viewport()->installEventFilter(this);

        // The page number needs room for the widest it will show.
        lblSeite->setMinimumWidth(
            lblSeite->fontMetrics().horizontalAdvance(pageText(int(doc.pages.size()), int(doc.pages.size()))) + 16);

        connect(cmderste, &QPushButton::clicked, this, [this] { go(0); });
        connect(cmdvorige, &QPushButton::clicked, this, [this] { go(m_page - 1); });
        connect(cmdnaechste, &QPushButton::clicked, this, [this] { go(m_page + 1); });
        connect(cmdletzte, &QPushButton::clicked, this, [this] { go(int(m_doc.pages.size()) - 1); });
        connect(cmdschliessen, &QPushButton::clicked, this, &QDialog::accept);
        connect(cboZoom, &QComboBox::currentIndexChanged, this, [this] { applyZoom(); });
        shortcut(QKeySequence(Qt::Key_PageDown), [this] { go(m_page + 1); });
        shortcut(QKeySequence(Qt::Key_PageUp), [this] { go(m_page - 1); });
        shortcut(QKeySequence(Qt::CTRL | Qt::Key_Home), [this] { go(0); });
        shortcut(QKeySequence(Qt::CTRL | Qt::Key_End), [this] { go(int(m_doc.pages.size()) - 1); });
        shortcut(QKeySequence::ZoomIn, [this] { stepZoom(1); });
        shortcut(QKeySequence::ZoomOut, [this] { stepZoom(-1); });

        const QRect screen = this->screen()->availableGeometry();
        resize(std::max(640, screen.width() * 3 / 4), std::max(480, screen.height() * 9 / 10));
        cmdschliessen->setDefault(true);
        // Comes last, as it needs the view, the texts and the zoom entries. If the viewport
        // changes its size on showing, the event filter computes the scale again.
        go(0);
    }

protected:
    // Only the two fitting modes depend on the window's size; a percentage stays as it is. The
    // event is passed on in either case.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == Seiten->viewport() && event->type() == QEvent::Resize && cboZoom->currentData().toInt() < 0)
            applyZoom();
        return QDialog::eventFilter(watched, event);
    }

private:
    // Negative, so that they cannot be mistaken for a percentage; eventFilter() relies on the
    // sign.
    static constexpr int FitPage = -1;
    static constexpr int FitWidth = -2;

    void shortcut(const QKeySequence &keys, std::function<void()> f)
    {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, std::move(f));
    }

    QString pageText(int page, int count) const { return t("seite").arg(page).arg(count); }

    // Callers may step past either end: with 5 pages, go(5) stays on index 4. Without pages the
    // inner max keeps the upper bound at 0, the label counts 0 of 0 and all four buttons are
    // disabled.
    void go(int page)
    {
        const int count = int(m_doc.pages.size());
        m_page = std::clamp(page, 0, std::max(0, count - 1));
        lblSeite->setText(pageText(count ? m_page + 1 : 0, count));
        for (QPushButton *b : {cmderste, cmdvorige})
            b->setEnabled(m_page > 0);
        for (QPushButton *b : {cmdnaechste, cmdletzte})
            b->setEnabled(m_page < count - 1);
        applyZoom();
        Seiten->verticalScrollBar()->setValue(0);
    }

    // Also run on a page change, since each page has its own size. An empty size returns early, as
    // the scale divides by it.
    void applyZoom()
    {
        const QSizeF mm = m_doc.pages.value(m_page).size;
        if (mm.isEmpty())
            return;
        const int zoom = cboZoom->currentData().toInt();
        const QSize room = Seiten->viewport()->size() - QSize(2 * Gap, 2 * Gap);
        // With room for 1000 x 900 pixels, a 210 x 297 mm page fits whole at min(4.76, 3.03) =
        // 3.03. Page width leaves out the vertical scroll bar's width from the start, so that its
        // appearance does not force a horizontal one.
        double scale;
        if (zoom == FitPage)
            scale = std::min(room.width() / mm.width(), room.height() / mm.height());
        else if (zoom == FitWidth)
            scale = (room.width() - Seiten->verticalScrollBar()->sizeHint().width()) / mm.width();
        else
            scale = logicalDpiX() / 25.4 * zoom / 100.0;
        // A very small viewport makes the room zero or negative; the lower bound keeps the scale
        // positive.
        m_view->setPage(m_page, std::max(scale, 0.2));
    }

    // Steps through the list's entries, not through scales: one step up from the whole page is the
    // page width, the next is 50 %.
    void stepZoom(int step)
    {
        cboZoom->setCurrentIndex(std::clamp(cboZoom->currentIndex() + step, 0, cboZoom->count() - 1));
    }

    const DisplayDocument &m_doc;
    int m_page = 0;
    PageView *m_view = nullptr;
};

} // namespace

void PreviewPresenter::exec(const DisplayDocument &doc, const QString &title)
{
    PreviewWindow w(doc, title);
    w.exec();
}

} // namespace Report
