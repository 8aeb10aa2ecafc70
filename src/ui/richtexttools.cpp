/*
 * Ties a QTextEdit to a tool bar and two font lists, in both directions. User actions arrive
 * through triggered, activated or the key filter and change the text; caret and selection changes
 * arrive at followSelection, which sets buttons and lists from the text. The two paths do not feed
 * each other, because setting a button or list from code raises neither triggered nor activated.
 * The action keys in the constructor's table link it all: buttonClick branches on them and
 * followSelection looks them up.
 */
#include "richtexttools.h"
#include "waitcursor.h"

#include "platform/dialogs.h"
#include "platform/globals.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QImageReader>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QToolBar>

namespace {

// Holds the font list set from outside. An unset optional means the system's fonts, while a set
// but empty list means no fonts at all.
std::optional<QStringList> &injectedFonts()
{
    static std::optional<QStringList> fonts;
    return fonts;
}

// The alignment of a paragraph as the buttons know it: 0 left, 1 right, 2 centred.
int alignOf(Qt::Alignment a)
{
    // Alignment is a set of flags, so bits are tested instead of comparing for equality. Justified
    // text matches neither test and counts as left.
    if (a & Qt::AlignHCenter)
        return 2;
    if (a & (Qt::AlignRight | Qt::AlignTrailing))
        return 1;
    return 0;
}

// Whether every character of the selection (the caret's format without one) has the property.
bool throughout(const QTextEdit *box, const std::function<bool(const QTextCharFormat &)> &has)
{
    const QTextCursor c = box->textCursor();
    if (!c.hasSelection())
        return has(box->currentCharFormat());
    // The selection is the half-open range from..to. A fragment at 5 with length 3 covers 5 to 7,
    // so a selection starting at 8 skips it (5 + 3 <= 8). A selection holding only a paragraph
    // break meets no fragment, and the answer is true.
    const int from = c.selectionStart(), to = c.selectionEnd();
    for (QTextBlock b = box->document()->findBlock(from); b.isValid() && b.position() < to; b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.position() + f.length() <= from || f.position() >= to)
                continue;
            if (!has(f.charFormat()))
                return false;
        }
    return true;
}

// The one value the selection has throughout, or nothing where it mixes.
template <class T> std::optional<T> single(const QTextEdit *box, const std::function<T(const QTextCharFormat &)> &of)
{
    // Uses throughout() merely as a walk over the formats: the callback returns false at the first
    // differing value, which ends the walk. If no fragment is visited, the value stays unset and
    // the caller sees the same as for a mix.
    std::optional<T> value;
    bool mixed = false;
    throughout(box, [&](const QTextCharFormat &f) {
        const T v = of(f);
        if (value && *value != v)
            mixed = true;
        value = v;
        return !mixed;
    });
    return mixed ? std::nullopt : value;
}

// Pictures for the buttons whose meaning a letter does not carry: the three alignments as lines
// of text, the text colour as an "A" over a red bar.
QIcon drawnIcon(const QString &key, const QFont &font)
{
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter m(&p);
    m.setPen(QPen(Qt::black, 1));
    if (key == QLatin1String("Schriftfarbe")) {
        QFont f = font;
        f.setBold(true);
        f.setPixelSize(12);
        m.setFont(f);
        m.drawText(QRect(0, -1, 16, 13), Qt::AlignCenter, QStringLiteral("A"));
        m.fillRect(QRect(2, 12, 12, 3), QColor(220, 0, 0));
        return QIcon(p);
    }
    // Line lengths on the 16-pixel picture. A line of 9 starts at x = 3 when centred ((16 - 9) /
    // 2), at 6 when right-aligned (15 - 9) and at 1 otherwise; the lines of 14 start at 1 in all
    // three, so the short ones carry the meaning.
    const int laengen[] = {14, 9, 14, 9};
    for (int i = 0; i < 4; ++i) {
        const int l = laengen[i];
        const int x = key == QLatin1String("Zentrieren")         ? (16 - l) / 2
                      : key == QLatin1String("RechtsAusrichten") ? 15 - l
                                                                 : 1;
        m.drawLine(x, 2 + i * 4, x + l - 1, 2 + i * 4);
    }
    return QIcon(p);
}

