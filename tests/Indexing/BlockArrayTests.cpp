/*
 * Checks that BlockArray behaves like a plain vector while its copies share storage block by
 * block. One test follows the sharing through the address of the first block, the other applies
 * the same random edits to an array and a vector and compares both after each round.
 */
#include "Indexing/BlockArray.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace vistrel;

namespace {

using SmallArray = BlockArray<std::string, 512>; // 16 per block, so that a few dozen span blocks

std::vector<std::string> contents(const SmallArray& array) {
    return {array.begin(), array.end()};
}

} // namespace

TEST(BlockArray, CopiesShareBlocksUntilOneIsChanged) {
    SmallArray original;
    for (int i = 0; i < 40; ++i)
        original.push_back(std::to_string(i));
    SmallArray copy = original;
    EXPECT_EQ(copy.data(), original.data());

    // With 16 strings to a block, 40 of them fill blocks 0 to 15, 16 to 31 and part of a third.
    // Index 20 lies in the second and the added string goes to the third, so the first stays
    // shared until index 0 is written.
    copy[20] = "changed"; // a later block: the first is still shared
    copy.push_back("added");
    EXPECT_EQ(copy.data(), original.data());
    copy[0] = "first";
    EXPECT_NE(copy.data(), original.data());

    EXPECT_EQ(original.size(), 40u);
    EXPECT_EQ(original[0], "0");
    EXPECT_EQ(original[20], "20");
    EXPECT_EQ(copy[0], "first");
    EXPECT_EQ(copy[20], "changed");
    EXPECT_EQ(copy.back(), "added");
}

// Random edits of a copy against a vector: the copy follows the vector, the original never moves.
TEST(BlockArray, EditsOfACopyMatchAVectorAndLeaveTheOriginal) {
    // The fixed seed repeats the same edits in each run, so a failing round can be reproduced.
    std::mt19937 random(7);
    // Gives 0 to n - 1. With n of 0 the subtraction would wrap around, so callers pass at least 1.
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
    SmallArray array;
    std::vector<std::string> model;
    for (int round = 0; round < 300; ++round) {
        const SmallArray before = array;
        const std::vector<std::string> modelBefore = model;
        switch (pick(4)) {
        case 0:
            for (size_t k = pick(40); k > 0; --k) {
                array.push_back("p" + std::to_string(round) + "." + std::to_string(k));
                model.push_back(array.back());
            }
            break;
        case 1:
            for (size_t k = pick(5); k > 0 && !model.empty(); --k) {
                const size_t at = pick(model.size());
                array[at] = model[at] = "s" + std::to_string(round);
            }
            break;
        case 2: {
            // Collected in rising order, as eraseSorted is given them.
            std::vector<size_t> positions;
            for (size_t i = 0; i < model.size(); ++i)
                if (pick(6) == 0) positions.push_back(i);
            array.eraseSorted(positions);
            // Erases from the back, so the positions still to come stay valid: with 2 and 5,
            // erasing 2 first would move the element at 5 to 4.
            for (auto p = positions.rbegin(); p != positions.rend(); ++p)
                model.erase(model.begin() + std::ptrdiff_t(*p));
            break;
        }
        default: {
            const size_t count = pick(model.size() + 30);
            array.resize(count);
            model.resize(count);
        }
        }
        ASSERT_EQ(contents(array), model) << "round " << round;
        ASSERT_EQ(contents(before), modelBefore) << "round " << round;
    }
}
