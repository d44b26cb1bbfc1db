// The data area that opens the view's context menu, and its item states.
#include <gtest/gtest.h>

#include "shell/ContextMenuRules.h"

using menus::DataAreaBounds;

TEST(ContextMenuRules, DataAreaRunsFromHexColumnToScrollBarBetweenTheBars) {
    // 640 x 480 client, hex column at 80, scroll bar 16, toolbar 28, status bar 20.
    const DataAreaBounds b = {80, 640, 480, 16, 28, 20};
    struct Case {
        int x, y;
        bool inside;
    };
    const Case cases[] = {
        {80, 28, true},    {624, 460, true},  {300, 200, true},
        {79, 200, false},  // offset column
        {625, 200, false}, // scroll bar
        {300, 27, false},  // toolbar
        {300, 461, false}, // status bar
        {-300, 200, false}, {300, -5, false},
    };
    for (const Case& c : cases) EXPECT_EQ(menus::inDataArea(c.x, c.y, b), c.inside) << c.x << "," << c.y;
}

TEST(ContextMenuRules, RightAndBottomEdgesAreSixteenBitNumbers) {
    // A client narrower than the scroll bar: the right edge wraps to 65530,
    // so everything right of the hex column counts (harmless: no bytes there).
    const DataAreaBounds narrow = {80, 10, 480, 16, 0, 0};
    EXPECT_TRUE(menus::inDataArea(100, 100, narrow));
    EXPECT_TRUE(menus::inDataArea(65530, 100, narrow));
    EXPECT_FALSE(menus::inDataArea(65531, 100, narrow));
    const DataAreaBounds low = {0, 640, 10, 0, 0, 20};
    EXPECT_TRUE(menus::inDataArea(5, 65526, low));
    EXPECT_FALSE(menus::inDataArea(5, 65527, low));
}

TEST(ContextMenuRules, ItemsFollowTheEditMenuRules) {
    // Cut, Copy, Paste, Delete, Find, Replace: 1 = enabled.
    struct Case {
        bool empty, onByte, selection, readOnly, clipboardEmpty;
        int states[6];
    };
    const Case cases[] = {
        {false, true, false, false, false, {1, 1, 1, 1, 1, 1}},
        {false, true, false, true, false, {0, 1, 0, 0, 1, 0}},   // read-only
        {false, true, false, false, true, {1, 1, 0, 1, 1, 1}},   // empty clipboard
        {false, true, true, false, false, {1, 1, 0, 1, 1, 1}},   // a selection
        {false, false, false, false, false, {0, 0, 1, 0, 1, 1}}, // caret on the end slot
        {true, false, false, false, false, {0, 0, 1, 0, 0, 0}},  // empty document
    };
    for (const Case& c : cases) {
        EditorState s;
        s.empty = c.empty;
        s.onByte = c.onByte;
        s.selection = c.selection;
        s.readOnly = c.readOnly;
        s.clipboardEmpty = c.clipboardEmpty;
        menus::ItemRule rules[menus::kContextItemCount];
        ASSERT_EQ(menus::contextMenuRules(s, rules), menus::kContextItemCount);
        for (unsigned i = 0; i < menus::kContextItemCount; ++i) {
            EXPECT_EQ(rules[i].item, menus::kContextItems[i]);
            EXPECT_EQ(rules[i].state == menus::kEnable, c.states[i] == 1) << "item " << rules[i].item;
        }
    }
}
