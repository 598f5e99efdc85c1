// Which texts of a date picker's field are dates, in the picker's own form (four-digit and two-digit
// years), and a year written out in a field of two-digit years.
#include "gui/datetyping.h"

#include "tests/support/date_typing.h"

#include <gtest/gtest.h>
#include <wx/datectrl.h>
#include <wx/frame.h>

namespace
{
// The picker's text of 13 February 2027 with the day put to `dayText`.
wxString WithDay(wxDatePickerCtrl* picker, const char* dayText)
{
    const wxDateTime shown = picker->GetValue();
    picker->SetValue(wxDateTime(13, wxDateTime::Feb, 2027));
    wxString text = DateText(picker)->GetValue();
    picker->SetValue(shown);
    text.Replace("13", dayText);
    return text;
}
} // namespace

TEST(DateTypingTest, OnlyARealDayInThePickersFormIsADate)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "dates");
    for (long style : {long(wxDP_DROPDOWN), long(wxDP_DROPDOWN | wxDP_SHOWCENTURY)})
    {
        auto* picker = new wxDatePickerCtrl(frame, wxID_ANY, wxDateTime(5, wxDateTime::Mar, 2026),
                                            wxDefaultPosition, wxDefaultSize, style);
        CDateTyping typing;
        typing.Watch(picker);
        ASSERT_NE(DateText(picker), nullptr);
        const struct
        {
            wxString text;
            bool date;
        } cases[] = {
            {WithDay(picker, "13"), true},
            {WithDay(picker, "28"), true},
            {WithDay(picker, "29"), false},
            {WithDay(picker, "31"), false},
            {WithDay(picker, "00"), false},
            {WithDay(picker, "13") + "x", false},
            {"3l.x2", false},
            {"", false},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.text.ToStdString());
            DateText(picker)->ChangeValue(c.text);
            EXPECT_EQ(typing.TakeDate(), c.date);
        }
        // The year written out is taken in a field of two-digit years too, and becomes the picker's day.
        for (const wxDateTime& day :
             {wxDateTime(2, wxDateTime::Jan, 1970), wxDateTime(1, wxDateTime::Jan, 2999)})
        {
            DateText(picker)->ChangeValue(DateTextOf(picker, day));
            EXPECT_TRUE(typing.TakeDate());
            EXPECT_EQ(picker->GetValue().GetDateOnly(), day);
        }
        picker->Destroy();
    }
    frame->Destroy();
}
