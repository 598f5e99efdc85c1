// The scheduled-event editor driven as a user would: next dates from its own controls, the conditions,
// the weekday groups, the yearly view, one-time days in several zones, the checks page by page and a
// write that fails.
#include "dialogs/eventdialog.h"
#include "dialogs/panelshedule.h"
#include "gui/combotree.h"
#include "gui/datelimits.h"

#include "dbengine/eventschedule.h"
#include "dbengine/tables/tablebase.h"
#include "tests/support/date_typing.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/facade_fixture.h"
#include "tests/support/modal_script.h"

#include <wx/datectrl.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

#include <functional>
#include <utility>

namespace
{
// Positions in the editor's "period" list, in the order it shows them. They are not the PERIOD_
// codes that a stored event carries.
enum
{
    PERIOD_CHOICE_ONCE,
    PERIOD_CHOICE_DAY,
    PERIOD_CHOICE_WEEK,
    PERIOD_CHOICE_MONTH,
    PERIOD_CHOICE_YEAR
};
// Position in the "kind" list, where income is 0, expense 1, transfer 2 and the separator 3.
const int kExpensePosition = 1;

// Selecting from code sends no event, so the handlers that refresh the editor would not run. The
// event goes straight to the control's handler and is finished when this returns.
void SendCommand(wxWindow* control, wxEventType type, int value = 0)
{
    wxCommandEvent event(type, control->GetId());
    event.SetEventObject(control);
    event.SetInt(value);
    control->GetEventHandler()->ProcessEvent(event);
}

// What a user does inside the open editor.
class EditorUser
{
public:
    // Borrows the dialog: an EditorUser must not outlive the Edit call it works in.
    explicit EditorUser(CEventDialog* dialog) : m_dialog(dialog) {}

    template <class T> T* Find(const char* name) const { return Field<T>(m_dialog, name); }
    CComboTree* Tree(const char* side) const
    {
        // The cast is unchecked, so `side` must name a combo whose popup is a tree: "source" or
        // "dest".
        return static_cast<CComboTree*>(Find<wxComboCtrl>(side)->GetPopupControl());
    }
    void Choose(const char* name, int position) const
    {
        auto* choice = Find<wxChoice>(name);
        // The selection is in place before the event goes out, and the event carries the same
        // position, so a handler may read either.
        choice->SetSelection(position);
        SendCommand(choice, wxEVT_CHOICE, position);
    }
    void Pick(const char* side, int uid) const
    {
        // Records are picked by UID, so tests don't depend on where the tree places them.
        Tree(side)->SelectById(uid);
        SendCommand(Find<wxComboCtrl>(side), wxEVT_COMBOBOX);
    }
    void TickBox(const char* name, bool value = true) const { Tick(m_dialog, name, value); }
    void Radio(const char* name) const
    {
        auto* radio = Find<wxRadioButton>(name);
        radio->SetValue(true);
        SendCommand(radio, wxEVT_RADIOBUTTON, 1);
    }
    void SetDate(const char* name, const wxDateTime& date) const
    {
        // Sets the value without sending an event; the editor has to read the picker itself when
        // OK is pressed.
        Find<wxDatePickerCtrl>(name)->SetValue(date);
    }
    void Press(const char* name) const
    {
        auto* button = Find<wxButton>(name);
        // Sent directly to the handler, so it also arrives when the button is disabled, where a
        // real click would not. The yearly test uses this to press an arrow at the end of its
        // range.
        SendCommand(button, wxEVT_BUTTON);
    }
    bool Ticked(const char* name) const { return Find<wxCheckBox>(name)->GetValue(); }
    bool Shown(const char* name) const { return Find<wxWindow>(name)->IsShown(); }
    bool Enabled(const char* name) const { return Find<wxWindow>(name)->IsEnabled(); }
    // Page 0 holds the payment, page 1 the schedule and page 2 the conditions; a refused OK is
    // expected to leave the faulty page selected.
    int Page() const { return m_dialog->GetNotebook()->GetSelection(); }
    void Ok() const { ClickButton(m_dialog, wxID_OK); }

private:
    CEventDialog* m_dialog;
};

// 00:00 local on a day of 2026.
wxDateTime Day2026(int month, int day)
{
    return Local(2026, month, day);
}
} // namespace

// Fixes the day and adds the accounts and articles that tests pick from. A test hands Run a lambda
// that fills in the editor through an EditorUser, then looks at the stored event, at the text and
// page of a refusal, or at values the lambda copied out while the editor was open.
class EventDialogTest : public JurnalDbTest
{
protected:
    void SetUp() override
    {
        JurnalDbTest::SetUp();
        // Dates expected in the tests are worked out from this day unless a test sets its own.
        // Today itself is not taken by a repeating schedule, so a weekly Wednesday gives the 25th.
        SetNowForTesting(Local(2026, 3, 18, 10)); // a Wednesday
        m_dollar = AddMoney(L"Доллар", "USD", 30, 1);
        m_cash = AddAccount(L"Кошелёк");
        m_dollars = AddAccount(L"Доллары", m_dollar);
        m_food = AddBill(L"Еда", BILL_EXPENSE);
        m_salary = AddBill(L"Зарплата", BILL_INCOME);
        m_friend = AddBill(L"Иванов", BILL_CREDIT | BILL_INCOME | BILL_EXPENSE);
    }

