// CRecordTreePage<Traits>: the steps of a tree page that touch its table and its editor, for one
// tree table. Traits supply `using Record`, `using Dialog` (an editor with
// `bool Edit(Record** rec, Record* parent, bool isGroup)`), and static Find(uid), Count(),
// At(index), Usage(record), Remove(record) and Update(record) over the facade.
#pragma once

#include "dbengine/database.h"
#include "pages/treepage.h"

#include <wx/dialog.h>

template <class Traits> class CRecordTreePage : public CTreePage
{
public:
    using Record = typename Traits::Record;

protected:
    using CTreePage::CTreePage;

    bool AddRecord(int parentUid, bool isGroup, int* uid) override
    {
        Record* parent = Traits::Find(parentUid);
        if (!parent)
            parent = Traits::Find(0);
        Record* record = nullptr;
        if (!RunEditor(&record, parent, isGroup) || !record)
            return false;
        *uid = record->UID;
        return true;
    }

    bool EditRecord(int uid) override
    {
        Record* record = Traits::Find(uid);
        return record && RunEditor(&record, nullptr, false);
    }

    int GetRecordUsage(int uid) const override
    {
        const Record* record = Traits::Find(uid);
        return record ? Traits::Usage(record) : USAGE_NONE;
    }

    bool DeleteRecord(int uid) override
    {
        Record* record = Traits::Find(uid);
        return record && Traits::Remove(record);
    }

    bool SaveRecordGroup(int uid, int group) override
    {
        Record* record = Traits::Find(uid);
        if (!record)
            return false;
        const int before = record->GROUP;
        record->GROUP = group;
        if (Traits::Update(record))
            return true;
        record->GROUP = before;
        return false;
    }

    int GetRecordCount() const override { return Traits::Count(); }

    int GetRecordUid(int index) const override
    {
        const Record* record = Traits::At(index);
        return record ? record->UID : 0;
    }

private:
    // The editor on the heap with the page as parent, destroyed after its one Edit.
    bool RunEditor(Record** record, Record* parent, bool isGroup)
    {
        auto* dialog = new typename Traits::Dialog(this, wxID_ANY);
        const bool stored = dialog->Edit(record, parent, isGroup);
        dialog->Destroy();
        return stored;
    }
};
