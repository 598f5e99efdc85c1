// The first column of a page's tree while it keeps its default width: as wide as the tree's names need,
// each indented by its depth and led by its icon, so that the names a household has show whole in any
// language and at any font. A width the user set stays as set.
#pragma once

#include <wx/string.h>

#include <functional>
#include <utility>

class wxDataViewCtrl;
class wxDataViewItem;

// The name a row of a tree shows (read from the records: asking the model for the cell makes its icon).
using TreeRowName = std::function<wxString(const wxDataViewItem& row)>;

class CNameColumnFit
{
public:
    explicit CNameColumnFit(TreeRowName nameOf) : m_nameOf(std::move(nameOf)) {}

    // After the columns were made or the rows rebuilt: column 0 of `view`, headed `heading` and its width
    // stored under `option`, is made as wide as the names need (at least its shown default, at most twice
    // that), unless the stored width is not the default or the user resized the column since the last fit.
    void Fit(wxDataViewCtrl* view, const wxString& heading, int option);
    // After the columns were made anew: the next fit starts from the shown default.
    void Forget() { m_fitted = -1; }
    // The width to store for that column: the default while the column is as fitted.
    int WidthToStore(const wxDataViewCtrl* view, const wxString& heading, int option) const;

private:
    TreeRowName m_nameOf;
    int m_fitted = -1;
};