    // Runs Edit with `act` inside the open dialog; the dialog is cancelled if `act` left it open. True
    // when Edit returned true; `stillOpen` tells whether OK was refused.
    bool Run(TEvent* event, const std::function<void(EditorUser&)>& act, const TOperation* templ = nullptr,
             bool* stillOpen = nullptr)
    {
        // Made on the heap and released with Destroy, which puts off the deletion until events
        // still queued for the dialog are done with.
        auto* dialog = new CEventDialog(m_frame);
        // Queued before Edit blocks, so it runs inside the editor's modal loop. `stillOpen` is
        // captured as a pointer, which lets the result reach the caller's variable.
        dialog->CallAfter(
            [dialog, act, stillOpen]
            {
                EditorUser user(dialog);
                act(user);
                // Read before the cancel below, after which the dialog would count as closed
                // either way.
                if (stillOpen)
                    *stillOpen = dialog->IsModal();
                if (dialog->IsModal())
                    dialog->EndModal(wxID_CANCEL);
            });
        // A null event makes Edit add a new one, while an existing one is changed in place.
        const bool stored = dialog->Edit(event, templ);
        dialog->Destroy();
        return stored;
    }

public:
    // The event page filled for a weekly-or-other expense from the wallet to food.
    void FillExpense(EditorUser& user, const wxString& name = L"Обеды") const
    {
        // Public, unlike the rest of the fixture, because lambdas call this through an
        // EventDialogTest reference, and a derived test class has no access to protected members
        // that way.
        user.Find<wxTextCtrl>("name")->SetValue(name);
        user.Choose("kind", kExpensePosition);
        user.Pick("source", m_cash);
        user.Pick("dest", m_food);
        user.Find<wxTextCtrl>("amount")->SetValue("60.00");
    }

protected:
    // New events go to the end of the table, so the last one is the one just stored. The pointer
    // is null while there are none.
    const TEvent* LastEvent() const { return GetEventCount() ? GetEvent(GetEventCount() - 1) : nullptr; }

    int m_dollar = 0, m_cash = 0, m_dollars = 0, m_food = 0, m_salary = 0, m_friend = 0;
};

// Each case stores an event through the controls alone and checks both the mask it left and the
// first day worked out from it. That day is a local midnight, and for the repeating cases it lies
// after today.
TEST_F(EventDialogTest, NextDatesComeFromTheEditorsControls)
{
    // Comes before the table of cases, because Local turns days into moments by the zone in force
    // when it is called.
    ScopedTimeZone berlin("Europe/Berlin");
    struct Case
    {
        const char* what;
        wxDateTime today;
        std::function<void(EditorUser&)> schedule;
        char period;
        // What it holds depends on the period: the weekdays for a week, the days for a month,
        // January's days for a year, the step for daily events and the day number for a one-time
        // payment.
        int32_t mask0;
        wxDateTime next;
    };
    const Case cases[] = {
        {"weekly Monday from a Wednesday", Local(2026, 3, 18, 10),
         [](EditorUser& u)
         {
             // Weekdays run down from Monday at bit 6 (64) to Sunday at bit 0 (1). The first
             // Monday after Wednesday the 18th is the 23rd.
             u.Choose("period", PERIOD_CHOICE_WEEK);
             u.TickBox("monday");
         },
         PERIOD_WEEK, 64, Day2026(3, 23)},
        {"working days from a Wednesday", Local(2026, 3, 18, 10),
         [](EditorUser& u)
         {
             // Monday to Friday add up to 64 + 32 + 16 + 8 + 4 = 124. Today is a working day but
             // is passed over, so Thursday the 19th is next.
             u.Choose("period", PERIOD_CHOICE_WEEK);
             u.TickBox("workdays");
         },
         PERIOD_WEEK, 124, Day2026(3, 19)},
        {"weekend from a Wednesday", Local(2026, 3, 18, 10),
         [](EditorUser& u)
         {
             // Saturday is 2 and Sunday 1, together 3. The nearer of the two is Saturday the 21st.
             u.Choose("period", PERIOD_CHOICE_WEEK);
             u.TickBox("weekends");
         },
         PERIOD_WEEK, 3, Day2026(3, 21)},
        {"monthly day 31 from 31 January", Local(2026, 1, 31, 10),
         [](EditorUser& u)
         {
             // Today is a 31st and is passed over, and February has none, so the search must go on
             // to 31 March and not settle for the last day of February.
             u.Choose("period", PERIOD_CHOICE_MONTH);
             u.TickBox("day31");
         },
         PERIOD_MONTH, 1 << 30, Day2026(3, 31)},
        {"yearly 29 February", Local(2026, 3, 18, 10),
         [](EditorUser& u)
         {
             u.Choose("period", PERIOD_CHOICE_YEAR);
             // One press goes from January to February, where the 29th is ticked. January's mask
             // stays 0, and the next 29 February is in 2028.
             u.Press("next");
             u.TickBox("day29");
         },
         PERIOD_YEAR, 0, Local(2028, 2, 29)},
        {"daily step 7", Local(2026, 3, 18, 10),
         [](EditorUser& u)
         {
             u.Choose("period", PERIOD_CHOICE_DAY);
             u.Find<wxSpinCtrl>("step")->SetValue(7);
         },
         PERIOD_DAY, 7, Day2026(3, 25)},
        {"daily over the clock change keeps midnight", Local(2026, 3, 28, 10),
         [](EditorUser& u)
         {
             // The clocks go forward in Berlin on 29 March 2026, so that day has 23 hours. Adding
             // 48 hours to midnight of the 28th would give 01:00 on the 30th; adding two calendar
             // days gives midnight.
             u.Choose("period", PERIOD_CHOICE_DAY);
             u.Find<wxSpinCtrl>("step")->SetValue(2);
         },
         PERIOD_DAY, 2, Day2026(3, 30)},
        {"one-time today", Local(2026, 3, 18, 10), [](EditorUser&) {}, PERIOD_ONCE,
         EventDateToDay(Day2026(3, 18)), Day2026(3, 18)},
    };
    for (const Case& c : cases)
    {
        // Set before the editor is built, so its default date and the computed day both start from
        // the case's own today.
        SetNowForTesting(c.today);
        const bool stored = Run(nullptr,
                                [&](EditorUser& user)
                                {
                                    // The event is named after its case, and the name check below
                                    // then proves that LastEvent is this case's event and not an
                                    // earlier one.
                                    FillExpense(user, c.what);
                                    c.schedule(user);
                                    user.Ok();
                                });
        ASSERT_TRUE(stored) << c.what;
        const TEvent* event = LastEvent();
        ASSERT_NE(event, nullptr);
        EXPECT_EQ(event->NAME, c.what);
        EXPECT_EQ(event->PERIOD, c.period) << c.what;
        EXPECT_EQ(event->MASK[0], c.mask0) << c.what;
        EXPECT_EQ(event->NEXT, c.next) << c.what << ": " << event->NEXT.FormatISOCombined().c_str();
        EXPECT_EQ(event->NEXT.GetHour(), 0) << c.what;
        EXPECT_EQ(event->STATUS, 0);
        EXPECT_EQ(event->TYPE, OPER_EXPENSE);
        EXPECT_EQ(event->SUMM, 6000);
    }
    // Events are stored in the order of the cases, so index 4 is the yearly one. Months count from
    // 0 and days from bit 0.
    EXPECT_EQ(GetEvent(4)->MASK[1], 1 << 28); // 29 February in February's mask
}

