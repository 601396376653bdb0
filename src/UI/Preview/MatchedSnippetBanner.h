// The passage of a document around the query's first content term, under its title.
#pragma once

#include "Localization/L10n.h"
#include "UI/Preview/PreviewStyle.h"

class QLabel;

namespace vistrel {

class MatchedSnippetBanner : public FilledSection {
  public:
    explicit MatchedSnippetBanner(QWidget* parent = nullptr);
    void setContent(const L10n& texts, const QString& passage);

  private:
    QLabel* title_;
    QLabel* passage_;
};

} // namespace vistrel
