/*
 * The constructor opens a display connection of its own, binds the symbol to a keycode that has
 * none and keeps both; the destructor empties that keycode over the same connection.
 */
#include "tests/support/mapped_key.h"

#include <X11/Xlib.h>

MappedKey::MappedKey(unsigned long keysym)
{
    Display* display = XOpenDisplay(nullptr);
    m_display = display;
    if (!display)
        return;
    int min = 0, max = 0, perCode = 0;
    XDisplayKeycodes(display, &min, &max);
    KeySym* map = XGetKeyboardMapping(display, static_cast<KeyCode>(min), max - min + 1, &perCode);
    // Searches from the highest keycode down. With min 8 and perCode 7, the entries of code 10
    // start at index 14.
    for (int code = max; code >= min && m_code == 0; --code)
    {
        bool free = true;
        for (int i = 0; i < perCode; ++i)
            free = free && map[(code - min) * perCode + i] == NoSymbol;
        m_code = free ? code : 0;
    }
    XFree(map);
    if (m_code == 0)
        return;
    KeySym symbols[2] = {keysym, keysym}; // the letter with and without Shift
    XChangeKeyboardMapping(display, m_code, 2, symbols, 1);
    XSync(display, False);
}

MappedKey::~MappedKey()
{
    auto* display = static_cast<Display*>(m_display);
    if (!display)
        return;
    if (m_code != 0)
    {
        KeySym none[2] = {NoSymbol, NoSymbol};
        XChangeKeyboardMapping(display, m_code, 2, none, 1);
    }
    // Closing also sends the queued mapping change.
    XCloseDisplay(display);
}