// Stores an event under each condition, then carries out payments until the counted and the summed
// event end, and last looks at how the editor shows a total that has been overspent.
TEST_F(EventDialogTest, ConditionsAreStoredAndEndTheEvent)
{
    auto daily = [](EditorUser& u)
    {
        u.Choose("period", PERIOD_CHOICE_DAY);
        u.Radio("dates");
        u.SetDate("from", Day2026(3, 10));
        u.SetDate("to", Day2026(3, 20));
    };
    struct Range
    {
        wxDateTime today;
        wxDateTime next;
    };
    // Seen from 1 March, the first day is the start of the range, the 10th. Seen from the 20th,
    // today is passed over and the 21st lies past the end, so the event is stored already
    // finished, with no next date.
    for (const Range& r :
         {Range{Local(2026, 3, 1, 9), Day2026(3, 10)}, Range{Local(2026, 3, 20, 9), wxDateTime()}})
    {
        SetNowForTesting(r.today);
        ASSERT_TRUE(Run(nullptr,
                        [&](EditorUser& u)
                        {
                            FillExpense(u);
                            daily(u);
                            u.Ok();
                        }));
        EXPECT_EQ(LastEvent()->CONDITION, COND_DATES);
        EXPECT_EQ(LastEvent()->COND1, Day2026(3, 10));
        EXPECT_EQ(LastEvent()->COND2, Day2026(3, 20));
        // Whether there is a date is compared first, since an invalid date has no day to compare.
        EXPECT_EQ(LastEvent()->NEXT.IsValid(), r.next.IsValid());
        if (r.next.IsValid())
        {
            EXPECT_EQ(LastEvent()->NEXT, r.next);
        }
    }

    SetNowForTesting(Local(2026, 3, 18, 10));
    ASSERT_TRUE(Run(nullptr,
                    [&](EditorUser& u)
                    {
                        FillExpense(u, L"Один раз по счёту");
                        u.Choose("period", PERIOD_CHOICE_DAY);
                        u.Radio("count");
                        u.Find<wxSpinCtrl>("times")->SetValue(1);
                        u.Ok();
                    }));
    // The UID is kept and not the pointer, because more events are added before this one is used
    // again.
    const int counted = LastEvent()->UID;
    EXPECT_EQ(LastEvent()->CONDITION, COND_COUNT);
    EXPECT_EQ(LastEvent()->COND0, 1);

    ASSERT_TRUE(Run(nullptr,
                    [&](EditorUser& u)
                    {
                        FillExpense(u, L"До суммы");
                        u.Choose("period", PERIOD_CHOICE_DAY);
                        u.Radio("sum");
                        // Typed with a comma, while FillExpense types its amount with a point: the
                        // editor has to read both. 100,00 is stored as 10000.
                        u.Find<wxTextCtrl>("total")->SetValue("100,00");
                        u.Ok();
                    }));
    const int summed = LastEvent()->UID;
    EXPECT_EQ(LastEvent()->CONDITION, COND_SUM);
    EXPECT_DOUBLE_EQ(LastEvent()->COND3, 10000);

    // Carries out one payment without the reminder dialog: the operation is made from the event,
    // stored, and then committed, which updates the condition and moves the event on. It must
    // return void, because ASSERT leaves the function with a plain return.
    auto execute = [](int uid)
    {
        TOperation* op = NewEventOperation(*FindEvent(uid));
        ASSERT_NE(op, nullptr);
        ASSERT_TRUE(UpdateOperation(op));
        ASSERT_TRUE(CommitEventExecution(uid, op));
    };
    // The count was 1, so this payment uses it up and no next date remains.
    execute(counted);
    EXPECT_FALSE(FindEvent(counted)->NEXT.IsValid());
    // The first payment leaves 10000 - 6000 = 4000, and the event goes on although that is less
    // than a full payment. The second leaves 4000 - 6000 = -2000, and the event ends.
    execute(summed);
    EXPECT_DOUBLE_EQ(FindEvent(summed)->COND3, 4000);
    EXPECT_TRUE(FindEvent(summed)->NEXT.IsValid());
    execute(summed);
    EXPECT_FALSE(FindEvent(summed)->NEXT.IsValid());

    // The remaining total shows back as money; the further controls follow the radio.
    bool totalEnabled = false, timesEnabled = true, datesEnabled = true;
    wxString total;
    Run(FindEvent(summed),
        [&](EditorUser& u)
        {
            total = u.Find<wxTextCtrl>("total")->GetValue();
            totalEnabled = u.Enabled("total");
            timesEnabled = u.Enabled("times");
            datesEnabled = u.Enabled("from") || u.Enabled("to");
        });
    // The -2000 left over is shown as it stands and not cut off at zero.
    EXPECT_EQ(total, "-20.00");
    EXPECT_TRUE(totalEnabled);
    EXPECT_FALSE(timesEnabled);
    EXPECT_FALSE(datesEnabled);
}

