/*
 * Puts a window's texts into the user's language as it loads, and settles that language at the
 * program's start. formularuebersetzen gathers the window's controls and hands each named one to a
 * Translator, which picks the property to set from the first three letters of the name. Texts are
 * looked up by window, element, part and property; where there is none, the control keeps what it
 * shows. languageAtStart fixes the language number in the globals first, because loadQtTexts
 * chooses Qt's own translation by it.
 */
#include "formularuebersetzen.h"

#include "accesskeys.h"
#include "fieldlimit.h"

#include "common/datacontrol.h"
#include "lookupcombo.h"
#include "spracheneu.h"

#include "common/protokoll.h"
#include "common/texte.h"
#include "platform/dberror.h"
#include "platform/globals.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <algorithm>
#include <memory>

namespace Texte {

namespace {

// The element of a control: its name, without the index of a control array ("txtMenge_3").
QString elementName(const QObject *o)
{
    // Only an underscore with digits at the very end goes, so all members of a control array share
    // one text, while "lblTag_2_x" keeps its whole name.
    static const QRegularExpression index(QStringLiteral("_\\d+$"));
    QString name = o->objectName().trimmed();
    name.remove(index);
    return name;
}

// Holds the window's name, the first part of each key. A control whose class does not fit its
// prefix can raise a DbError here, which ends the pass over the window, so a new control's prefix
// must suit its class.
class Translator
{
public:
    explicit Translator(const QString &formular) : m_formular(formular) {}

    // The language's own text of a key, or nothing (no row, or no text in this language).
    std::optional<QString> text(const QString &element, const QString &teil, const QString &eigenschaft,
                                bool teilLeer = false) const
    {
        return languageText(m_formular, element, teil, eigenschaft, teilLeer);
    }

    // `apply` runs only when a text was found; that is how untranslated controls keep their own.
    template <class F> void applyText(const QString &element, const QString &eigenschaft, F apply) const
    {
        if (const auto t = text(element, {}, eigenschaft))
            apply(*t);
    }

    void tooltip(QWidget *w, const QString &element) const
    {
        applyText(element, QStringLiteral("tooltiptext"), [w](const QString &t) { w->setToolTip(t); });
    }

    void gridColumns(QAbstractItemModel *model, const QString &element) const
    {
        // A grid without a model has no columns at all; one whose rows are not read yet has
        // none to translate.
        if (!model)
            throw DbError::make(DbError::Kind::Other, 0,
                                QStringLiteral("Das Steuerelement '%1' hat keine Spalten").arg(element));
        for (int c = 0; c < model->columnCount(); ++c) {
            // The field name under UserRole is the better key, as setting a caption need not
            // change it. A model without one is looked up by the caption it shows.
            QString field = model->headerData(c, Qt::Horizontal, Qt::UserRole).toString();
            if (field.isEmpty())
                field = model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            // Without a role setHeaderData writes Qt::EditRole, so the model has to accept its
            // caption under that role.
            if (const auto t = text(element, field, QStringLiteral("caption")))
                model->setHeaderData(c, Qt::Horizontal, *t);
        }
    }

    void labelMenu(QWidget *w) const
    {
        // Labels the given actions one level deep, without descending into submenus. An action
        // without a name has no key to look up.
        auto werkzeuge = [this](const QList<QAction *> &actions) {
            for (QAction *a : actions) {
                if (a->objectName().isEmpty() || a->isSeparator())
                    continue;
                const QString e = elementName(a);
                applyText(e, QStringLiteral("caption"), [a](const QString &t) { a->setText(t); });
                applyText(e, QStringLiteral("tooltiptext"), [a](const QString &t) { a->setToolTip(t); });
            }
        };
        if (auto *bar = qobject_cast<QMenuBar *>(w)) {
            for (QAction *a : bar->actions()) {
                QMenu *band = a->menu();
                if (!band)
                    continue;
                // The title's key is the name of the menu itself, not that of the action which
                // opens it from the bar.
                applyText(elementName(band), QStringLiteral("caption"),
                          [band](const QString &t) { band->setTitle(t); });
                werkzeuge(band->actions());
            }
        } else if (auto *tb = qobject_cast<QToolBar *>(w)) {
            applyText(elementName(tb), QStringLiteral("caption"), [tb](const QString &t) { tb->setWindowTitle(t); });
            werkzeuge(tb->actions());
        } else if (auto *m = qobject_cast<QMenu *>(w)) {
            applyText(elementName(m), QStringLiteral("caption"), [m](const QString &t) { m->setTitle(t); });
            werkzeuge(m->actions());
        } else {
            throw DbError::make(DbError::Kind::Other, 0,
                                QStringLiteral("Das Steuerelement '%1' hat keine Symbolleisten").arg(w->objectName()));
        }
    }

