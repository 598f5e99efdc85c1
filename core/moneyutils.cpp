#include "core/moneyutils.h"

#include <cmath>
#include <iomanip>
#include <locale>
#include <sstream>
#include <string>
#include <wx/intl.h>

namespace
{
const int32_t kSerialOf1970 = 25569;
const int64_t kSecondsPerDay = 86400;
// 2^63 as a double: an amount of hundredths must stay below it.
const double kAmountLimit = 9223372036854775808.0;

BaseMoneyFormatSource g_baseFormatSource = nullptr;

// A number found at the start of a text.
struct LeadingNumber
{
    bool found = false; // a number in range starts the text
    bool whole = false; // ... and nothing follows it
    double value = 0;
};

bool IsBlank(wxUniChar c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(wxUniChar c)
{
    return c >= '0' && c <= '9';
}

// The current locale's decimal separator, read on every call so a language change shows at once.
wxUniChar LocaleDecimalPoint()
{
    const wxString point = wxLocale::GetInfo(wxLOCALE_DECIMAL_POINT, wxLOCALE_CAT_NUMBER);
    return point.length() == 1 ? point[0] : wxUniChar('.');
}

// Copies the digits at `pos` into `out`; the number of digits copied.
size_t TakeDigits(const wxString& text, size_t& pos, std::string& out)
{
    const size_t start = pos;
    while (pos < text.length() && IsDigit(text[pos]))
        out += static_cast<char>(text[pos++].GetValue());
    return pos - start;
}

// Scans leading blanks, a sign, digits with at most one decimal separator ("." or "," or the
// locale's) and an exponent, and converts what it found in the C locale. Hexadecimal, infinity and
// NaN are not decimal numbers, so they are never found; a value whose amount of hundredths would
// not fit an int64 is not found either.
LeadingNumber ScanNumber(const wxString& text)
{
    const wxUniChar point = LocaleDecimalPoint();
    size_t pos = 0;
    while (pos < text.length() && IsBlank(text[pos]))
        ++pos;
    std::string number;
    if (pos < text.length() && (text[pos] == '+' || text[pos] == '-'))
        number += static_cast<char>(text[pos++].GetValue());
    size_t digits = TakeDigits(text, pos, number);
    if (pos < text.length() && (text[pos] == '.' || text[pos] == ',' || text[pos] == point))
    {
        ++pos;
        number += '.';
        digits += TakeDigits(text, pos, number);
    }
    LeadingNumber result;
    if (digits == 0)
        return result;
    if (pos < text.length() && (text[pos] == 'e' || text[pos] == 'E'))
    {
        size_t exponent = pos + 1;
        std::string part = "e";
        if (exponent < text.length() && (text[exponent] == '+' || text[exponent] == '-'))
            part += static_cast<char>(text[exponent++].GetValue());
        if (TakeDigits(text, exponent, part) > 0)
        {
            number += part;
            pos = exponent;
        }
    }
    double value = 0;
    if (!wxString(number).ToCDouble(&value) || !std::isfinite(value) ||
        std::fabs(value) * 100 + 0.5 >= kAmountLimit)
        return result;
    result.found = true;
    result.whole = pos == text.length();
    result.value = value;
    return result;
}

wxString TrimmedRight(wxString text)
{
    size_t end = text.length();
    while (end > 0 && IsBlank(text[end - 1]))
        --end;
    text.Truncate(end);
    return text;
}
} // namespace

bool CheckNumber(wxString text)
{
    text = TrimmedRight(text);
    if (text.empty())
        return true;
    const LeadingNumber number = ScanNumber(text);
    return number.found && number.whole;
}

int64_t StrToMoney(wxString text)
{
    const LeadingNumber number = ScanNumber(TrimmedRight(text));
    if (!number.found)
        return 0;
    const int64_t hundredths = static_cast<int64_t>(std::trunc(std::fabs(number.value) * 100 + 0.5));
    return number.value < 0 ? -hundredths : hundredths;
}

double StrToDouble(wxString text)
{
    const LeadingNumber number = ScanNumber(TrimmedRight(text));
    return number.found ? number.value : 0;
}

wxString FormatMoney(int64_t amount, const wxString& format)
{
    wxString text = format;
    if (text.empty() && g_baseFormatSource)
        text = g_baseFormatSource();
    if (text.empty())
        text = "#.##";

    const int64_t units = amount / 100;
    const int64_t rest = amount - units * 100;
    const int cents = static_cast<int>(rest < 0 ? -rest : rest);
    const wxString fraction = wxString() << wxUniChar('0' + cents / 10) << wxUniChar('0' + cents % 10);
    const wxString whole = (amount < 0 && units == 0) ? wxString("-0") : wxString(std::to_string(units));

    // Plain text replacement: the format never reaches a printf-style function.
    text.Replace("##", fraction);
    text.Replace("#", whole);
    return text;
}

wxString WidestMoneyText()
{
    return FormatMoney(-999999999, wxString());
}

bool FitsMoney(double units)
{
    return std::isfinite(units) && std::fabs(units) * 100 + 0.5 < kAmountLimit;
}

wxString FormatUnits(double units)
{
    if (!FitsMoney(units))
        return "0.00";
    std::ostringstream out; // the classic locale: "." whatever the process's locale says
    out.imbue(std::locale::classic());
    out << std::fixed << std::setprecision(2) << units;
    const std::string text = out.str();
    return text == "-0.00" ? wxString("0.00") : wxString(text);
}

void SetBaseMoneyFormatSource(BaseMoneyFormatSource source)
{
    g_baseFormatSource = source;
}

wxDateTime DayToDateTime(int32_t serial)
{
    const int64_t seconds = (int64_t(serial) - kSerialOf1970) * kSecondsPerDay;
    return wxDateTime(wxLongLong(seconds * 1000));
}

int32_t DateTimeToDay(const wxDateTime& date)
{
    if (!date.IsValid())
        return kSerialOf1970;
    const int64_t milliseconds = date.GetValue().GetValue();
    if (milliseconds < 0)
        return kSerialOf1970;
    const int64_t seconds = milliseconds / 1000;
    if (seconds >= INT32_MAX)
        return kSerialOf1970;
    return static_cast<int32_t>(seconds / kSecondsPerDay + kSerialOf1970);
}
