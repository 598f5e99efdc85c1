/*
 * Filters both ways a user can change the choice, so that m_kept follows the last valid kind. List
 * picks pass through OnChoice, which swallows separators, while plain Up and Down go to Step,
 * which sends its own choice event.
 */
#include "dialogs/kindchoice.h"

#include "dialogs/operkinds.h"

CKindChoice::CKindChoice(wxWindow* parent, wxWindowID id, const wxString& name)
    : wxChoice(parent, id, wxDefaultPosition, wxDefaultSize, GetOperKindTexts(), 0, wxDefaultValidator, name)
{
    Bind(wxEVT_CHOICE, &CKindChoice::OnChoice, this);
    Bind(wxEVT_KEY_DOWN, &CKindChoice::OnKeyDown, this);
}

void CKindChoice::SetSelection(int position)
{
    wxChoice::SetSelection(position);
    m_kept = CheckedOperKindPosition(position);
}

void CKindChoice::Step(int step)
{
    // With nothing chosen the walk starts just outside the list: with nine entries, Down starts
    // from -1 and tries 0 first, Up starts from 9 and tries 8 first.
    const int from = GetSelection() == wxNOT_FOUND ? (step > 0 ? -1 : int(GetCount())) : GetSelection();
    for (int position = from + step; position >= 0 && position < int(GetCount()); position += step)
    {
        if (CheckedOperKindPosition(position) < 0)
            continue;
        SetSelection(position);
        // wxChoice::SetSelection sends no event, so listeners would miss the change without this
        // one.
        wxCommandEvent pick(wxEVT_CHOICE, GetId());
        pick.SetEventObject(this);
        pick.SetInt(position);
        pick.SetString(GetString(position));
        ProcessWindowEvent(pick);
        return;
    }
}

void CKindChoice::OnChoice(wxCommandEvent& event)
{
    if (CheckedOperKindPosition(event.GetSelection()) < 0)
    {
        // A separator is no kind: the lists stay those of the kind shown again.
        wxChoice::SetSelection(m_kept);
        return;
    }
    m_kept = event.GetSelection();
    // Skip lets the event travel on to the parent's handlers; the separator branch above omits it
    // on purpose.
    event.Skip();
}

void CKindChoice::OnKeyDown(wxKeyEvent& event)
{
    if (!event.HasAnyModifiers() && (event.GetKeyCode() == WXK_DOWN || event.GetKeyCode() == WXK_UP))
    {
        Step(event.GetKeyCode() == WXK_DOWN ? 1 : -1);
        return;
    }
    event.Skip();
}
