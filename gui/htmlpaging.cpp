#include "gui/htmlpaging.h"

#include <wx/html/htmlcell.h>
#include <wx/html/m_templ.h>

#include <algorithm>
#include <climits>
#include <unordered_map>
#include <vector>

namespace
{
const char* const kOpen = "<paged>";
const char* const kClose = "</paged>";

// Whether the toolkit may split `cell` over two pages (a protected flag of every cell).
struct CCellFlags : wxHtmlCell
{
    static bool CanLiveOnPagebreak(const wxHtmlCell& cell)
    {
        return cell.*(&CCellFlags::m_CanLiveOnPagebreak);
    }
};

bool Crosses(const wxHtmlCell& cell, int pagebreak)
{
    return cell.GetPosY() < pagebreak && cell.GetPosY() + cell.GetHeight() > pagebreak;
}

// The children of a container of many, in their order, with what lets a search go straight to those a
// break may cross: the greatest bottom (top plus height) of each child and those before it, the least
// top of each child and those after it. Made for one layout of the container (its size).
struct TChildren
{
    wxSize size;
    std::vector<const wxHtmlCell*> cells;
    std::vector<int> bottomSoFar; // the greatest bottom of cells[0..i]
    std::vector<int> topFromHere; // the least top of cells[i..]
};

// Containers with fewer children are searched child by child.
const size_t kIndexedChildren = 16;

class CPagedCell : public wxHtmlContainerCell
{
public:
    explicit CPagedCell(wxHtmlContainerCell* parent) : wxHtmlContainerCell(parent) {}

    bool AdjustPagebreak(int* pagebreak, int pageHeight) const override
    {
        return AdjustInside(*this, pagebreak, pageHeight);
    }

private:
    // The toolkit's search of a container (each child in turn, the break moved up by any of them),
    // asking only the children the break crosses: the others leave it where it is.
    bool AdjustInside(const wxHtmlCell& container, int* pagebreak, int pageHeight) const
    {
        bool moved = false;
        int inner = *pagebreak - container.GetPosY();
        const auto ask = [&](const wxHtmlCell& cell)
        {
            if (!Crosses(cell, inner))
                return;
            const bool split = !cell.IsTerminalCell() && CCellFlags::CanLiveOnPagebreak(cell);
            if (split ? AdjustInside(cell, &inner, pageHeight) : cell.AdjustPagebreak(&inner, pageHeight))
                moved = true;
        };
        if (const TChildren* children = ChildrenOf(container))
        {
            // Those before `first` end above the break, those from `last` on start below it; a break
            // moved up stays above the latter, and the former were passed.
            const auto& bottoms = children->bottomSoFar;
            const auto& tops = children->topFromHere;
            const size_t first = std::upper_bound(bottoms.begin(), bottoms.end(), inner) - bottoms.begin();
            const size_t last = std::lower_bound(tops.begin(), tops.end(), inner) - tops.begin();
            for (size_t i = first; i < last; ++i)
                ask(*children->cells[i]);
        }
        else
        {
            for (const wxHtmlCell* cell = container.GetFirstChild(); cell; cell = cell->GetNext())
                ask(*cell);
        }
        if (moved)
            *pagebreak = inner + container.GetPosY();
        return moved;
    }

    // The index of a container of many children, made on the first search of its layout; null for a
    // container of few.
    const TChildren* ChildrenOf(const wxHtmlCell& container) const
    {
        TChildren& children = m_children[&container];
        const wxSize size(container.GetWidth(), container.GetHeight());
        if (children.size != size || children.cells.empty())
            children = Index(container, size);
        return children.bottomSoFar.empty() ? nullptr : &children;
    }

    static TChildren Index(const wxHtmlCell& container, const wxSize& size)
    {
        TChildren children{size, {}, {}, {}};
        for (const wxHtmlCell* cell = container.GetFirstChild(); cell; cell = cell->GetNext())
            children.cells.push_back(cell);
        if (children.cells.size() < kIndexedChildren)
            return children;
        int bottom = INT_MIN;
        for (const wxHtmlCell* cell : children.cells)
            children.bottomSoFar.push_back(bottom = std::max(bottom, cell->GetPosY() + cell->GetHeight()));
        children.topFromHere.resize(children.cells.size());
        int top = INT_MAX;
        for (size_t i = children.cells.size(); i-- > 0;)
            children.topFromHere[i] = top = std::min(top, children.cells[i]->GetPosY());
        return children;
    }

    mutable std::unordered_map<const wxHtmlCell*, TChildren> m_children;
};
} // namespace

TAG_HANDLER_BEGIN(PAGED, "PAGED")
TAG_HANDLER_CONSTR(PAGED) {}

TAG_HANDLER_PROC(tag)
{
    // In a container of its own between the paragraphs before and after, as a division is.
    m_WParser->CloseContainer();
    auto* paged = new CPagedCell(m_WParser->GetContainer());
    paged->SetAlignHor(m_WParser->GetAlign());
    m_WParser->SetContainer(paged);
    m_WParser->OpenContainer();
    ParseInner(tag);
    m_WParser->CloseContainer();
    m_WParser->CloseContainer();
    m_WParser->OpenContainer();
    return true;
}
TAG_HANDLER_END(PAGED)

TAGS_MODULE_BEGIN(Paging)
TAGS_MODULE_ADD(PAGED)
TAGS_MODULE_END(Paging)

wxString WrapForPaging(const wxString& html)
{
    const wxString lower = html.Lower();
    const size_t body = lower.find("<body");
    const size_t open = body == wxString::npos ? wxString::npos : html.find('>', body);
    const size_t close = lower.rfind("</body>");
    if (open == wxString::npos || close == wxString::npos || close < open)
        return kOpen + html + kClose;
    return html.substr(0, open + 1) + kOpen + html.substr(open + 1, close - open - 1) + kClose +
           html.substr(close);
}