// A group box and its days must agree in both directions: ticking a group ticks its days, and a
// group is ticked exactly when its last missing day is.
TEST_F(EventDialogTest, WeekdayGroupsFollowTheirDays)
{
    struct Step
    {
        const char* box;
        bool value;
        bool workdays;
        bool weekends;
    };
    // The steps build on each other. Unticking Saturday alone drops the weekend group, "workdays"
    // comes on only with Friday, the fifth day, and unticking it leaves the weekend as it was.
    const Step steps[] = {
        {"weekends", true, false, true}, {"saturday", false, false, false}, {"saturday", true, false, true},
        {"monday", true, false, true},   {"tuesday", true, false, true},    {"wednesday", true, false, true},
        {"thursday", true, false, true}, {"friday", true, true, true},      {"workdays", false, false, true},
    };
    // Collects the boxes after which a group was wrong, so one run of the editor reports on the
    // whole sequence.
    std::vector<std::string> wrong;
    bool saturdayAndSunday = false, noWorkday = false;
    Run(nullptr,
        [&](EditorUser& u)
        {
            u.Choose("period", PERIOD_CHOICE_WEEK);
            for (const Step& s : steps)
            {
                u.TickBox(s.box, s.value);
                if (u.Ticked("workdays") != s.workdays || u.Ticked("weekends") != s.weekends)
                    wrong.push_back(s.box);
                if (std::string(s.box) == "weekends")
                    saturdayAndSunday = u.Ticked("saturday") && u.Ticked("sunday");
            }
            noWorkday = !u.Ticked("monday") && !u.Ticked("friday");
        });
    // The text after << is evaluated only if the check fails, and then the list has a first
    // element.
    EXPECT_TRUE(wrong.empty()) << wrong.front();
    EXPECT_TRUE(saturdayAndSunday);
    EXPECT_TRUE(noWorkday);

    // Stored masks load back with their groups.
    struct Load
    {
        int32_t mask;
        bool workdays, weekends, monday, saturday;
    };
    for (const Load& l : {Load{124, true, false, true, false}, Load{3, false, true, false, true}})
    {
        // The record is only shown: it is not passed to UpdateEvent, and the editor is cancelled.
        TEvent* event = NewEvent();
        event->PERIOD = PERIOD_WEEK;
        event->MASK[0] = l.mask;
        Load seen{};
        Run(event,
            [&](EditorUser& u) {
                // The mask is copied from the case to fill the struct; the four flags after it are
                // what the editor showed.
                seen = {l.mask, u.Ticked("workdays"), u.Ticked("weekends"), u.Ticked("monday"),
                        u.Ticked("saturday")};
            });
        EXPECT_EQ(seen.workdays, l.workdays) << l.mask;
        EXPECT_EQ(seen.weekends, l.weekends) << l.mask;
        EXPECT_EQ(seen.monday, l.monday) << l.mask;
        EXPECT_EQ(seen.saturday, l.saturday) << l.mask;
    }
}

