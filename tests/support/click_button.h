// A click on a button as a user makes it: the button's wxEVT_BUTTON runs its window's handler.
#pragma once

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/window.h>

// Clicks the button `id` of `window`; a failure when it has none.
inline void ClickButton(wxWindow* window, wxWindowID id)
{
    wxWindow* button = window->FindWindow(id);
    ASSERT_NE(button, nullptr);
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}
