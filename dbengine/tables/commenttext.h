// TCommentText: the comment of an operation. A loaded comment stays in the UTF-8 form the table file
// holds (bytes owned by the operations table) and becomes a wxString on its first use; a comment set from
// a text owns that text. Every reader goes through Get() (or the conversion to const wxString&).
//
// The stored bytes are valid UTF-8 without NUL (the table checked them when loading). They belong to the
// table that loaded the record and stay valid until it loads again or is destroyed; a copy of the comment
// owns its text, so copies may outlive the table. Not thread-safe: the first Get() fills a cache.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <memory>

class TCommentText
{
public:
    TCommentText() = default;
    TCommentText(const wxString& text) { SetText(text); }
    TCommentText(const wchar_t* text) { SetText(wxString(text)); }
    TCommentText(const TCommentText& other) { SetText(other.Get()); }
    TCommentText& operator=(const TCommentText& other);
    TCommentText& operator=(const wxString& text);
    TCommentText& operator=(const wchar_t* text) { return *this = wxString(text); }

    // The text; decoded from the stored bytes on the first call.
    const wxString& Get() const;
    operator const wxString&() const { return Get(); }
    bool empty() const { return m_Decoded ? !m_Text : m_Length == 0; }
    bool IsEmpty() const { return empty(); }

    // Keeps `length` bytes of valid UTF-8 at `utf8` (not copied, not owned) as the comment.
    void SetStored(const char* utf8, size_t length);
    // While the comment is only in its stored form: its bytes, and true. False once it is a wxString.
    bool GetStored(const char** utf8, size_t* length) const;

private:
    // Sets the text (none for an empty one) as the decoded form.
    void SetText(const wxString& text);

    const char* m_Stored = nullptr;
    uint32_t m_Length = 0;
    mutable bool m_Decoded = true;
    // The decoded text; none while the comment is only stored, or when it is empty. Kept apart so that
    // a loaded record carries a pointer, not a string, for its comment.
    mutable std::unique_ptr<wxString> m_Text;
};

inline bool operator==(const TCommentText& a, const wxString& b)
{
    return a.Get() == b;
}
inline bool operator==(const wxString& a, const TCommentText& b)
{
    return a == b.Get();
}
inline bool operator==(const TCommentText& a, const wchar_t* b)
{
    return a.Get() == b;
}
inline bool operator!=(const TCommentText& a, const wxString& b)
{
    return !(a == b);
}
inline bool operator!=(const TCommentText& a, const wchar_t* b)
{
    return !(a == b);
}
inline bool operator==(const TCommentText& a, const TCommentText& b)
{
    return a.Get() == b.Get();
}
