#include "designerdialog.h"

#include "platform/dialogs.h"
#include "platform/globals.h"
#include "platform/report/jobrunner.h"
#include "platform/report/reporttexts.h"
#include "platform/report/template.h"

#include "ui_designerdialog.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QTextBlock>
#include <QTreeWidget>

namespace Report {

namespace {

QString t(const char *property)
{
    return text(QStringLiteral("Designer"), QString::fromLatin1(property));
}

QString typeName(ValueType type)
{
    switch (type) {
    case ValueType::Text:
        return t("text");
    case ValueType::Number:
        return t("zahl");
    case ValueType::Date:
        return t("datum");
    case ValueType::Boolean:
        return t("janein");
    }
    return QString();
}

class Designer : public QDialog, public Ui::ReportDesigner
{
public:
    explicit Designer(const DesignRequest &request) : QDialog(QApplication::activeWindow()), m_request(request)
    {
        setWindowTitle(request.title + QStringLiteral(" - ") + QFileInfo(request.templatePath).fileName());
        setWindowFlag(Qt::WindowMaximizeButtonHint);

        setupUi(this);
        // Templates indent with blanks, so Tab in the text goes on to the next control (the form
        // says so); the tree's headings and the buttons' captions are the language's texts.
        tvwNamen->setHeaderLabels({t("spaltename"), t("spalteinhalt")});
        tvwNamen->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
        fillNames();
        txtVorlage->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        split->setStretchFactor(1, 3);

        QPushButton *check = add(buttons, "cmdpruefen");
        QPushButton *preview = add(buttons, "cmdvorschau");
        QPushButton *save = add(buttons, "cmdspeichern");
        QPushButton *close = add(buttons, "cmdschliessen");

        connect(tvwNamen, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) { insert(item); });
        tvwNamen->installEventFilter(this);
        connect(check, &QPushButton::clicked, this, [this] { checkText(); });
        connect(preview, &QPushButton::clicked, this, [this] { showPreview(); });
        connect(save, &QPushButton::clicked, this, [this] { saveText(); });
        connect(close, &QPushButton::clicked, this, &QDialog::reject);

        QFile file(request.templatePath);
        if (file.exists()) {
            if (file.open(QIODevice::ReadOnly))
                txtVorlage->setPlainText(QString::fromUtf8(file.readAll()));
            checkText();
        } else {
            txtVorlage->setPlainText(
                DesignerDialog::emptyTemplate(request.kind, QFileInfo(request.templatePath).completeBaseName()));
            lblStatus->setText(t("neu"));
        }
        txtVorlage->document()->setModified(false);
        txtVorlage->setFocus();
        const QRect screen = this->screen()->availableGeometry();
        resize(std::max(760, screen.width() * 3 / 4), std::max(520, screen.height() * 3 / 4));
        split->setSizes({width() * 2 / 5, width() * 3 / 5});
    }

    void reject() override
    {
        if (txtVorlage->document()->isModified()) {
            switch (dialogs().message(t("aenderungen"), m_request.title, Dialogs::Icon::Question,
                                      Dialogs::Buttons::YesNoCancel)) {
            case Dialogs::Answer::Yes:
                if (!saveText())
                    return;
                break;
            case Dialogs::Answer::No:
                break;
            default:
                return;
            }
        }
        QDialog::reject();
    }

protected:
    // Enter on a name puts it into the text; it does not press a button of the dialog.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == tvwNamen && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && tvwNamen->currentItem()) {
                insert(tvwNamen->currentItem());
                return true;
            }
        }
        return QDialog::eventFilter(watched, event);
    }

