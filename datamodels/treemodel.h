// The data view models of the account and article trees.
//
// CTreeModel is what the tree pages see: a wxDataViewModel over the root row (UID 0), its groups
// and its members, with the few edits that keep the view in step with the page's own changes.
// CRecordTreeModel<Traits> builds it over one tree table (accounts or articles); the two concrete
// models add only their columns.
//
// Items carry their node's address. The invalid item is the view's invisible top level, whose only
// child is the root row. Nodes point into the table's records without owning them: a record must
// stay at one address while its node exists, so the page removes a node right after deleting its
// record, and Rebuild() (after any change made elsewhere, or a reopened database) builds every node
// again. The model never writes the database.
#pragma once

#include "gui/bitmaps.h"

#include <memory>
#include <vector>
#include <wx/dataview.h>
#include <wx/log.h>

class CTreeModel : public wxDataViewModel
{
public:
    // The item of the root row.
    virtual wxDataViewItem GetRoot() const = 0;
    // The UID of the item's record; 0 for the invalid item.
    virtual int GetUid(const wxDataViewItem& item) const = 0;
    // The item whose record has `uid`; invalid when no node has it.
    virtual wxDataViewItem FindItem(int uid) const = 0;
    // True when `item` is a node of the tree as it stands (compared by identity, never dereferenced).
    virtual bool Contains(const wxDataViewItem& item) const = 0;
    // Appends a node for the record `uid` as the last child of the group item `parent` and announces
    // it. The invalid item when `parent` is not a group of the tree or the record does not exist.
    virtual wxDataViewItem AppendRecord(const wxDataViewItem& parent, int uid) = 0;
    // Removes one node with its subtree. The root row is never removed (logged as an error).
    virtual void Delete(const wxDataViewItem& item) = 0;
    // Re-creates `item` with its subtree as the last child of the group `newParent` and returns the
    // new item (the old one is gone). Invalid, with nothing changed, when either item is not in the
    // tree, `newParent` is not a group, `item` is the root, or `newParent` is `item` or lies below
    // it. The caller has already saved the record's new GROUP.
    virtual wxDataViewItem Move(const wxDataViewItem& item, const wxDataViewItem& newParent) = 0;
    // Drops every node below the root and builds them again from the table; the root row's record
    // is fetched again too.
    virtual void Rebuild() = 0;
    // Drops every node below the root and the root row's record pointer (the database is about to
    // close); the root row then shows nothing until Rebuild.
    virtual void Release() = 0;
    // The text of column 0: the record's NAME.
    virtual wxString GetName(const wxDataViewItem& item) const = 0;
    // The text of a text column, for printing; empty for an unknown column.
    wxString GetText(const wxDataViewItem& item, unsigned int column) const;

    // The number and the value types of the model's columns ("wxDataViewIconText", "wxBitmap" or
    // "string"); the toolkit's own GetColumnCount and GetColumnType answer the same.
    virtual unsigned int GetModelColumnCount() const = 0;
    virtual wxString GetModelColumnType(unsigned int column) const = 0;
    unsigned int GetColumnCount() const override { return GetModelColumnCount(); }
    wxString GetColumnType(unsigned int column) const override { return GetModelColumnType(column); }
};

// One row of a tree. Destroying a node destroys its subtree.
template <class TRecord> class CTreeNode
{
public:
    CTreeNode(CTreeNode* parent, TRecord* record, bool isGroup)
        : m_isGroup(isGroup), m_parent(parent), m_record(record)
    {
    }
    virtual ~CTreeNode() = default;
    CTreeNode(const CTreeNode&) = delete;
    CTreeNode& operator=(const CTreeNode&) = delete;

    int Uid() const { return m_record ? m_record->UID : 0; }

    bool m_isGroup;                                     // UID 0 or negative: the root row or a group
    CTreeNode* m_parent;                                // null for the root node
    std::vector<std::unique_ptr<CTreeNode>> m_children; // in display order, owned
    TRecord* m_record;                                  // the table's record, not owned
};

