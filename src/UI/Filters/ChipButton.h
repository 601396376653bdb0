// A chip: a plain-style button of an optional leading symbol, a title and an optional count badge
// on a rounded shape. The option chips, category and bucket chips, date-field items, example
// queries and syntax examples are all chips; each owner sets the look of its states.
#pragma once

#include "UI/Filters/ShapedWidgets.h"

#include <QMargins>

#include <string>
#include <string_view>

class QHBoxLayout;
class QLabel;

namespace vistrel {

class ChipButton : public ShapedButton {
    Q_OBJECT
  public:
    ChipButton(const QString& title, const QFont& font, QMargins insets, int spacing,
               QWidget* parent = nullptr);

    // A symbol before the title (or after it), drawn in the content colour.
    void setSymbol(std::string_view symbolName, qreal points, bool afterTitle = false);
    // A count badge after the title on its own capsule.
    void addBadge(const QFont& font, QMargins insets);

    QString title() const;
    void setTitle(const QString& title);
    void setTitleFont(const QFont& font);
    // The colour of the title, the symbol and the badge's text.
    void setContentColour(const QColor& colour);
    void setBadgeText(const QString& text);
    void setBadgeFill(const QColor& fill);

    QLabel* titleLabel() const { return title_; }
    QLabel* badgeLabel() const { return badgeText_; }

  private:
    QHBoxLayout* row_;
    QLabel* symbol_ = nullptr;
    std::string symbolName_;
    qreal symbolPoints_ = 0;
    QLabel* title_;
    ShapedBox* badge_ = nullptr;
    QLabel* badgeText_ = nullptr;
    QColor contentColour_;
};

} // namespace vistrel
