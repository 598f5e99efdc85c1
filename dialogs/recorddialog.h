// The shared frame of the account and article editors (CAccountDialog, CBillDialog): one modal
// dialog that adds or changes one record of a tree table (accounts or articles) through the facade.
//
// The frame owns what both editors do alike: the remembered position (each editor keeps its own),
// the rows "Группа" (the group picker), "Наименование" and "Цвет" with their fields, the OK and Cancel
// buttons, the modal run, and the OK handler, which calls the
// editor's CheckFields and Commit and keeps the dialog open with the given message when the write
// fails. CommitRecord writes the controls into an edited or new record and restores the record
// (or lets the new one go again) when the facade refuses the write.
#pragma once

#include "dbengine/databasechange.h"
#include "gui/dialogplace.h"

#include <wx/dialog.h>

class CComboTree;
class wxColourPickerCtrl;
class wxComboCtrl;
class wxFlexGridSizer;
class wxSizer;
class wxTextCtrl;

class CTreeRecordDialog : public wxDialog
{
protected:
    // `lastPosition` is the editor's own remembered position (static, outlives the dialog): the
    // dialog opens there, centred the first time, and stores its closing position back. `saveFailed`
    // is the status text shown when Commit fails.
    CTreeRecordDialog(wxWindow* parent, wxWindowID id, const wxSize& size, wxPoint& lastPosition,
                      const wxString& saveFailed);
    ~CTreeRecordDialog() override;

    // Creates m_grid (two columns, the second growing) with the rows "Группа" (the group picker,
    // filled with the groups of the given CComboTree kind and mask), "Наименование" and "Цвет".
    void BuildGridWithCommonRows(int kind, int mask);
    // The OK and Cancel buttons, for the editor's main sizer.
    wxSizer* MakeButtons();

    // Sets m_isNew from `record` (null: a new record) and m_isGroup (from the UID of an edited
    // record, 0 or less: a group).
    template <typename Record> void BeginEdit(const Record* record, bool isGroup)
    {
        m_isNew = record == nullptr;
        m_isGroup = m_isNew ? isGroup : record->UID <= 0;
    }

    // Hides the "Группа" row unless `chooseGroup`; for a new record selects `parentUid` in the
    // picker. Remembers the parent for GroupForNew (chooseGroup: the picker's choice instead).
    void SetupGroupRow(bool chooseGroup, int parentUid);
    // The GROUP a new record gets.
    int GroupForNew() const;

    // GROUP, NAME and COLOR into the controls.
    template <typename Record> void LoadCommonFields(const Record& record)
    {
        LoadCommonFields(record.GROUP, record.NAME, record.COLOR);
    }
    // The controls into NAME and COLOR, and into GROUP for a new record.
    template <typename Record> void StoreCommonFields(Record& record) const
    {
        if (m_isNew)
            record.GROUP = GroupForNew();
        record.NAME = EnteredName();
        record.COLOR = EnteredColour();
    }

    // Fits the dialog, centres it when no position is remembered, and runs it. True on OK.
    bool RunModal();

    // The validation of the controls (messages through RefuseInput); false keeps the dialog open.
    virtual bool CheckFields() = 0;
    // Saves the controls; false when nothing was saved.
    virtual bool Commit() = 0;

    // Saves through the facade: an edited `record` gets `store` and `update`, and its former fields
    // back when the update fails; otherwise a record from `create(m_isGroup)` gets them in one change
    // of `table` and is stored in `record`, or leaves with the change when it cannot be written.
    template <typename Record, typename Store>
    bool CommitRecord(Record*& record, Record* (*create)(bool), bool (*update)(Record*), TTableId table,
                      Store store) const
    {
        if (!m_isNew)
        {
            const Record before = *record;
            store(*record);
            if (update(record))
                return true;
            *record = before;
            return false;
        }
        CDatabaseChange change(table);
        Record* created = create(m_isGroup);
        if (!created)
            return false;
        store(*created);
        if (!update(created) || !change.Commit())
            return false;
        record = created;
        return true;
    }

    wxFlexGridSizer* m_grid = nullptr;
    wxComboCtrl* m_groupCombo = nullptr;
    CComboTree* m_groupTree = nullptr;
    wxTextCtrl* m_name = nullptr;
    wxColourPickerCtrl* m_colour = nullptr;
    bool m_isNew = true;
    bool m_isGroup = false;

private:
    void LoadCommonFields(int group, const wxString& name, wxUint32 colour);
    wxString EnteredName() const;
    wxUint32 EnteredColour() const;
    void OnOK(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);

    CDialogPlace m_place;
    wxString m_saveFailed;
    int m_parentUid = -1; // the given parent's UID; -1 when the user chooses the group

    wxDECLARE_EVENT_TABLE();
};
