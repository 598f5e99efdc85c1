// CPageFamily: the users page: the members of the family who may log on, each with the picture of
// his or her avatar, added, edited and deleted with CUserDialog. The main window does not show it.
//
// Rows carry the user's UID as item data; every action fetches the user again through the facade.
// The page keeps no layout in the settings and sets no status bar text.
#pragma once

#include "pages/listpage.h"

class wxImageList;

class CPageFamily : public CListPage
{
public:
    // REQUIRES: the database is open when RefreshData or a handler runs.
    CPageFamily(wxWindow* parent, wxWindowID id);
    ~CPageFamily() override;

    // Rebuilds the list: one row per user, sorted by NAME (code unit order).
    void RefreshData() override;

private:
    void AddRecord() override;
    void EditSelected() override;
    void DeleteSelected() override;

    // The selected row's user, or null.
    struct TUser* SelectedUser() const;

    wxImageList* m_images = nullptr; // owned by the page
};

using CPageUsers = CPageFamily;
