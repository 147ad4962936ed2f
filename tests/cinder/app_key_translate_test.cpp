// Key presses of the window system as the kit's key events.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <ostream>
#include <string>

#include <SDL_keyboard.h>
#include <SDL_keycode.h>

#include "app/KeyTranslate.h"

using cinder::app::KeyEvent;

namespace {

// One key press as SDL reports it (sdlKey, sdlMod) and the code, character and modifier flags the
// kit's KeyEvent should carry.
struct KeyCase {
    const char* name;
    // Named in test listings by its name alone (the default prints raw bytes).
    friend void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }
    int sdlKey;
    unsigned int sdlMod;
    int code;
    // 0 for keys that type nothing, such as arrows and function keys.
    char chr;
    // Left and right variants of a modifier fold into one kit flag; caps lock and num lock change
    // the character but are never reported as modifiers.
    unsigned int modifiers;
};

// The code stays the unshifted key while the character follows shift and caps lock: q with right
// shift gives code 'q' and character 'Q', and caps lock with shift cancel back to 'z'; keypad keys
// get codes of their own but type plain digits.
const KeyCase kKeyCases[] = {
    {"escape", SDLK_ESCAPE, KMOD_NONE, 27, 27, 0},
    {"escape with left alt", SDLK_ESCAPE, KMOD_LALT, 27, 27, KeyEvent::ALT_DOWN},
    {"escape with right ctrl and shift", SDLK_ESCAPE, KMOD_RCTRL | KMOD_LSHIFT, 27, 27,
     KeyEvent::CTRL_DOWN | KeyEvent::SHIFT_DOWN},
    {"escape with super", SDLK_ESCAPE, KMOD_LGUI, 27, 27, KeyEvent::META_DOWN},
    {"return", SDLK_RETURN, KMOD_NONE, 13, 13, 0},
    {"backspace", SDLK_BACKSPACE, KMOD_NONE, 8, 8, 0},
    {"tab", SDLK_TAB, KMOD_NONE, 9, 9, 0},
    {"delete", SDLK_DELETE, KMOD_NONE, 127, 127, 0},
    {"space", SDLK_SPACE, KMOD_NONE, 32, ' ', 0},
    {"letter", SDLK_a, KMOD_NONE, 'a', 'a', 0},
    {"shifted letter keeps its code", SDLK_q, KMOD_RSHIFT, 'q', 'Q', KeyEvent::SHIFT_DOWN},
    {"caps lock letter", SDLK_z, KMOD_CAPS, 'z', 'Z', 0},
    {"caps lock and shift cancel", SDLK_z, KMOD_CAPS | KMOD_LSHIFT, 'z', 'z', KeyEvent::SHIFT_DOWN},
    {"alt letter", SDLK_x, KMOD_RALT, 'x', 'x', KeyEvent::ALT_DOWN},
    {"digit", SDLK_7, KMOD_NONE, '7', '7', 0},
    {"shifted digit", SDLK_7, KMOD_LSHIFT, '7', '&', KeyEvent::SHIFT_DOWN},
    {"shifted slash", SDLK_SLASH, KMOD_LSHIFT, '/', '?', KeyEvent::SHIFT_DOWN},
    {"backquote", SDLK_BACKQUOTE, KMOD_NONE, '`', '`', 0},
    {"keypad digit", SDLK_KP_5, KMOD_NONE, KeyEvent::KEY_KP0 + 5, '5', 0},
    {"keypad zero", SDLK_KP_0, KMOD_NONE, KeyEvent::KEY_KP0, '0', 0},
    {"keypad enter", SDLK_KP_ENTER, KMOD_NONE, KeyEvent::KEY_KP_ENTER, '\r', 0},
    {"up", SDLK_UP, KMOD_NONE, KeyEvent::KEY_UP, 0, 0},
    {"left", SDLK_LEFT, KMOD_NONE, KeyEvent::KEY_LEFT, 0, 0},
    {"page down", SDLK_PAGEDOWN, KMOD_NONE, KeyEvent::KEY_PAGEDOWN, 0, 0},
    {"F1", SDLK_F1, KMOD_NONE, KeyEvent::KEY_F1, 0, 0},
    {"F4 with alt", SDLK_F4, KMOD_LALT, KeyEvent::KEY_F1 + 3, 0, KeyEvent::ALT_DOWN},
    {"F15", SDLK_F15, KMOD_NONE, KeyEvent::KEY_F15, 0, 0},
    {"left shift itself", SDLK_LSHIFT, KMOD_LSHIFT, KeyEvent::KEY_LSHIFT, 0, KeyEvent::SHIFT_DOWN},
    {"right alt itself", SDLK_RALT, KMOD_RALT, KeyEvent::KEY_RALT, 0, KeyEvent::ALT_DOWN},
    {"num lock state is no modifier", SDLK_b, KMOD_NUM, 'b', 'b', 0},
    {"key without a kit code", SDLK_AUDIOPLAY, KMOD_NONE, KeyEvent::KEY_UNKNOWN, 0, 0},
    {"scancode-only key", SDLK_F20, KMOD_NONE, KeyEvent::KEY_UNKNOWN, 0, 0},
};

class KeyTranslate : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyTranslate, GivesCodeCharacterAndModifiers) {
    const KeyCase& c = GetParam();
    const KeyEvent event = cinder::app::translateKeyEvent(c.sdlKey, c.sdlMod);
    EXPECT_EQ(event.getCode(), c.code);
    EXPECT_EQ(event.getChar(), c.chr);
    // The character is read as unsigned char before widening, so a byte above 127 would not become
    // a negative code point.
    EXPECT_EQ(event.getCharUtf32(), char32_t(static_cast<unsigned char>(c.chr)));
    EXPECT_EQ(event.getModifiers(), c.modifiers);
    EXPECT_EQ(event.getNativeKeyCode(), static_cast<unsigned int>(c.sdlKey));
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyTranslate, testing::ValuesIn(kKeyCases),
                         [](const testing::TestParamInfo<KeyCase>& testInfo) {
                             // Test names may hold only letters, digits and underscores, so "F4
                             // with alt" becomes "F4_with_alt".
                             std::string name = testInfo.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

// Every named key gets a code of its own: two SDL keys on one kit code would make a handler act
// on the wrong key. The menu key has two SDL names for the same key and is the one exception.
TEST(KeyTranslateTable, NamedKeysHaveDistinctCodes) {
    std::map<int, int> seen;
    // Walks every SDL keycode in the contiguous run from caps lock through sleep.
    for (int sdlKey = SDLK_CAPSLOCK; sdlKey <= SDLK_SLEEP; ++sdlKey) {
        const int code = cinder::app::translateKeyCode(sdlKey);
        // The application key shares KEY_MENU with the other SDL name for the menu key, so it is
        // left out here and checked on its own below.
        if (code == KeyEvent::KEY_UNKNOWN || sdlKey == SDLK_APPLICATION)
            continue;
        // Codes 32 to 255 are left for printable characters, so a named key landing there would be
        // taken for a typed character.
        EXPECT_TRUE(code > 255 || code < 32) << "SDL key " << sdlKey << " looks printable: " << code;
        // emplace fails on a code already seen, and at then names the SDL key that took it first,
        // for the message.
        const auto [at, fresh] = seen.emplace(code, sdlKey);
        EXPECT_TRUE(fresh) << "SDL keys " << at->second << " and " << sdlKey << " share code " << code;
    }
    EXPECT_EQ(cinder::app::translateKeyCode(SDLK_APPLICATION), KeyEvent::KEY_MENU);
}

} // namespace
