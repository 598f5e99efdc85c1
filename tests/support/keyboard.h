// Keys as a user types them: through the toolkit's UI simulator (XTest under X11), so they reach the
// window that has the keyboard focus and pass every handler a real key passes.
#pragma once

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <functional>

// Runs the event loop until `done` holds or about `ms` milliseconds have passed; true when it holds.
inline bool WaitUntil(const std::function<bool()>& done, int ms = 3000)
{
    for (int waited = 0; waited < ms; waited += 5)
    {
        if (done())
            return true;
        wxYield();
        wxMilliSleep(5);
    }
    return done();
}

// Lets the toolkit take in what was just sent (the X round trip, the handlers it starts).
inline void Settle(int ms = 120)
{
    for (int waited = 0; waited < ms; waited += 5)
    {
        wxYield();
        wxMilliSleep(5);
    }
}

// One key with `modifiers` (wxMOD_ALT, wxMOD_SHIFT, ...), pressed and released. For WXK_RETURN the
// simulator of this toolkit build fakes no key that GTK's entries take for Return, so the keypad's Enter
// stands in: GTK binds both to the same activation everywhere (entries, lists, trees, buttons).
inline void PressKey(int key, int modifiers = wxMOD_NONE)
{
    wxUIActionSimulator().Char(key == WXK_RETURN ? int(WXK_NUMPAD_ENTER) : key, modifiers);
    // The keypad's key is mapped for the moment it is faked: GTK takes it only after it reread the map.
    Settle(key == WXK_RETURN ? 1200 : 120);
}

// The window with the keyboard focus, or null.
inline wxWindow* Focused()
{
    return wxWindow::FindFocus();
}

// Whether the keyboard focus is `window` or inside it.
inline bool FocusIn(const wxWindow* window)
{
    for (wxWindow* at = Focused(); at; at = at->GetParent())
    {
        if (at == window)
            return true;
    }
    return false;
}

// Waits until `window` is on the screen and its top-level window has the keyboard focus: the pointer
// is moved over it first, so that a display without a window manager gives it the keys too.
inline bool WaitForKeyboard(wxWindow* window)
{
    if (!WaitUntil([window] { return window->IsShownOnScreen(); }))
        return false;
    wxWindow* top = wxGetTopLevelParent(window);
    wxUIActionSimulator mouse;
    const wxRect area = top->GetScreenRect();
    mouse.MouseMove(area.GetLeft() + area.GetWidth() / 2, area.GetTop() + area.GetHeight() / 2);
    if (WaitUntil([top] { return FocusIn(top); }, 1000))
        return true;
    // A window manager may keep a new window from taking the focus: asked again, as a desktop's
    // task bar asks.
    top->Raise();
    if (!FocusIn(top))
        window->SetFocus();
    return WaitUntil([top] { return FocusIn(top); });
}

// Runs `act` inside the modal run of `dialog` once it has the keyboard; a dialog `act` left open is
// cancelled, so no run can hang.
inline void DriveWithKeyboard(wxDialog* dialog, std::function<void()> act)
{
    dialog->CallAfter(
        [dialog, act]
        {
            if (WaitForKeyboard(dialog))
                act();
            else
                ADD_FAILURE() << "the dialog never got the keyboard";
            if (dialog->IsModal())
                dialog->EndModal(wxID_CANCEL);
        });
}