// A character format holds only the properties set on it. The rest is filled in from the
// document's default font, so that unformatted text also reports the family, size and style it is
// shown with.
QFont resolved(const QTextEdit *box, const QTextCharFormat &f)
{
    return f.font().resolve(box->document()->defaultFont());
}

} // namespace

// Box, bar and lists are kept as plain pointers and not taken over, so they must outlive the use
// of this object. The order of the table is the order on the bar.
RichTextTools::RichTextTools(QTextEdit *box, QToolBar *bar, QComboBox *fontName, QComboBox *fontSize, QObject *parent)
    : QObject(parent), m_box(box), m_bar(bar), m_fontName(fontName), m_fontSize(fontSize)
{
    struct Taste
    {
        const char *key;
        const char *label;
        const char *tip;
        bool checkable;
        bool separatorBefore;
    };
    // The buttons the user sees, in their order; the labels stand in for pictures.
    static const Taste tasten[] = {
        {"Fett", "F", "Fett", true, false},
        {"Kursiv", "K", "Kursiv", true, false},
        {"Unterstrichen", "U", "Unterstrichen", true, false},
        {"Schriftfarbe", "", "Schriftfarbe", false, false},
        {"LinksAusrichten", "", "Links ausrichten", true, true},
        {"Zentrieren", "", "zentrieren", true, false},
        {"RechtsAusrichten", "", "Rechts ausrichten", true, false},
        {"Ausschneiden", "Aus", "Text ausschneiden", false, true},
        {"Kopieren", "Kop", "Text kopieren", false, false},
        {"Einfuegen", "Ein", "Text einfügen", false, false},
        {"Grafik", "Bild", "Grafik einfügen", false, true},
    };
    for (const Taste &t : tasten) {
        if (t.separatorBefore)
            m_bar->addSeparator();
        const QString key = QString::fromUtf8(t.key);
        QAction *a = m_bar->addAction(QString::fromUtf8(t.label));
        // An empty label marks a button that gets a drawn picture instead of letters.
        if (!*t.label)
            a->setIcon(drawnIcon(key, m_bar->font()));
        a->setObjectName(key);
        a->setToolTip(QString::fromUtf8(t.tip));
        a->setCheckable(t.checkable);
        QFont f = a->font();
        f.setBold(key == QLatin1String("Fett"));
        f.setItalic(key == QLatin1String("Kursiv"));
        f.setUnderline(key == QLatin1String("Unterstrichen"));
        a->setFont(f);
        // triggered comes from a user's click, not from setChecked, so followSelection can press
        // buttons without starting their action.
        connect(a, &QAction::triggered, this, [this, key] { buttonClick(key); });
        m_actions.insert(key, a);
    }
    m_box->installEventFilter(this);
    connect(m_box, &QTextEdit::cursorPositionChanged, this, &RichTextTools::followSelection);
    connect(m_box, &QTextEdit::selectionChanged, this, &RichTextTools::followSelection);
    // activated likewise comes only from a choice by the user; with currentIndexChanged,
    // followSelection would write the shown font back into the text.
    connect(m_fontName, &QComboBox::activated, this, &RichTextTools::fontNameChosen);
    connect(m_fontSize, &QComboBox::activated, this, &RichTextTools::fontSizeChosen);
}

bool RichTextTools::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_box || event->type() != QEvent::KeyPress)
        return false;
    // Matching against the standard key sequences covers every shortcut the platform assigns to an
    // action, not just the Ctrl combinations.
    const auto *k = static_cast<QKeyEvent *>(event);
    const char *key = k->matches(QKeySequence::Paste)  ? "Einfuegen"
                      : k->matches(QKeySequence::Copy) ? "Kopieren"
                      : k->matches(QKeySequence::Cut)  ? "Ausschneiden"
                                                       : nullptr;
    // In a read-only box the keys go on to the box itself, which can still copy.
    if (!key || m_box->isReadOnly())
        return false;
    buttonClick(QString::fromLatin1(key));
    // Returning true swallows the key; otherwise the box would carry out its own cut, copy or
    // paste as well.
    return true;
}

QStringList RichTextTools::screenFonts()
{
    return injectedFonts() ? *injectedFonts() : QFontDatabase::families();
}

void RichTextTools::setScreenFonts(std::optional<QStringList> fonts)
{
    injectedFonts() = std::move(fonts);
}