    void controlNamed(QObject *o) const
    {
        const QString element = elementName(o);
        // "cmdneu_2" becomes the element "cmdneu" and the prefix "CMD". A prefix that no branch
        // below knows leaves the control untouched.
        const QString prefix = element.left(3).toUpper();
        auto *w = qobject_cast<QWidget *>(o);
        if (!w)
            return; // data controls have nothing to show
        static const QStringList labelled{"CMD", "LBL", "DAT", "CHK", "OPT", "FRA"};
        if (labelled.contains(prefix)) {
            // A widget of another class gets the text as its "caption" property, which Qt adds
            // dynamically if the class declares none.
            applyText(element, QStringLiteral("caption"), [w](const QString &t) {
                if (auto *b = qobject_cast<QAbstractButton *>(w))
                    b->setText(t);
                else if (auto *l = qobject_cast<QLabel *>(w))
                    l->setText(t);
                else if (auto *f = qobject_cast<QGroupBox *>(w))
                    f->setTitle(t);
                else
                    w->setProperty("caption", t);
            });
            tooltip(w, element);
        } else if (prefix == QLatin1String("PAN")) {
            applyText(element, QStringLiteral("caption"), [w](const QString &t) {
                auto *l = qobject_cast<QLabel *>(w);
                if (!l) {
                    w->setProperty("caption", t);
                    return;
                }
                // A blank goes on the side where the text meets the frame: "Menge" becomes "Menge
                // " when right-aligned and " Menge" when left-aligned; centred text needs none.
                const Qt::Alignment h = l->alignment() & Qt::AlignHorizontal_Mask;
                if (h & Qt::AlignRight)
                    l->setText(t + u' ');
                else if (h & Qt::AlignHCenter)
                    l->setText(t);
                else
                    l->setText(u' ' + t);
            });
            tooltip(w, element);
        } else if (prefix == QLatin1String("TXT")) {
            // The multi-line fields take plain text, so that characters such as "<" show as they
            // are and are not read as markup.
            applyText(element, QStringLiteral("text"), [w](const QString &t) {
                if (auto *e = qobject_cast<QLineEdit *>(w))
                    e->setText(t);
                else if (auto *te = qobject_cast<QTextEdit *>(w))
                    te->setPlainText(t);
                else if (auto *pe = qobject_cast<QPlainTextEdit *>(w))
                    pe->setPlainText(t);
            });
            tooltip(w, element);
        } else if (prefix == QLatin1String("MNU") || prefix == QLatin1String("SYM")) {
            labelMenu(w);
        } else if (prefix == QLatin1String("GRD")) {
            // The grid's own caption and those of its columns use the same property name; the part
            // of the key, empty here, tells them apart.
            if (const auto t = text(element, {}, QStringLiteral("caption"), true))
                w->setProperty("caption", *t);
            tooltip(w, element);
            auto *view = qobject_cast<QAbstractItemView *>(w);
            // A widget that is no item view passes a null model, which gridColumns answers with a
            // DbError.
            gridColumns(view ? view->model() : nullptr, element);
        } else if (prefix == QLatin1String("CBO")) {
            tooltip(w, element);
            if (auto *c = qobject_cast<LookupCombo *>(w)) {
                // A tag of "0" exempts the combo from column captions. The test stands before the
                // one for missing columns, so such a combo may have none.
                if (c->tag() == QLatin1String("0"))
                    return;
                if (c->columns().isEmpty())
                    throw DbError::make(DbError::Kind::Other, 0,
                                        QStringLiteral("Das Steuerelement '%1' hat keine Spalten").arg(element));
                for (const QString &f : c->columns())
                    if (const auto t = text(element, f, QStringLiteral("caption")))
                        c->setColumnCaption(f, *t);
            }
        } else if (prefix == QLatin1String("TAB")) {
            // A tab's present text is its key: the tab "Preise" is looked up under the part
            // "Preise". The tabs must therefore still bear the texts they were built with; after a
            // translation the key is the new text. QTabWidget and QTabBar share no interface for
            // this, hence the two functions passed in.
            auto each = [&](int count, auto getText, auto setText) {
                for (int i = 0; i < count; ++i)
                    if (const auto t = text(element, getText(i).trimmed(), QStringLiteral("caption")))
                        setText(i, *t);
            };
            if (auto *tw = qobject_cast<QTabWidget *>(w))
                each(
                    tw->count(), [tw](int i) { return tw->tabText(i); },
                    [tw](int i, const QString &t) { tw->setTabText(i, t); });
            else if (auto *tb = qobject_cast<QTabBar *>(w))
                each(
                    tb->count(), [tb](int i) { return tb->tabText(i); },
                    [tb](int i, const QString &t) { tb->setTabText(i, t); });
            else
                throw DbError::make(DbError::Kind::Other, 0,
                                    QStringLiteral("Das Steuerelement '%1' hat keine Register").arg(element));
        }
    }

private:
    QString m_formular;
};

// The controls of a window in the order they were made; the parts of a look-up combo and
// the pages of a tab control's stack are not controls of their own.
void collectControls(QObject *parent, QList<QObject *> &out)
{
    for (QObject *c : parent->children()) {
        // A nameless widget stays in, because named controls may lie inside it;
        // formularuebersetzen skips the widget itself later. Qt's own inner parts, such as
        // "qt_tabwidget_stackedwidget", come along too, but their prefix matches no branch.
        if (c->objectName().isEmpty() && !c->isWidgetType()) {
            continue;
        }
        out << c;
        // Menu bars and toolbars are not entered, since labelMenu reaches their actions itself.
        if (!qobject_cast<LookupCombo *>(c) && !qobject_cast<QMenuBar *>(c) && !qobject_cast<QToolBar *>(c))
            collectControls(c, out);
    }
}

} // namespace

// The window and its controls need their object names before this call, as the names are the keys.
// Access keys come last because they depend on the final texts.
void formularuebersetzen(QWidget *frm)
{
    // Every window passes here as it loads: its fields' limits become whole-character limits
    // before any text is typed or loaded into them.
    FieldLimit::applyTo(frm);
    const QString name = frm->objectName().trimmed();
    const Translator u(name);
    if (const auto t = u.text(name, {}, QStringLiteral("caption"))) {
        // The blank belongs to the title bar only; the log entry gets the bare text, and the
        // window MDI0 makes none.
        frm->setWindowTitle(u' ' + *t);
        if (name.compare(QLatin1String("MDI0"), Qt::CaseInsensitive) != 0)
            ProtokollSchreiben(*t);
    }
    // The list is complete before the first text is set, so children that a control gains on the
    // way do not disturb the walk.
    QList<QObject *> controls;
    collectControls(frm, controls);
    for (QObject *o : controls)
        if (!o->objectName().trimmed().isEmpty())
            u.controlNamed(o);
    // Texts of two controls may take the same letter; Alt and the letter then reach one of them.
    AccessKeys::labelWindow(frm);
}

void languageAtStart(QWidget *parent)
{
    // The user is asked only when no language could be read. If he cancels, the number stays as it
    // is, and it is still saved and used for Qt's texts.
    if (!readLanguage()) {
        if (const auto nr = chooseLanguageHook()(parent))
            g().SpracheNr = *nr;
    }
    sprachespeichern();
    loadQtTexts();
}

void loadQtTexts()
{
    // Qt keeps only a pointer to an installed translator, so it has to live on after this
    // function. The previous one is taken out before the new one is loaded; if that load fails, Qt
    // shows its built-in English texts.
    static std::unique_ptr<QTranslator> geladen;
    if (geladen)
        QCoreApplication::removeTranslator(geladen.get());
    geladen.reset();
    static const char *const sprachen[] = {"de", "en", "fr", "it", "hu"};
    // The number counts from 1: 3 gives sprachen[2], "fr". Anything outside 1 to 5, such as 0 or
    // 6, falls back to "de".
    const int nr = g().SpracheNr >= 1 && g().SpracheNr <= 5 ? g().SpracheNr : 1;
    auto t = std::make_unique<QTranslator>();
    if (!t->load(QLocale(QString::fromLatin1(sprachen[nr - 1])), QStringLiteral("qt"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return;
    QCoreApplication::installTranslator(t.get());
    geladen = std::move(t);
}

namespace {

// Beside the window that asks (the start's splash), so that what it shows stays in sight: to its
// right, else below it, on the screen either way.
void placeBesideWindow(QDialog &dlg, const QWidget *window)
{
    // Without a visible window to stand beside, the dialog keeps the place Qt gives it.
    if (!window || !window->isVisible())
        return;
    // The dialog has not been shown yet, so its size must be settled before width() and height()
    // are used below.
    dlg.adjustSize();
    const QRect f = window->frameGeometry();
    const QScreen *screen = window->screen();
    const QRect platz = screen ? screen->availableGeometry() : QRect();
    // right() is the last column inside the frame: for a window from 100 with width 400 it is 499,
    // so the dialog starts at 510 and ten columns stay free.
    QPoint ort(f.right() + 11, f.top());
    // On a screen with columns 0 to 1919 a dialog 300 wide still fits at 1620; from 1621 on it
    // goes below the window.
    if (!platz.isEmpty() && ort.x() + dlg.width() > platz.right() + 1)
        ort = QPoint(f.center().x() - dlg.width() / 2, f.bottom() + 11);
    if (!platz.isEmpty()) {
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // requires. A dialog wider than the screen then starts at its left edge.
        ort.setX(std::clamp(ort.x(), platz.left(), std::max(platz.left(), platz.right() + 1 - dlg.width())));
        ort.setY(std::clamp(ort.y(), platz.top(), std::max(platz.top(), platz.bottom() + 1 - dlg.height())));
    }
    dlg.move(ort);
}

} // namespace

// Returns a reference, so a caller can put another function in place of the dialog. An empty
// result means that nothing was chosen.
std::function<std::optional<int>(QWidget *)> &chooseLanguageHook()
{
    static std::function<std::optional<int>(QWidget *)> hook = [](QWidget *parent) -> std::optional<int> {
        spracheneu dlg(parent);
        placeBesideWindow(dlg, parent);
        if (dlg.exec() != QDialog::Accepted)
            return std::nullopt;
        return dlg.chosenIndex();
    };
    return hook;
}

} // namespace Texte
