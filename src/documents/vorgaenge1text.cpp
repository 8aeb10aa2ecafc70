// The article text of the document editor's positions: one position's text at a time in the
// rich-text box of the tab "Artikel Text", with the formatting tools above it.

#include "vorgaenge1.h"

#include "platform/dberror.h"
#include "platform/richtext.h"
#include "ui/richtexttools.h"

#include <QFont>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>

namespace {

// The tab of the article text.
constexpr int TextPage = 7;

} // namespace

void vorgaenge1::artikelTextVerdrahten()
{
    // An empty text starts in the font the two lists show at the start.
    rtfArtikelText->document()->setDefaultFont(QFont(QStringLiteral("Arial"), 10));
    textTools = new RichTextTools(rtfArtikelText, tbFormat, cboFontname, cboFontSize, this);
    textTools->failure = [this](int nummer, const QString &beschreibung) {
        reportError(QStringLiteral("formatieren"), DbError::make(DbError::Kind::Other, nummer, beschreibung));
    };
    // Entering the box is what makes its content belong to the position again, changed or not.
    onGotFocus(rtfArtikelText, [this] { ArtikelTextGeaendert = 1; });
}

void vorgaenge1::ArtikelTextAnzeigen(int Index)
{
    if (ArtikelTextGeaendert == 1)
        ArtikelTextSpeichern();
    ArtikelTextZeile = Index + 1;
    tabStamm->setTabEnabled(TextPage, true);
    const int element = m_positionen.PositionErsteZeile() + Index;
    const QString text =
        element <= std::max(1, m_positionen.PositionenAnzahl()) ? m_positionen[element].artikeltext : QString();
    if (text.isEmpty()) {
        rtfArtikelText->clear();
        return;
    }
    RichText::read(text, *rtfArtikelText->document());
    tabStamm->setCurrentIndex(TextPage);
}

void vorgaenge1::ArtikelTextSpeichern()
{
    if (ArtikelTextGeaendert == 0 || ArtikelTextZeile <= 0)
        return;
    // The box belongs to a visible row: after scrolling, that row shows another position.
    const int element = m_positionen.PositionErsteZeile() + ArtikelTextZeile - 1;
    if (element > std::max(1, m_positionen.PositionenAnzahl()))
        return;
    Belegposition &p = m_positionen[element];
    // Formatting left in an emptied box is no text.
    p.artikeltext = rtfArtikelText->toPlainText().isEmpty() ? QString(QLatin1String(""))
                                                            : RichText::write(*rtfArtikelText->document());
    ArtikelTextGeaendert = 0;
}