void RichTextTools::fillLists(const QStringList &fonts)
{
    // Clearing and filling would signal a change at every step; both lists stay silent until the
    // presets are set.
    const QSignalBlocker a(m_fontName), b(m_fontSize);
    m_fontName->clear();
    m_fontSize->clear();
    for (int i = 0; i < fonts.size(); ++i) {
        m_fontName->addItem(fonts[i]);
        // The sizes are counted along with the fonts: three fonts give 8, 9 and 10, and from 67
        // fonts on the list ends at 74 (66 + 8).
        if (i <= 66)
            m_fontSize->addItem(QString::number(i + 8));
    }
    m_fontName->setCurrentText(QStringLiteral("Arial"));
    m_fontSize->setCurrentText(QStringLiteral("10"));
}

QString &RichTextTools::pictureFolder()
{
    // The reference leads to the global itself, so an assignment through it changes the folder for
    // all its users.
    return g().GrafikOrdner;
}

void RichTextTools::followSelection()
{
    // The looked-up actions are used without a check, so the key must match the constructor's
    // table exactly; a key changed in one place only would give a null pointer here.
    m_actions.value(QStringLiteral("Fett"))->setChecked(throughout(m_box, [this](const QTextCharFormat &f) {
        return resolved(m_box, f).bold();
    }));
    m_actions.value(QStringLiteral("Kursiv"))->setChecked(throughout(m_box, [this](const QTextCharFormat &f) {
        return resolved(m_box, f).italic();
    }));
    m_actions.value(QStringLiteral("Unterstrichen"))->setChecked(throughout(m_box, [this](const QTextCharFormat &f) {
        return resolved(m_box, f).underline();
    }));
    setAlignmentButtons();
    // Where the selection mixes names or sizes the lists keep their text.
    if (const auto name =
            single<QString>(m_box, [this](const QTextCharFormat &f) { return resolved(m_box, f).family(); }))
        m_fontName->setCurrentText(*name);
    // The size is written in the user's locale, so 10.5 points read "10,5" under German settings.
    if (const auto size =
            single<double>(m_box, [this](const QTextCharFormat &f) { return resolved(m_box, f).pointSizeF(); }))
        m_fontSize->setCurrentText(QLocale().toString(*size));
}

void RichTextTools::setAlignmentButtons()
{
    const QTextCursor c = m_box->textCursor();
    QTextBlock b = m_box->document()->findBlock(c.selectionStart());
    const QTextBlock last = m_box->document()->findBlock(c.selectionEnd());
    // The first paragraph sets the value, and any other alignment turns it to -1, which no
    // alignment has, so it stays -1 to the end. Left, left, right thus leaves all three buttons
    // unpressed.
    int align = alignOf(b.blockFormat().alignment());
    for (; b.isValid() && b.blockNumber() <= last.blockNumber(); b = b.next())
        if (alignOf(b.blockFormat().alignment()) != align)
            align = -1;
    m_actions.value(QStringLiteral("LinksAusrichten"))->setChecked(align == 0);
    m_actions.value(QStringLiteral("RechtsAusrichten"))->setChecked(align == 1);
    m_actions.value(QStringLiteral("Zentrieren"))->setChecked(align == 2);
}