// Walks the arrows from January to December. Each month must keep its own ticks, hide the days it
// does not have and stop at the ends of the year. The same event is then turned into a monthly
// one.
TEST_F(EventDialogTest, TheYearlyViewShowsOneMonthAtATime)
{
    bool day31InApril = true, day31InMay = false;
    wxString januaryLabel, aprilLabel, afterPrevInJanuary, afterNextInDecember;
    int32_t aprilMask = -1, aprilMaskAfterTick = -1;
    bool monthlyKeepsTicks = false;
    std::pair<bool, bool> arrowsInJanuary, arrowsInApril, arrowsInDecember;
    bool monthEnabled = true;
    wxString monthTip;
    ASSERT_TRUE(Run(
        nullptr,
        [&](EditorUser& u)
        {
            FillExpense(u);
            u.Choose("period", PERIOD_CHOICE_YEAR);
            januaryLabel = u.Find<wxButton>("month")->GetLabel();
            arrowsInJanuary = {u.Enabled("prev"), u.Enabled("next")};
            // The arrow is off in January, but Press reaches its handler all the same, so this
            // checks that the handler itself stays at January.
            u.Press("prev");
            afterPrevInJanuary = u.Find<wxButton>("month")->GetLabel();
            u.TickBox("day31");
            // Three steps from January: April, which has no 31st.
            for (int i = 0; i < 3; ++i)
                u.Press("next");
            aprilLabel = u.Find<wxButton>("month")->GetLabel();
            arrowsInApril = {u.Enabled("prev"), u.Enabled("next")};
            day31InApril = u.Shown("day31");
            // The panel is the checkbox's grandparent, and index 3 is April. Read before April is
            // ticked, it shows that January's 31st was not carried over.
            aprilMask =
                static_cast<CPanelShedule*>(u.Find<wxWindow>("day31")->GetGrandParent())->GetMonthMasks()[3];
            u.TickBox("day30");
            // Day 30 is bit 29.
            aprilMaskAfterTick =
                static_cast<CPanelShedule*>(u.Find<wxWindow>("day31")->GetGrandParent())->GetMonthMasks()[3];
            u.Press("next");
            day31InMay = u.Shown("day31");
            // Seven presses reach December from May. The other three check that the view stops
            // there and does not wrap round to January.
            for (int i = 0; i < 10; ++i)
                u.Press("next");
            afterNextInDecember = u.Find<wxButton>("month")->GetLabel();
            arrowsInDecember = {u.Enabled("prev"), u.Enabled("next")};
            monthEnabled = u.Enabled("month");
            monthTip = u.Find<wxButton>("month")->GetToolTipText();
            u.Ok();
        }));
    EXPECT_EQ(januaryLabel, L"Январь");
    EXPECT_EQ(afterPrevInJanuary, L"Январь");
    EXPECT_EQ(aprilLabel, L"Апрель");
    EXPECT_FALSE(day31InApril);
    EXPECT_TRUE(day31InMay);
    EXPECT_EQ(aprilMask, 0);
    EXPECT_EQ(aprilMaskAfterTick, 1 << 29);
    EXPECT_EQ(afterNextInDecember, L"Декабрь");
    // The arrow with no month behind it is off; the name itself is no command.
    EXPECT_EQ(arrowsInJanuary, std::make_pair(false, true));
    EXPECT_EQ(arrowsInApril, std::make_pair(true, true));
    EXPECT_EQ(arrowsInDecember, std::make_pair(true, false));
    EXPECT_FALSE(monthEnabled);
    EXPECT_EQ(monthTip, L"Месяц выбирается стрелками");
    const TEvent* yearly = LastEvent();
    EXPECT_EQ(yearly->MASK[0], 1 << 30);
    EXPECT_EQ(yearly->MASK[3], 1 << 29);
    // Seen from 18 March, 31 January has passed for this year, so 30 April comes first.
    EXPECT_EQ(yearly->NEXT, Day2026(4, 30));

    // Back to monthly: the ticks of the month shown stay and become the monthly mask.
    ASSERT_TRUE(Run(FindEvent(yearly->UID),
                    [&](EditorUser& u)
                    {
                        // The editor opens on January, where the 31st is ticked, so that tick
                        // becomes the monthly mask. April's 30th is dropped, and its mask must be
                        // cleared.
                        u.Choose("period", PERIOD_CHOICE_MONTH);
                        monthlyKeepsTicks = u.Ticked("day31") && u.Shown("day31") && !u.Ticked("day30");
                        u.Ok();
                    }));
    EXPECT_TRUE(monthlyKeepsTicks);
    EXPECT_EQ(LastEvent()->PERIOD, PERIOD_MONTH);
    EXPECT_EQ(LastEvent()->MASK[0], 1 << 30);
    EXPECT_EQ(LastEvent()->MASK[3], 0);
}

