/*
 * Turns a fixed table of examples into rows of a clickable chip and a description. The popover
 * holds no state of its own: a click writes the query and the closed flag to the model, and hiding
 * the panel is left to whoever follows that flag.
 */
#include "UI/Popovers/SyntaxPopover.h"

#include "AppModel/AppViewModel.h"
#include "UI/Filters/ChipButton.h"
#include "UI/Filters/ViewStyle.h"
#include "UI/Theme/ThemeFonts.h"
#include "UI/Theme/VistrelTheme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <array>

namespace vistrel {

namespace {

// Both texts are UTF-8 literals; `code` serves as the chip's caption and, unchanged, as the query
// a click applies.
struct SyntaxExample {
    const char* code;
    const char* description;
};

// The examples keep every character, the blank after "folder:" included.
constexpr std::array<SyntaxExample, 9> examples{{
    {"*.pdf", "PDF wildcard"},
    {"ext:jpg;png;heic", "Multiple extensions"},
    {"size:>100mb", "Size filter (<10kb, 10mb..500mb, size:huge)"},
    {"dm:today", "Modified date (today, yesterday, thisweek, 2026)"},
    {"dc:thisweek", "Created date (dc:today, dc:>2026-01-01)"},
    {"invoice|receipt", "OR operator (|)"},
    {"!*.tmp !cache", "NOT operator (!)"},
    {"folder: project", "Folders only (or file:)"},
    {"regex:^IMG_[0-9]{4}", "Regular expression"},
}};

} // namespace

// The model is captured by reference in the click handlers, so it must outlive the popover.
SyntaxPopover::SyntaxPopover(AppViewModel& model, QWidget* parent) : PopoverFrame(parent) {
    // With the width fixed, the content decides only the height when showBelow adjusts the size.
    setFixedWidth(420);
    setAccessibleName(QStringLiteral("Query Syntax"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(10);
    column->addWidget(
        ViewStyle::makeLabel(QStringLiteral("Vistrel — Query Syntax"), ThemeFonts::system(13, QFont::Bold)));

    // Labels made without a parent get one when this layout joins the column at the end.
    auto* rows = new QVBoxLayout;
    rows->setSpacing(6);
    const QColor& accent = VistrelTheme::accent();
    for (const SyntaxExample& example : examples) {
        // Each row is a layout of its own, so a description starts right after its chip instead of
        // lining up with the others.
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        const QString code = QString::fromUtf8(example.code);
        auto* codeButton = new ChipButton(code, ThemeFonts::monospaced(11.5, QFont::DemiBold),
                                          QMargins(7, 2, 7, 2), 0, this);
        codeButton->setShape({4, VistrelTheme::withOpacity(accent, 0.15)});
        codeButton->setContentColour(accent);
        // `code` is captured by value because it is local to one turn of the loop, while the click
        // comes much later.
        connect(codeButton, &ChipButton::clicked, this, [&model, code] {
            model.applyQuickQuery(code);
            model.setShowSyntaxPopover(false);
        });
        row->addWidget(codeButton);
        row->addWidget(
            ViewStyle::makeLabel(QString::fromUtf8(example.description), ThemeFonts::system(11.5)));
        row->addStretch();
        rows->addLayout(row);
    }
    column->addLayout(rows);
}

} // namespace vistrel
