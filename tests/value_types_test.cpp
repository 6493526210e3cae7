/*
 * Pins down the plain values that the rest of the toolkit builds on: colours, spacings,
 * enumerations and key codes. The tests share no state and can run in any order. Enumerators are
 * checked from two sides, once by the text that name() gives and once by their number, so neither
 * a changed spelling nor a shifted ordinal passes unnoticed among the listed values. The key tests
 * then walk the whole of namedKeys() and finally probe codes that have no name.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "types.h"

namespace orvo {
namespace {

TEST(Color, RgbDefaultsToOpaque) {
    Color blue = rgb(0, 0, 255);
    EXPECT_EQ(blue.red, 0);
    EXPECT_EQ(blue.green, 0);
    EXPECT_EQ(blue.blue, 255);
    EXPECT_EQ(blue.alpha, 255);
    EXPECT_EQ(rgb(1, 2, 3, 4).alpha, 4);
}

TEST(Color, EqualOnlyWhenAllFourComponentsAre) {
    EXPECT_EQ(rgb(10, 20, 30), rgb(10, 20, 30, 255));
    EXPECT_NE(rgb(10, 20, 30), rgb(10, 20, 30, 0));
    EXPECT_NE(rgb(10, 20, 30), rgb(11, 20, 30));
    EXPECT_NE(rgb(10, 20, 30), rgb(10, 21, 30));
    EXPECT_NE(rgb(10, 20, 30), rgb(10, 20, 31));
    // A default colour has alpha 0, so it differs from rgb(0, 0, 0), whose alpha is 255.
    EXPECT_EQ(Color{}, rgb(0, 0, 0, 0));
}

TEST(Spacing, DefaultsToZero) {
    // The parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(Spacing{}, (Spacing{0, 0, 0, 0}));
    // Positional initialisers depend on the order left, right, top, bottom.
    Spacing spacing{1, 2, 3, 4};
    EXPECT_EQ(spacing.left, 1);
    EXPECT_EQ(spacing.right, 2);
    EXPECT_EQ(spacing.top, 3);
    EXPECT_EQ(spacing.bottom, 4);
}

TEST(Enumerations, EveryValueIsNamedAsSpelt) {
    struct Named {
        int ordinal;
        std::string_view name;
        std::string_view expected;
    };
// #value turns the argument into text as written, so ROW(Key_A) expands to the ordinal 65,
// name(Key_A) and "Key_A".
#define ROW(value) Named{static_cast<int>(value), name(value), #value}
    const Named rows[] = {
        ROW(WidthMode_Static),  ROW(WidthMode_Auto),  ROW(WidthMode_Fill),     ROW(WidthMode_Expand),
        ROW(HeightMode_Static), ROW(HeightMode_Auto), ROW(HeightMode_Fill),    ROW(HeightMode_Expand),
        ROW(Layout_Horizontal), ROW(Layout_Vertical), ROW(XAlign_Left),        ROW(XAlign_Right),
        ROW(XAlign_Center),     ROW(XAlign_Spread),   ROW(YAlign_Top),         ROW(YAlign_Bottom),
        ROW(YAlign_Center),     ROW(YAlign_Spread),   ROW(MouseButton_Left),   ROW(MouseButton_Middle),
        ROW(MouseButton_Right), ROW(Key_None),        ROW(Key_Number0),        ROW(Key_A),
        ROW(Key_Z),             ROW(Key_F24),         ROW(Key_AE),             ROW(Key_SharpS),
        ROW(Key_AltGr),         ROW(Key_NumpadEnter), ROW(Key_ExclamationMark), ROW(Key_NumpadSeparator),
    };
#undef ROW
    for (const auto& row : rows) EXPECT_EQ(row.name, row.expected) << "ordinal " << row.ordinal;
}

TEST(Enumerations, Ordinals) {
    EXPECT_EQ(WidthMode_Static, 0);
    EXPECT_EQ(WidthMode_Auto, 1);
    EXPECT_EQ(WidthMode_Fill, 2);
    EXPECT_EQ(WidthMode_Expand, 3);
    EXPECT_EQ(static_cast<int>(HeightMode_Expand), static_cast<int>(WidthMode_Expand));
    EXPECT_EQ(Layout_Vertical, 1);
    EXPECT_EQ(XAlign_Spread, 3);
    EXPECT_EQ(YAlign_Center, 2);
    EXPECT_EQ(MouseButton_Right, 2);
    EXPECT_EQ(sizeof(WidthMode), 1u);
    // One byte would not do for Key: its codes go up to at least 1018.
    EXPECT_EQ(sizeof(Key), 2u);
}

TEST(Keys, OrdinalsFollowTheirCodes) {
    struct Case {
        Key key;
        int ordinal;
    };
    for (auto [key, ordinal] : {Case{Key_Backspace, 8}, Case{Key_Tab, 9}, Case{Key_Return, 13}, Case{Key_Pause, 19},
                                Case{Key_CapsLock, 20}, Case{Key_Escape, 27}, Case{Key_Space, 32},
                                Case{Key_Ampersand, 38}, Case{Key_OpenParen, 40}, Case{Key_Plus, 43},
                                Case{Key_Divide, 47}, Case{Key_Number0, 48}, Case{Key_Number9, 57},
                                Case{Key_Less, 60}, Case{Key_AtSign, 64}, Case{Key_A, 65}, Case{Key_Z, 90},
                                Case{Key_SuperL, 91}, Case{Key_Circumflex, 94}, Case{Key_Numpad0, 96},
                                Case{Key_Numpad9, 105}, Case{Key_NumpadMultiply, 106}, Case{Key_NumpadDivide, 111},
                                Case{Key_F1, 112}, Case{Key_F24, 135}, Case{Key_NumLock, 144},
                                Case{Key_ScrollLock, 145}, Case{Key_AE, 196}, Case{Key_OE, 214}, Case{Key_UE, 220},
                                Case{Key_SharpS, 223}, Case{Key_Insert, 1000}, Case{Key_PageDown, 1009},
                                Case{Key_ShiftR, 1015}, Case{Key_Print, 1016}, Case{Key_AltGr, 1018}})
        EXPECT_EQ(static_cast<int>(key), ordinal) << name(key);
}

TEST(Keys, OneHundredThirtyOneNamedValuesInOrdinalOrder) {
    const auto& keys = namedKeys();
    // An assertion, so a wrong count ends the test before the loop. A newly named key changes this
    // number and the one below.
    ASSERT_EQ(keys.size(), 131u);
    std::set<std::string_view> names;
    for (size_t i = 0; i < keys.size(); ++i) {
        if (i > 0) {
            // Strictly less, so two entries with the same code fail as well as two out of order.
            EXPECT_LT(keys[i - 1], keys[i]);
        }
        std::string_view keyName = name(keys[i]);
        EXPECT_EQ(keyName.substr(0, 4), "Key_") << keyName;
        names.insert(keyName);
    }
    // The set drops repeats, so a full count means no two keys share a name.
    EXPECT_EQ(names.size(), 131u);
}

TEST(Keys, CodesWithoutANamePassThroughUnchanged) {
    // These codes lie in gaps or just past an end: 39 falls between Key_Ampersand (38) and
    // Key_OpenParen (40), and 1019 follows Key_AltGr (1018).
    for (int code : {39, 42, 58, 59, 95, 146, 999, 1019}) {
        Key key = static_cast<Key>(code);
        EXPECT_EQ(static_cast<int>(key), code);
        EXPECT_EQ(name(key), "") << code;
    }
}

}  // namespace
}  // namespace orvo