// Traits supply: `using Record`, and static Find(uid), BuildGroup(uid), GroupCount(),
// GroupItem(index) over the table's single current child list.
template <class Traits> class CRecordTreeModel : public CTreeModel
{
public:
    using Record = typename Traits::Record;
    using Node = CTreeNode<Record>;

    // REQUIRES: the database is open. The notifications of the first build reach nobody; associate
    // the model with its view afterwards.
    CRecordTreeModel() : m_root(std::make_unique<Node>(nullptr, Traits::Find(0), true))
    {
        BuildChildren(m_root.get());
    }

    wxDataViewItem GetRoot() const override { return ItemOf(m_root.get()); }
    int GetUid(const wxDataViewItem& item) const override { return item.IsOk() ? NodeOf(item)->Uid() : 0; }
    wxDataViewItem FindItem(int uid) const override { return ItemOf(FindNode(m_root.get(), uid)); }
    bool Contains(const wxDataViewItem& item) const override;
    wxDataViewItem AppendRecord(const wxDataViewItem& parent, int uid) override;
    void Delete(const wxDataViewItem& item) override;
    wxDataViewItem Move(const wxDataViewItem& item, const wxDataViewItem& newParent) override;
    void Rebuild() override;
    void Release() override;
    wxString GetName(const wxDataViewItem& item) const override;

    // Appends the children of `node` from the table, announcing each, then descends into the
    // child groups (a level is taken whole first: every BuildGroup replaces the table's list).
    void BuildChildren(Node* node);

    // The record of an item; null for the invalid item.
    Record* GetRecord(const wxDataViewItem& item) const
    {
        return item.IsOk() ? NodeOf(item)->m_record : nullptr;
    }
    // The bitmap name of column 0's icon: "disable", "list_item", "list_close_full" or "list_close".
    wxString GetIconName(const wxDataViewItem& item) const;

    // wxDataViewModel.
    void GetValue(wxVariant& variant, const wxDataViewItem& item, unsigned int column) const override;
    bool SetValue(const wxVariant&, const wxDataViewItem&, unsigned int) override { return true; }
    wxDataViewItem GetParent(const wxDataViewItem& item) const override;
    bool IsContainer(const wxDataViewItem& item) const override
    {
        return !item.IsOk() || NodeOf(item)->m_isGroup;
    }
    bool HasContainerColumns(const wxDataViewItem&) const override { return true; }
    unsigned int GetChildren(const wxDataViewItem& item, wxDataViewItemArray& children) const override;
    int Compare(const wxDataViewItem& item1, const wxDataViewItem& item2, unsigned int column,
                bool ascending) const override;

protected:
    // Columns from 2 on; `node` always has a record.
    virtual void GetRecordValue(wxVariant& variant, const Node& node, unsigned int column) const = 0;

    static Node* NodeOf(const wxDataViewItem& item) { return static_cast<Node*>(item.GetID()); }
    static wxDataViewItem ItemOf(const Node* node) { return wxDataViewItem(const_cast<Node*>(node)); }

private:
    static Node* FindNode(Node* node, int uid);
    static bool IsInSubtree(const Node* node, const Node* top);
    bool IsNodeOfTree(const Node* wanted) const;
    Node* AppendNode(Node* parent, Record* record);

    std::unique_ptr<Node> m_root;
};

template <class Traits>
typename CRecordTreeModel<Traits>::Node* CRecordTreeModel<Traits>::FindNode(Node* node, int uid)
{
    if (node->Uid() == uid)
        return node;
    for (const auto& child : node->m_children)
    {
        if (Node* found = FindNode(child.get(), uid))
            return found;
    }
    return nullptr;
}

template <class Traits> bool CRecordTreeModel<Traits>::IsInSubtree(const Node* node, const Node* top)
{
    for (; node; node = node->m_parent)
    {
        if (node == top)
            return true;
    }
    return false;
}

template <class Traits> bool CRecordTreeModel<Traits>::IsNodeOfTree(const Node* wanted) const
{
    std::vector<const Node*> pending{m_root.get()};
    while (!pending.empty())
    {
        const Node* node = pending.back();
        pending.pop_back();
        if (node == wanted)
            return true;
        for (const auto& child : node->m_children)
            pending.push_back(child.get());
    }
    return false;
}

template <class Traits> bool CRecordTreeModel<Traits>::Contains(const wxDataViewItem& item) const
{
    return item.IsOk() && IsNodeOfTree(static_cast<const Node*>(item.GetID()));
}

template <class Traits>
typename CRecordTreeModel<Traits>::Node* CRecordTreeModel<Traits>::AppendNode(Node* parent, Record* record)
{
    parent->m_children.push_back(std::make_unique<Node>(parent, record, record->UID <= 0));
    Node* node = parent->m_children.back().get();
    ItemAdded(ItemOf(parent), ItemOf(node));
    return node;
}

template <class Traits> void CRecordTreeModel<Traits>::BuildChildren(Node* node)
{
    Traits::BuildGroup(node->Uid());
    std::vector<Record*> members;
    for (int i = 0; i < Traits::GroupCount(); ++i)
    {
        if (Record* record = Traits::GroupItem(i))
            members.push_back(record);
    }
    for (Record* record : members)
        AppendNode(node, record);
    for (const auto& child : node->m_children)
    {
        if (child->m_isGroup)
            BuildChildren(child.get());
    }
}