TEST_F(EventDialogTest, AOneTimeDayReadsBackInEveryZone)
{
    for (const char* zone : {"Europe/Moscow", "America/New_York", "UTC"})
    {
        SCOPED_TRACE(zone);
        // In force before the clock is set and the dates are built, because the same day is a
        // different moment in each zone.
        ScopedTimeZone guard(zone);
        SetNowForTesting(Local(2026, 3, 1, 10));
        ASSERT_TRUE(Run(nullptr,
                        [&](EditorUser& u)
                        {
                            FillExpense(u, zone);
                            u.SetDate("date", Day2026(3, 15));
                            u.Ok();
                        }));
        const int uid = LastEvent()->UID;
        // Moscow's number is one lower because its midnight is 21:00 UTC on the 14th. In New York
        // and UTC, midnight of the 15th still falls on the 15th in UTC.
        EXPECT_EQ(LastEvent()->MASK[0], std::string(zone) == "Europe/Moscow" ? 46095 : 46096);
        EXPECT_EQ(LastEvent()->NEXT, Day2026(3, 15));
        wxDateTime shown;
        Run(FindEvent(uid), [&](EditorUser& u) { shown = u.Find<wxDatePickerCtrl>("date")->GetValue(); });
        // Only the day is compared, whatever time of day the picker gives with it.
        EXPECT_EQ(shown.GetDateOnly(), Day2026(3, 15));
    }
}

// For each page, OK has to leave the editor open on the page at fault with its message shown and
// no event added.
TEST_F(EventDialogTest, EachPageRefusesWhatItCannotStore)
{
    // 30 February is stored through the table and not through the controls. Bit 29 of February's
    // mask is that day, and an event with nothing else ticked has no next date.
    TEvent* impossible = NewEvent();
    impossible->NAME = L"Тридцатое февраля";
    impossible->TYPE = OPER_EXPENSE;
    impossible->SOURCE = m_cash;
    impossible->DEST = m_food;
    impossible->PERIOD = PERIOD_YEAR;
    impossible->MASK[1] = 1 << 29;
    ASSERT_TRUE(UpdateEvent(impossible));
    const int impossibleUid = impossible->UID;

    struct Case
    {
        const char* what;
        bool edit;
        // These lambdas capture nothing, so the fixture comes in as an argument for those that
        // need FillExpense.
        std::function<void(EventDialogTest&, EditorUser&)> act;
        const wchar_t* message;
        int page;
    };
    const Case cases[] = {
        {"empty name", false, [](EventDialogTest&, EditorUser&) {}, L"Название события не может быть пустым",
         0},
        {"separator", false,
         [](EventDialogTest&, EditorUser& u)
         {
             u.Find<wxTextCtrl>("name")->SetValue("x");
             // The separator can be selected in the list but is no kind of operation.
             u.Choose("kind", 3);
         },
         L"Выберите тип операции", 0},
        {"no source", false,
         [](EventDialogTest&, EditorUser& u)
         {
             u.Find<wxTextCtrl>("name")->SetValue("x");
             // The name and the kind are valid here, so the check gets as far as the source.
             u.Choose("kind", kExpensePosition);
         },
         L"Выберите источник", 0},
        {"amount", false,
         [](EventDialogTest& t, EditorUser& u)
         {
             t.FillExpense(u);
             u.Find<wxTextCtrl>("amount")->SetValue("12..5");
         },
         L"Введите правильную сумму", 0},
        {"weekly without a day", false,
         [](EventDialogTest& t, EditorUser& u)
         {
             t.FillExpense(u);
             // The switch to weekly leaves no weekday ticked.
             u.Choose("period", PERIOD_CHOICE_WEEK);
         },
         L"Должен быть выбран хотя бы один день", 1},
        {"yearly on 30 February only", true, [](EventDialogTest&, EditorUser&) {},
         L"Выбранные дни не встречаются ни в одном году", 1},
        {"range backwards", false,
         [](EventDialogTest& t, EditorUser& u)
         {
             t.FillExpense(u);
             u.Radio("dates");
             // One day the wrong way round, the smallest range that has to be refused.
             u.SetDate("from", Day2026(5, 11));
             u.SetDate("to", Day2026(5, 10));
         },
         L"Начало периода должно быть ранее его окончания", 2},
        {"total", false,
         [](EventDialogTest& t, EditorUser& u)
         {
             t.FillExpense(u);
             u.Radio("sum");
             u.Find<wxTextCtrl>("total")->SetValue("abc");
         },
         L"Введите правильную сумму", 2},
    };
    for (const Case& c : cases)
    {
        // Counted for each case, since the impossible event is already in the table.
        const int events = GetEventCount();
        int page = -1;
        bool open = false;
        wxString message; // read while the editor is open: the message goes with it
        const bool stored = Run(
            c.edit ? FindEvent(impossibleUid) : nullptr,
            [&](EditorUser& u)
            {
                c.act(*this, u);
                u.Ok();
                page = u.Page();
                message = StatusText();
            },
            nullptr, &open);
        EXPECT_FALSE(stored) << c.what;
        EXPECT_TRUE(open) << c.what;
        EXPECT_EQ(message, c.message) << c.what;
        EXPECT_EQ(page, c.page) << c.what;
        EXPECT_EQ(GetEventCount(), events) << c.what;
    }
    EXPECT_FALSE(FindEvent(impossibleUid)->NEXT.IsValid());

    // A range of one day passes.
    ASSERT_TRUE(Run(nullptr,
                    [&](EditorUser& u)
                    {
                        FillExpense(u);
                        u.Choose("period", PERIOD_CHOICE_DAY);
                        u.Radio("dates");
                        // The start may equal the end: the range then holds one day, and that day
                        // is the next date.
                        u.SetDate("from", Day2026(5, 10));
                        u.SetDate("to", Day2026(5, 10));
                        u.Ok();
                    }));
    EXPECT_EQ(LastEvent()->NEXT, Day2026(5, 10));
}