private:
    QPushButton *add(QDialogButtonBox *box, const char *name)
    {
        QPushButton *b = box->addButton(t(name), QDialogButtonBox::ActionRole);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    }

    QTreeWidgetItem *node(const char *name)
    {
        auto *n = new QTreeWidgetItem(tvwNamen, {t(name)});
        n->setExpanded(true);
        return n;
    }

    static void leaf(QTreeWidgetItem *parent, const QString &name, const QString &contents, const QString &insert)
    {
        auto *i = new QTreeWidgetItem(parent, {name, contents});
        i->setData(0, Qt::UserRole, insert);
    }

    void fillNames()
    {
        const Declarations *d = m_request.declarations;
        if (d) {
            const struct
            {
                const char *node;
                const QStringList &names;
                const Value *(Declarations::*find)(const QString &) const;
            } groups[] = {{"variablen", d->variableNames(), &Declarations::variable},
                          {"felder", d->fieldNames(), &Declarations::field}};
            for (const auto &g : groups) {
                QTreeWidgetItem *n = node(g.node);
                for (const QString &name : g.names) {
                    const Value *v = (d->*g.find)(name);
                    leaf(n, name, v ? QStringLiteral("%1 (%2)").arg(v->contents, typeName(v->type)) : QString(),
                         u'{' + name + u'}');
                }
            }
        }
        if (const DataModelStore *m = m_request.model) {
            QTreeWidgetItem *tables = node("tabellen");
            for (const DataModelStore::Table &table : m->tables()) {
                auto *ti = new QTreeWidgetItem(tables, {table.id});
                ti->setData(0, Qt::UserRole, table.id);
                for (const DataModelStore::SortOrder &s : table.sortOrders)
                    leaf(ti, s.id, t("sortierung"), s.id);
                for (const DataModelStore::Relation &r : m->relations()) {
                    if (r.parent == table.id)
                        leaf(ti, r.id, t("relation") + QStringLiteral(" ") + r.child, r.id);
                }
            }
        }
    }

    void insert(QTreeWidgetItem *item)
    {
        const QString s = item->data(0, Qt::UserRole).toString();
        if (s.isEmpty())
            return;
        txtVorlage->insertPlainText(s);
        txtVorlage->setFocus();
    }

    // Parses the text; a fault is named in the status line and the cursor put on its line.
    std::optional<Template> checkText()
    {
        TemplateError error;
        Template tpl = Template::parse(txtVorlage->toPlainText(), m_request.templatePath, m_request.folders, &error);
        if (!error) {
            lblStatus->setText(t("inordnung"));
            return tpl;
        }
        lblStatus->setText(error.text());
        if (error.line > 0 && QFileInfo(error.file) == QFileInfo(m_request.templatePath)) {
            QTextCursor c(txtVorlage->document()->findBlockByNumber(error.line - 1));
            c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            txtVorlage->setTextCursor(c);
            txtVorlage->centerCursor();
        }
        return std::nullopt;
    }

    void showPreview()
    {
        const std::optional<Template> tpl = checkText();
        if (!tpl)
            return;
        static const Declarations none;
        static const DataModelStore noModel;
        DisplayDocument doc;
        layOutSample(*tpl, m_request.declarations ? *m_request.declarations : none,
                     m_request.model ? *m_request.model : noModel, doc);
        ReportDialogs::instance().preview(doc, tpl->title);
    }

    bool saveText()
    {
        if (!checkText() &&
            dialogs().message(lblStatus->text() + QStringLiteral("\n\n") + t("trotzdem"), m_request.title,
                              Dialogs::Icon::Exclamation, Dialogs::Buttons::YesNo) != Dialogs::Answer::Yes)
            return false;
        QSaveFile file(m_request.templatePath);
        if (!file.open(QIODevice::WriteOnly) || file.write(txtVorlage->toPlainText().toUtf8()) < 0 || !file.commit()) {
            dialogs().message(t("speicherfehler") + QStringLiteral("\n") + m_request.templatePath +
                                  QStringLiteral("\n") + file.errorString(),
                              g().ProgramTitle, Dialogs::Icon::Critical);
            return false;
        }
        txtVorlage->document()->setModified(false);
        lblStatus->setText(lblStatus->text() + QStringLiteral(" ") + t("gespeichert"));
        return true;
    }

    DesignRequest m_request;
};

} // namespace

QString DesignerDialog::emptyTemplate(ProjectKind kind, const QString &title)
{
    QString s = QStringLiteral("#FERMO-REPORT 1 %1\n#TITLE %2\nSORT=default\n"
                               "PAGE size=A4 orient=portrait margins=15,15,15,15 font=\"Liberation Sans\",9\n")
                    .arg(kind == ProjectKind::Label ? QStringLiteral("label") : QStringLiteral("list"), title);
    if (kind == ProjectKind::Label)
        s += QStringLiteral("LABEL w=70 h=37 cols=3 rows=8\n");
    return s;
}

void DesignerDialog::exec(const DesignRequest &request)
{
    Designer d(request);
    d.exec();
}

} // namespace Report