void RichTextTools::buttonClick(const QString &key)
{
    WaitCursor sanduhr;
    const auto umschalten = [this](const std::function<bool(const QFont &)> &hat,
                                   const std::function<void(QTextCharFormat &, bool)> &set) {
        // The text decides, not the button's pressed state, which the click has already flipped. A
        // half-bold selection is not bold throughout, so the first click makes all of it bold and
        // the next one makes it normal.
        const bool an = throughout(m_box, [&](const QTextCharFormat &f) { return hat(resolved(m_box, f)); });
        QTextCharFormat f;
        set(f, !an);
        // Merging changes only the property set in the fresh format, so a mix of fonts or colours
        // in the selection survives. Without a selection it applies to what is typed next.
        m_box->mergeCurrentCharFormat(f);
    };
    if (key == QLatin1String("Fett")) {
        umschalten([](const QFont &f) { return f.bold(); },
                   [](QTextCharFormat &f, bool an) { f.setFontWeight(an ? QFont::Bold : QFont::Normal); });
    } else if (key == QLatin1String("Kursiv")) {
        umschalten([](const QFont &f) { return f.italic(); }, [](QTextCharFormat &f, bool an) { f.setFontItalic(an); });
    } else if (key == QLatin1String("Unterstrichen")) {
        umschalten([](const QFont &f) { return f.underline(); },
                   [](QTextCharFormat &f, bool an) { f.setFontUnderline(an); });
    } else if (key == QLatin1String("Schriftfarbe")) {
        const auto farbe = dialogs().chooseColor(m_box->textColor(), QStringLiteral("Schriftfarbe auswählen"));
        // Without a chosen colour the text keeps the one it has.
        if (farbe)
            m_box->setTextColor(*farbe);
    } else if (key == QLatin1String("LinksAusrichten") || key == QLatin1String("Zentrieren") ||
               key == QLatin1String("RechtsAusrichten")) {
        m_box->setAlignment(key == QLatin1String("Zentrieren")         ? Qt::AlignHCenter
                            : key == QLatin1String("RechtsAusrichten") ? Qt::AlignRight
                                                                       : Qt::AlignLeft);
        // Aligning moves neither caret nor selection, so followSelection is not called. Without
        // this refresh, the previous button would stay pressed, and a click on the pressed one
        // would release it although the alignment still holds.
        setAlignmentButtons();
    } else if (key == QLatin1String("Ausschneiden")) {
        QTextCursor c = m_box->textCursor();
        // With nothing selected the clipboard keeps its content.
        if (!c.hasSelection())
            return;
        QApplication::clipboard()->setText(c.selection().toPlainText());
        // The cursor is a copy, but its edits go to the shared document; the same holds for the
        // insertions below.
        c.removeSelectedText();
    } else if (key == QLatin1String("Kopieren")) {
        QApplication::clipboard()->setText(m_box->textCursor().selection().toPlainText());
    } else if (key == QLatin1String("Einfuegen")) {
        // Inserting replaces a selection, and the plain text takes on the format at the caret.
        m_box->textCursor().insertText(QApplication::clipboard()->text());
    } else if (key == QLatin1String("Grafik")) {
        insertPicture();
    }
}

void RichTextTools::insertPicture()
{
    // A reference, so the assignment further down is what stores the folder; a cancelled dialog
    // returns before it and leaves the folder unchanged.
    QString &ordner = pictureFolder();
    const QString start =
        ordner.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::PicturesLocation) : ordner;
    const QString file = dialogs().openFile(
        QStringLiteral("Grafik öffnen"), start,
        qtFileFilter(QStringLiteral("Grafiken (*.bmp,*.ico, *.gif, *.jpg, *.wmf)|*.bmp;*.ico;*.gif;*.jpg;*.wmf|"
                                    "Alle Dateien *.*|*.*")));
    if (file.isEmpty())
        return;
    // The folder the dialog started in is kept, not the chosen file's.
    ordner = start;
    const QString endung = QFileInfo(file).suffix().toLower();
    // Metafiles are pictures of another system: nothing here can draw them.
    if (endung == QLatin1String("wmf") || endung == QLatin1String("emf")) {
        // The callback is optional, and calling an empty std::function would throw.
        if (failure)
            failure(481, QStringLiteral("Ungültiges Bild"));
        return;
    }
    QImageReader leser(file);
    // "dib" is not a format name Qt knows, though the content is a bitmap, so the reader is told
    // the format.
    if (endung == QLatin1String("dib"))
        leser.setFormat("bmp");
    const QImage bild = leser.read();
    if (bild.isNull()) {
        if (failure)
            failure(481, QStringLiteral("Ungültiges Bild: %1").arg(leser.errorString()));
        return;
    }
    // The image data goes into the document as a resource, so the text does not depend on the
    // chosen file afterwards.
    m_box->textCursor().insertImage(bild);
}

void RichTextTools::fontNameChosen(int index)
{
    QTextCharFormat f;
    // Only the family is set, so sizes and styles within the selection stay as they are.
    f.setFontFamilies({m_fontName->itemText(index)});
    m_box->mergeCurrentCharFormat(f);
}

void RichTextTools::fontSizeChosen(int index)
{
    QTextCharFormat f;
    f.setFontPointSize(m_fontSize->itemText(index).toDouble());
    m_box->mergeCurrentCharFormat(f);
    // Shows the size now in effect at the caret, written in the same locale form as
    // followSelection uses.
    m_fontSize->setCurrentText(QLocale().toString(resolved(m_box, m_box->currentCharFormat()).pointSizeF()));
}
