// Number fields read through parseNumber: the values and the real error box.
#include <windows.h>

#include "harness/Harness.h"
#include "base/NumberEntry.h"

using namespace harness;

// Runs parseNumber over a table of texts, checking the returned value and whether an error box
// appears. For a text that should fail, an answer is queued first, because the box is modal and
// would hold up the call. The checks on the box follow once the call has returned.
TEST(NumberEntryBoxes, ValuesAndMessages) {
    ModalAnswerer answer;
    // A popup is top-level, so it can itself be the box's owner; a child window would be replaced
    // by its top-level parent.
    HWND owner = CreateWindowExA(0, "STATIC", "owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    struct Case {
        const char* text;
        uint32_t value;
        const char* message;  // nullptr: no box
    };
    const char* decimal = "There are invalid characters in a value!";
    const char* hex = "There are invalid characters in a hex value!";
    // 0xFFFFFFFF is both the failure result and a valid value, so only the box tells "-1" from
    // "4294967295". Larger values wrap at 32 bits: x100000010 gives 0x10.
    const Case cases[] = {
        {"", 0, nullptr},          {"x", 0, nullptr},        {"X1f", 31, nullptr},
        {"x1F", 31, nullptr},      {"31", 31, nullptr},      {"0x10", 0xFFFFFFFFu, decimal},
        {"-1", 0xFFFFFFFFu, decimal}, {"+5", 0xFFFFFFFFu, decimal}, {" 5", 0xFFFFFFFFu, decimal},
        {"12a", 0xFFFFFFFFu, decimal}, {"xg", 0xFFFFFFFFu, hex},   {"x 1", 0xFFFFFFFFu, hex},
        {"x100000010", 0x10, nullptr}, {"4294967296", 0, nullptr},
        {"xffffffff", 0xFFFFFFFFu, nullptr}, {"4294967295", 0xFFFFFFFFu, nullptr},
        {"1234567890", 1234567890u, nullptr},
    };
    for (const Case& c : cases) {
        HWND ownerSeen = nullptr;
        Dialog* box = c.message ? &answer.next([&](Dialog& d) {
            // Read while the box is open, as its handle is invalid afterwards.
            ownerSeen = GetWindow(d.hwnd, GW_OWNER);
            d.press(IDOK);
        })
                                : nullptr;
        size_t before = answer.seen().size();
        EXPECT_EQ(parseNumber(c.text, owner), c.value) << c.text;
        if (box) {
            EXPECT_EQ(box->title, "Error") << c.text;
            EXPECT_EQ(box->icon, "error") << c.text;
            EXPECT_EQ(box->text, c.message) << c.text;
            EXPECT_EQ(ownerSeen, owner) << c.text;
        } else {
            EXPECT_EQ(answer.seen().size(), before) << "no box expected for " << c.text;
        }
    }
    EXPECT_EQ(answer.pending(), 0u);
    DestroyWindow(owner);
}
