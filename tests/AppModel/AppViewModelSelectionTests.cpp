// Keyboard moves of the selection, sort toggles and the targets of an action.
#include "ModelTestSupport.h"

using namespace vistrel;
using namespace vistrel::testing;

// Lets these types travel through QVariant as columns of a data table. The macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(std::optional<int32_t>)
Q_DECLARE_METATYPE(std::vector<int32_t>)

namespace {

// Builds a minimal result. In the list made by init() the id equals the row, so a check of ids is
// also a check of rows. Every call makes a new object, so the model has to recognise an item by
// its contents, not its address.
SearchResultItem item(int32_t id) {
    SearchResultItem result;
    result.id = id;
    result.name = "file" + std::to_string(id);
    result.parentPath = "/data";
    return result;
}

// Keeps the order of the items, so comparing two lists of ids also fails when only their order
// differs.
std::vector<int32_t> ids(const std::vector<SearchResultItem>& items) {
    std::vector<int32_t> list;
    for (const SearchResultItem& entry : items)
        list.push_back(entry.id);
    return list;
}

} // namespace

// Covers rules that need rows but no files, so init() puts five rows straight into the model
// without a scan. The tests set the two halves of the selection separately: selectedItem is the
// focus, selectedItems the members.
class AppViewModelSelectionTests : public QObject {
    Q_OBJECT

    std::unique_ptr<TemporaryHome> home_;
    std::unique_ptr<ModelUnderTest> model_;
    AppViewModel& model() { return *model_->model; }

  private slots:
    void init() {
        home_ = std::make_unique<TemporaryHome>();
        model_ = std::make_unique<ModelUnderTest>();
        AppViewModelTestAccess::setResults(model(), {item(0), item(1), item(2), item(3), item(4)});
    }
    void cleanup() {
        model_.reset();
        home_.reset();
    }

    void movesStopAtTheEndsAndCollapseWithoutExtending() {
        model().setSelectedItem(item(4));
        // The focus is on the last row, so the move has nowhere to go, yet it still cuts the
        // members from {2, 4} down to {4}.
        model().setSelectedItems({item(2), item(4)});
        model().selectNext(false);
        QCOMPARE(model().selectedItem()->id, 4);
        QCOMPARE(ids(model().selectedItems()), std::vector<int32_t>{4});
        model().setSelectedItem(item(0));
        model().setSelectedItems({item(0)});
        model().selectPrevious(false);
        QCOMPARE(model().selectedItem()->id, 0);
        model().selectNext(false);
        QCOMPARE(model().selectedItem()->id, 1);
        QCOMPARE(ids(model().selectedItems()), std::vector<int32_t>{1});
    }

    void withoutAListedAnchorTheFirstResultIsSelected() {
        // Both modes have to agree here, because extending has no row to start from.
        for (bool extending : {false, true}) {
            model().setSelectedItem(std::nullopt);
            model().setSelectedItems({});
            model().selectNext(extending);
            QCOMPARE(model().selectedItem()->id, 0);
            // The list holds ids 0 to 4, so 99 stands for a row that a newer search dropped. The
            // move starts over at row 0 and the stale member goes too.
            model().setSelectedItem(item(99)); // no longer listed
            model().setSelectedItems({item(99)});
            model().selectPrevious(extending);
            QCOMPARE(model().selectedItem()->id, 0);
            QCOMPARE(ids(model().selectedItems()), std::vector<int32_t>{0});
        }
    }

    void extendingGrowsFromTheAnchorAndMovingBackOnlyMovesTheFocus() {
        model().setSelectedItem(item(0));
        model().setSelectedItems({item(0)});
        // Three steps from row 0 reach row 3, and each adds the row it lands on.
        for (int i = 0; i < 3; ++i)
            model().selectNext(true);
        QCOMPARE(ids(model().selectedItems()), (std::vector<int32_t>{0, 1, 2, 3}));
        QCOMPARE(model().selectedItem()->id, 3);
        // Going back does not shrink the selection: row 3 stays a member while the focus moves to
        // row 2.
        model().selectPrevious(true);
        QCOMPARE(model().selectedItem()->id, 2);
        QCOMPARE(ids(model().selectedItems()), (std::vector<int32_t>{0, 1, 2, 3}));
        // The step is counted from row 3 and not from the focus, so it gives 3 - 1 = 2 once more
        // instead of 1.
        model().selectPrevious(true); // the anchor is still row 3
        QCOMPARE(model().selectedItem()->id, 2);
    }