TEST_F(EventDialogTest, AOneTimeDateBeforeTodayIsRefusedOnTheDate)
{
    // Today is Wednesday 18 March 2026, 10:00: an earlier day would finish the payment at once.
    struct Case
    {
        const char* what;
        wxDateTime date;
        bool stored;
    } cases[] = {
        {"a year ago", Local(2025, 3, 18), false},
        {"yesterday", Day2026(3, 17), false},
        {"today", Day2026(3, 18), true},
        {"tomorrow", Day2026(3, 19), true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const int events = GetEventCount();
        int page = -1;
        bool open = false, focusOnDate = false;
        wxString message;
        const bool stored = Run(
            nullptr,
            [&](EditorUser& u)
            {
                // Clears what an earlier case may have left, so the message read below belongs to
                // this OK.
                m_frame->SetStatusText(wxString());
                FillExpense(u, c.what);
                u.SetDate("date", c.date);
                u.Ok();
                page = u.Page();
                message = StatusText();
                wxWindow* date = u.Find<wxDatePickerCtrl>("date");
                // The focus may be in a window inside the picker, so the search climbs from the
                // focused window through its parents until it meets the picker or runs out.
                for (wxWindow* w = wxWindow::FindFocus(); w && !focusOnDate; w = w->GetParent())
                    focusOnDate = w == date;
            },
            nullptr, &open);
        EXPECT_EQ(stored, c.stored);
        EXPECT_EQ(open, !c.stored);
        if (c.stored)
        {
            EXPECT_EQ(LastEvent()->NAME, c.what);
            EXPECT_EQ(LastEvent()->NEXT, c.date);
            // The checks below are for a refusal and would fail for an event that was stored.
            continue;
        }
        EXPECT_EQ(GetEventCount(), events);
        EXPECT_EQ(message, L"Дата разового платежа не может быть раньше сегодняшней");
        EXPECT_EQ(page, 1);
        EXPECT_TRUE(focusOnDate);
    }
}

// Days the table files cannot hold, typed into each date of the editor, are refused at that date with
// nothing stored; days they hold are taken.
TEST_F(EventDialogTest, ADayTheFilesCannotHoldIsRefusedAtItsDate)
{
    struct Case
    {
        const char* field; // "date" of a one-time payment, or a bound of the dates condition
        wxDateTime day;
        bool stored;
    } cases[] = {
        {"date", Local(1969, 12, 31), false}, {"date", Local(2038, 1, 20), false},
        {"date", Local(2999, 1, 1), false},   {"date", Local(2038, 1, 18), true},
        {"from", Local(1969, 12, 31), false}, {"to", Local(2999, 1, 1), false},
        {"to", Local(2038, 1, 20), false},    {"to", Local(2038, 1, 18), true},
    };
    for (const Case& c : cases)
    {
        const std::string field = c.field;
        SCOPED_TRACE(field + " " + c.day.FormatISODate().ToStdString());
        const int events = GetEventCount();
        int page = -1;
        bool open = false, focusAtDate = false;
        wxString message;
        const bool stored = Run(
            nullptr,
            [&](EditorUser& u)
            {
                // Field and day together give each case a name of its own, since several cases
                // share the same field.
                FillExpense(u, field + c.day.FormatISODate().ToStdString());
                if (field != "date")
                {
                    u.Choose("period", PERIOD_CHOICE_DAY);
                    u.Radio("dates");
                    // The other bound is an ordinary day in the right order (1969 to 2026, or 2026
                    // to 2999), so the refusal can come only from the bound under test.
                    u.SetDate(field == "from" ? "to" : "from", Day2026(3, 18));
                }
                auto* picker = u.Find<wxDatePickerCtrl>(c.field);
                // Typed as a user would and not set through SetDate, so the text passes through
                // the control's own input.
                TypeDate(picker, c.day);
                // Cleared after the typing, so that the message read is the one OK gives.
                m_frame->SetStatusText(wxString());
                u.Ok();
                page = u.Page();
                message = StatusText();
                wxWindow* focus = wxWindow::FindFocus();
                focusAtDate = focus && (focus == picker || picker->IsDescendant(focus));
            },
            nullptr, &open);
        EXPECT_EQ(stored, c.stored);
        if (c.stored)
            continue;
        EXPECT_TRUE(open);
        EXPECT_EQ(GetEventCount(), events);
        EXPECT_EQ(message, GetStorableDaysMessage());
        // The date of a one-time payment is on the schedule page, the bounds of a range on the
        // conditions page.
        EXPECT_EQ(page, field == "date" ? 1 : 2);
        EXPECT_TRUE(focusAtDate);
    }
}

// A schedule whose first day lies past what the table files hold is stored ended, and the editor says
// which event ended and why.
TEST_F(EventDialogTest, AScheduleThatLeavesTheFilesDaysEndsAndIsTold)
{
    // Thirty days on from 10 January 2038 is 9 February, three weeks past the last day the files
    // hold.
    SetNowForTesting(Local(2038, 1, 10, 10));
    ModalScript script;
    script.Then([](wxDialog*) { return static_cast<int>(wxID_NONE); }).Then(wxID_OK); // the editor, the news
    // Edit still returns true: the event is stored, only without a next date.
    ASSERT_TRUE(Run(nullptr,
                    [&](EditorUser& u)
                    {
                        FillExpense(u, L"Аренда");
                        u.Choose("period", PERIOD_CHOICE_DAY);
                        u.Find<wxSpinCtrl>("step")->SetValue(30);
                        u.Ok();
                    }));
    EXPECT_FALSE(LastEvent()->NEXT.IsValid());
    ASSERT_EQ(script.GetShown().size(), 2u);
    EXPECT_EQ(script.GetShown()[1].kind, "message");
    EXPECT_TRUE(script.GetShown()[1].text.Contains(L"«Аренда»")) << script.GetShown()[1].text;
    EXPECT_TRUE(script.GetShown()[1].text.Contains(Local(2038, 2, 9).FormatDate()));
}

// Stores a weekly event, marks it finished, and opens it again. OK without a change must work out
// the next date anew and keep the fields the editor does not show. A cancel and a failed write
// must then leave the table with this one event.
TEST_F(EventDialogTest, EditingRecomputesAndAFailedWriteStoresNothing)
{
    ASSERT_TRUE(Run(nullptr,
                    [&](EditorUser& u)
                    {
                        FillExpense(u);
                        u.Choose("period", PERIOD_CHOICE_WEEK);
                        u.TickBox("wednesday");
                        u.Ok();
                    }));
    TEvent* event = GetEvent(0);
    EXPECT_EQ(event->NEXT, Day2026(3, 25)); // today, a Wednesday, is not taken
    // An arbitrary value that a rewritten record would lose.
    event->STATUS = 7;
    event->NEXT = wxDateTime(); // finished
    ASSERT_TRUE(UpdateEvent(event));

    wxString title, name, amount, money;
    int kind = -1;
    ASSERT_TRUE(Run(event,
                    [&](EditorUser& u)
                    {
                        // The notebook's parent is the dialog, so this reads the title, which
                        // differs when an existing event is opened.
                        title = u.Find<wxWindow>("notebook")->GetParent()->GetLabel();
                        name = u.Find<wxTextCtrl>("name")->GetValue();
                        amount = u.Find<wxTextCtrl>("amount")->GetValue();
                        kind = u.Find<wxChoice>("kind")->GetSelection();
                        money = u.Find<wxStaticText>("money")->GetLabel();
                        u.Ok();
                    }));
    EXPECT_EQ(title, L"Изменение события");
    EXPECT_EQ(name, L"Обеды");
    EXPECT_EQ(amount, "60.00");
    EXPECT_EQ(kind, kExpensePosition);
    EXPECT_EQ(money, "RUB");
    EXPECT_EQ(GetEvent(0)->NEXT, Day2026(3, 25)); // due again
    EXPECT_EQ(GetEvent(0)->STATUS, 7);            // kept by an edit

    // Cancel changes nothing; a record that cannot be written keeps the dialog open and adds none.
    EXPECT_FALSE(Run(nullptr, [&](EditorUser& u) { FillExpense(u); }));
    bool open = false;
    // Set only now, so the stores above went through and the failure meets the new event.
    SetAppendWriteFailuresForTesting(1);
    wxString message;
    EXPECT_FALSE(Run(
        nullptr,
        [&](EditorUser& u)
        {
            FillExpense(u);
            u.Ok();
            // Read while the editor is open.
            message = StatusText();
        },
        nullptr, &open));
    SetAppendWriteFailuresForTesting(0);
    EXPECT_TRUE(open);
    EXPECT_EQ(message, L"Не удалось сохранить событие");
    EXPECT_EQ(GetEventCount(), 1);
}

// The code beside the amount has to follow the account, on whichever side the chosen kind puts it.
// The editor is cancelled each time, so no event is stored.
TEST_F(EventDialogTest, TheAmountsCurrencyIsTheAccountSides)
{
    struct Case
    {
        int position;
        int source;
        int dest;
        const char* code;
    };
    // The same income is tried into a dollar and a rouble account, so a fixed code could not pass.
    // A transfer has accounts on both sides, and there the source decides.
    const Case cases[] = {
        {0, m_salary, m_dollars, "USD"},                                // income: into the account
        {0, m_salary, m_cash, "RUB"},    {1, m_dollars, m_food, "USD"}, // expense: out of the account
        {2, m_dollars, m_cash, "USD"},                                  // transfer: the source account
        {5, m_friend, m_dollars, "USD"},
    };
    for (const Case& c : cases)
    {
        wxString code;
        Run(nullptr,
            [&](EditorUser& u)
            {
                // The kind is chosen before the sides, as a user going down the page would do it,
                // and the code is read after both are picked.
                u.Choose("kind", c.position);
                u.Pick("source", c.source);
                u.Pick("dest", c.dest);
                code = u.Find<wxStaticText>("money")->GetLabel();
            });
        EXPECT_EQ(code, c.code) << c.position;
    }
}