template <class Traits>
wxDataViewItem CRecordTreeModel<Traits>::AppendRecord(const wxDataViewItem& parent, int uid)
{
    if (!Contains(parent) || !NodeOf(parent)->m_isGroup)
        return wxDataViewItem();
    Record* record = Traits::Find(uid);
    if (!record || uid == 0)
        return wxDataViewItem();
    return ItemOf(AppendNode(NodeOf(parent), record));
}

template <class Traits> void CRecordTreeModel<Traits>::Delete(const wxDataViewItem& item)
{
    if (!Contains(item))
        return;
    Node* node = NodeOf(item);
    Node* parent = node->m_parent;
    if (!parent)
    {
        wxLogError("Cannot remove the root item!");
        return;
    }
    auto& siblings = parent->m_children;
    for (auto it = siblings.begin(); it != siblings.end(); ++it)
    {
        if (it->get() == node)
        {
            siblings.erase(it);
            ItemDeleted(ItemOf(parent), item);
            return;
        }
    }
}

template <class Traits>
wxDataViewItem CRecordTreeModel<Traits>::Move(const wxDataViewItem& item, const wxDataViewItem& newParent)
{
    if (!Contains(item) || !Contains(newParent))
        return wxDataViewItem();
    Node* node = NodeOf(item);
    Node* target = NodeOf(newParent);
    if (!target->m_isGroup || !node->m_parent || IsInSubtree(target, node))
        return wxDataViewItem();
    Record* record = node->m_record;
    Delete(item);
    Node* moved = AppendNode(target, record);
    if (moved->m_isGroup)
        BuildChildren(moved);
    return ItemOf(moved);
}

template <class Traits> void CRecordTreeModel<Traits>::Rebuild()
{
    while (!m_root->m_children.empty())
        Delete(ItemOf(m_root->m_children.front().get()));
    // A reopened database holds new record objects: the root's pointer is fetched again.
    m_root->m_record = Traits::Find(0);
    ItemChanged(GetRoot());
    BuildChildren(m_root.get());
}

template <class Traits> void CRecordTreeModel<Traits>::Release()
{
    while (!m_root->m_children.empty())
        Delete(ItemOf(m_root->m_children.front().get()));
    m_root->m_record = nullptr;
    ItemChanged(GetRoot());
}

template <class Traits> wxString CRecordTreeModel<Traits>::GetName(const wxDataViewItem& item) const
{
    const Record* record = GetRecord(item);
    return record ? record->NAME : wxString();
}

template <class Traits> wxString CRecordTreeModel<Traits>::GetIconName(const wxDataViewItem& item) const
{
    const Node* node = NodeOf(item);
    if (!node)
        return wxString();
    if (node->m_record && !node->m_record->ENABLE)
        return "disable";
    if (!node->m_isGroup)
        return "list_item";
    return node->m_children.empty() ? "list_close" : "list_close_full";
}

template <class Traits>
void CRecordTreeModel<Traits>::GetValue(wxVariant& variant, const wxDataViewItem& item,
                                        unsigned int column) const
{
    const Node* node = NodeOf(item);
    if (!node || !node->m_record)
    {
        // An empty value of the column's type: the view checks the type of every value.
        if (column == 0)
            variant << wxDataViewIconText();
        else if (GetModelColumnType(column) == "wxBitmap")
            variant << wxNullBitmap;
        else
            variant = wxString();
        return;
    }
    if (column == 0)
    {
        variant << wxDataViewIconText(node->m_record->NAME, LoadBitmap(GetIconName(item)));
        return;
    }
    if (column == 1)
    {
        variant << TintBitmap(LoadBitmap("item_color"), wxColour(node->m_record->COLOR));
        return;
    }
    GetRecordValue(variant, *node, column);
}

template <class Traits> wxDataViewItem CRecordTreeModel<Traits>::GetParent(const wxDataViewItem& item) const
{
    if (!item.IsOk())
        return wxDataViewItem();
    return ItemOf(NodeOf(item)->m_parent);
}

template <class Traits>
unsigned int CRecordTreeModel<Traits>::GetChildren(const wxDataViewItem& item,
                                                   wxDataViewItemArray& children) const
{
    if (!item.IsOk())
    {
        children.Add(GetRoot());
        return 1;
    }
    const Node* node = NodeOf(item);
    for (const auto& child : node->m_children)
        children.Add(ItemOf(child.get()));
    return static_cast<unsigned int>(node->m_children.size());
}

template <class Traits>
int CRecordTreeModel<Traits>::Compare(const wxDataViewItem& item1, const wxDataViewItem& item2,
                                      unsigned int column, bool ascending) const
{
    if (!item1.IsOk() || !item2.IsOk())
        return 0;
    return wxDataViewModel::Compare(item1, item2, column, ascending);
}
