/*
 * Configures Qt's plain text editor as a viewer; setText() replaces the whole content, and an
 * empty string clears it.
 */
#include "UI/Preview/CodeTextView.h"

#include "UI/Theme/ThemeFonts.h"
#include "UI/Widgets/BandedScrollBarStyle.h"

namespace vistrel {

CodeTextView::CodeTextView(QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    // Must follow setReadOnly(), which resets the interaction flags; in the other order selection
    // by keyboard would be lost.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setFrameShape(QFrame::NoFrame);
    setFont(ThemeFonts::monospaced(12));
    useBandedScrollBars(*this);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setBackgroundRole(QPalette::Base);
    document()->setDocumentMargin(12);
    setUndoRedoEnabled(false);
}

void CodeTextView::setText(const QString& text) {
    setPlainText(text);
}

} // namespace vistrel
