// What the work area shows while there is no query and no filter: the application icon, a
// greeting, the size of the index once a scan has ended with something in it, and four example
// queries that each replace the query with one click.
#pragma once

#include <QWidget>

#include <vector>

class QLabel;

namespace vistrel {

class AppViewModel;
class ChipButton;

class IdleView : public QWidget {
    Q_OBJECT
  public:
    IdleView(AppViewModel& model, QWidget* parent = nullptr);

    QWidget* statisticTiles() const { return tiles_; }
    // Value texts of the files, folders and total tiles.
    QStringList tileValues() const;
    const std::vector<ChipButton*>& exampleChips() const { return examples_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QWidget* buildTiles();
    QWidget* buildExamples();
    void refreshTiles();
    void retitle();

    AppViewModel& model_;
    QLabel* title_;
    QLabel* subtitle_;
    QWidget* tiles_ = nullptr;
    std::vector<QLabel*> tileValues_;
    QLabel* foldersLabel_ = nullptr;
    std::vector<ChipButton*> examples_;
};

} // namespace vistrel
