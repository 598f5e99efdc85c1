/*
 * Turns a cell into plain text by way of GetValue; icon and bitmap columns give an empty string.
 */
#include "datamodels/treemodel.h"

wxString CTreeModel::GetText(const wxDataViewItem& item, unsigned int column) const
{
    if (!item.IsOk() || column >= GetModelColumnCount())
        return wxString();
    wxVariant value;
    GetValue(value, item, column);
    return value.GetType() == "string" ? value.GetString() : wxString();
}