    void emptyListIgnoresMoves() {
        // Without rows there is no first result to fall back on, so the focus stays empty.
        AppViewModelTestAccess::setResults(model(), {});
        model().selectNext(true);
        QVERIFY(!model().selectedItem());
    }

    void sortToggles() {
        // No query is set, so each search request resets the results at once and this signal
        // counts requests.
        QSignalSpy requests(&model(), &AppViewModel::resultsChanged);
        // The list starts out sorted by this column in descending order, so the first toggle only
        // flips the direction.
        model().toggleSort(SortColumn::modifiedAt);
        QVERIFY(model().sortAscending());
        model().toggleSort(SortColumn::modifiedAt);
        QVERIFY(!model().sortAscending());
        // A new column brings its own starting direction: ascending for name and ext, descending
        // for size.
        model().toggleSort(SortColumn::name);
        QCOMPARE(model().sortColumn(), SortColumn::name);
        QVERIFY(model().sortAscending());
        model().toggleSort(SortColumn::size);
        QCOMPARE(model().sortColumn(), SortColumn::size);
        QVERIFY(!model().sortAscending());
        model().toggleSort(SortColumn::ext);
        QVERIFY(model().sortAscending());
        // The two flips of modifiedAt make 2 requests, and the changes to name, size and ext make
        // 2 each: 2 + 3 * 2 = 8.
        QCOMPARE(requests.count(), 8); // one per assignment; a column change assigns twice
    }

    // focused and members are the state put into the model, row is the item an action was called
    // on, and expected lists the ids it applies to.
    void targetItems_data() {
        QTest::addColumn<std::optional<int32_t>>("focused");
        QTest::addColumn<std::vector<int32_t>>("members");
        QTest::addColumn<std::optional<int32_t>>("row");
        QTest::addColumn<std::vector<int32_t>>("expected");
        using Ids = std::vector<int32_t>;
        // The result keeps the order of the selection, 3, 1, 2, and is not sorted.
        QTest::newRow("row inside a multi-selection")
            << std::optional<int32_t>(3) << Ids{3, 1, 2} << std::optional<int32_t>(1) << Ids{3, 1, 2};
        // A row that is not a member is taken alone, and the selection is ignored.
        QTest::newRow("row outside it")
            << std::optional<int32_t>(3) << Ids{3, 1, 2} << std::optional<int32_t>(4) << Ids{4};
        QTest::newRow("row in a one-member selection")
            << std::optional<int32_t>(1) << Ids{1} << std::optional<int32_t>(1) << Ids{1};
        QTest::newRow("no row: the multi-selection")
            << std::optional<int32_t>(2) << Ids{2, 4} << std::optional<int32_t>() << Ids{2, 4};
        // The focus counts only when there is neither a row nor a member.
        QTest::newRow("no row: the focus alone")
            << std::optional<int32_t>(2) << Ids{} << std::optional<int32_t>() << Ids{2};
        QTest::newRow("nothing at all")
            << std::optional<int32_t>() << Ids{} << std::optional<int32_t>() << Ids{};
    }
    void targetItems() {
        QFETCH(std::optional<int32_t>, focused);
        QFETCH(std::vector<int32_t>, members);
        QFETCH(std::optional<int32_t>, row);
        QFETCH(std::vector<int32_t>, expected);
        model().setSelectedItem(focused ? std::optional<SearchResultItem>(item(*focused)) : std::nullopt);
        std::vector<SearchResultItem> memberItems;
        for (int32_t id : members)
            memberItems.push_back(item(id));
        model().setSelectedItems(memberItems);
        // Built in every case because targetItems() takes a pointer, which needs an object that
        // lives through the call. The 0 is only a filler: with no row, a null pointer is passed
        // instead.
        const SearchResultItem rowItem = item(row.value_or(0));
        QCOMPARE(ids(model().targetItems(row ? &rowItem : nullptr)), expected);
    }
};

QTEST_MAIN(AppViewModelSelectionTests)
#include "AppViewModelSelectionTests.moc"
