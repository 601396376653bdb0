// Draws the cells of the results table: the name with its file icon, the query terms marked in the
// light accent and the orange badge of content matches; the other columns as single-line labels
// shortened in the middle, with the full text as a tooltip when shortened. Fonts and icon pixmaps
// are made once and texts laid out once per row and width, so repainting a cell neither builds
// strings nor shapes text. Laid-out texts are also kept by their text, font and width across
// reloads: while a query is typed, the rows that stay listed and the texts many rows share (dates,
// sizes, kinds, folders) are not shaped again.
#pragma once

#include "UI/Results/ResultsTableModel.h"
#include "UI/Widgets/RecentCache.h"
#include "UI/Widgets/TextImages.h"
#include "UI/Widgets/UnshapedText.h"

#include <QAbstractItemDelegate>
#include <QFont>
#include <QFontMetricsF>
#include <QPixmap>
#include <QStaticText>

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace vistrel {

class ResultsCellDelegate : public QAbstractItemDelegate {
    Q_OBJECT
  public:
    // The table's row pitch and the inset of a cell's content from its column's edges (half the
    // spacing between cells), in design pixels.
    static constexpr int rowHeight = 25;
    static constexpr int cellInset = 4;

    explicit ResultsCellDelegate(const ResultsTableModel& model, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

  private:
    // Texts of scripts that need shaping are still shaped; Latin text is laid out from the plain
    // advances, without kerning or ligatures, which halves the cost of a table's first paint; where
    // it can be, also without Qt's text engine, at a tenth of that engine's cost.
    struct Font {
        QFont font;
        QFontMetricsF metrics;
        UnshapedFont plain;
        explicit Font(const QFont& value) : font(UnshapedFont::unshaped(value)), metrics(font), plain(font) {}
    };
    // How a piece of text is drawn: as the cell's label, as a marked query term, or as the orange
    // badge of a content match.
    enum class Ink : uint8_t { label, marked, badge };
    struct StyledRun {
        QString text;
        Ink ink = Ink::label;
    };
    // Text laid out once and drawn as often as the cell is painted: plain glyphs, or Qt's layout.
    // Plain glyphs are drawn once more into an image that later paints copy.
    struct Piece {
        std::variant<QGlyphRun, QStaticText> text;
        const Font* font = nullptr;
        qreal width = 0;
        Ink ink = Ink::label;
        TextImages::Slot image;
    };
    // A cell's text as laid out for one width: a label is one piece, a name one per run and the
    // badge.
    struct LaidOutCell {
        qreal forWidth = -1;
        qreal width = 0;
        std::vector<Piece> pieces;
    };
    using LaidOutRow = std::array<LaidOutCell, resultsColumnCount>;
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    // A text as laid out in one font, shortened to a width (a negative width: never shortened).
    struct PieceKey {
        const Font* font;
        qreal width;
        QString text;
        bool operator==(const PieceKey&) const = default;
    };
    struct PieceKeyHash {
        size_t operator()(const PieceKey& key) const { return qHashMulti(0, key.font, key.width, key.text); }
    };

    const Font& labelFont(ResultsColumn column) const;
    QColor labelColour(ResultsColumn column, const ResultsRowTexts& row, const QPalette& palette) const;
    // A label wider than `shortenTo` (when not negative) is shortened in the middle.
    static Piece layOut(const QString& text, const Font& font, Ink ink, qreal shortenTo = -1);
    static qreal advance(const QString& text, const Font& font);
    static QString elidedInMiddle(const QString& text, const Font& font, qreal width);
    // layOut() through the cache of laid-out texts.
    const Piece& cachedPiece(const QString& text, const Font& font, qreal width, Ink ink = Ink::label) const;
    const Font& nameFont(Ink ink) const;
    const LaidOutCell& laidOut(int row, ResultsColumn column, qreal width) const;
    void layOutName(LaidOutCell& cell, int row, qreal width) const;
    static std::vector<StyledRun> shortenedRuns(const QString& shortened, const std::vector<StyledRun>& runs);
    void paintName(QPainter* painter, const QStyleOptionViewItem& option, int row) const;
    void drawPieces(QPainter* painter, const std::vector<Piece>& pieces, qreal x, qreal baseline,
                    const QColor& labelColour, const QPalette& palette) const;
    const QPixmap& iconPixmap(const SearchResultItem& item, qreal devicePixelRatio) const;

    const ResultsTableModel& model_;
    const Font name_;
    const Font nameMarked_;
    const Font badge_;
    const Font medium_;
    const Font regular_;
    const Font ext_;
    // The rows painted since the last reload, a screenful or so; the badge of the current language.
    mutable std::unordered_map<int, LaidOutRow> laidOut_;
    // Laid-out texts of the recent reloads, a few screenfuls.
    mutable RecentCache<PieceKey, Piece, PieceKeyHash> pieces_;
    // Images of the texts painted last, a few screenfuls.
    mutable TextImages images_;
    QString badgeText_;
    Piece badgePiece_;
    // Icons by extension ("/" for folders) at the last device pixel ratio painted; dropped when the
    // list empties, which is also when the model releases its memory.
    mutable std::unordered_map<std::string, QPixmap, Hash, std::equal_to<>> icons_;
    mutable qreal iconRatio_ = 0;
};

} // namespace vistrel
