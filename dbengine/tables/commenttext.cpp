/*
 * Switches a comment between borrowed UTF-8 bytes and an owned wxString, with m_Decoded telling
 * which form counts. Get decodes at most once per SetStored, and assigning a text drops the
 * borrowed bytes.
 */
#include "dbengine/tables/commenttext.h"

TCommentText& TCommentText::operator=(const TCommentText& other)
{
    if (this != &other)
        *this = other.Get();
    return *this;
}

TCommentText& TCommentText::operator=(const wxString& text)
{
    SetText(text);
    m_Stored = nullptr;
    m_Length = 0;
    return *this;
}

void TCommentText::SetText(const wxString& text)
{
    // The new string is built before the old one is released, so `text` may refer to this
    // comment's own text.
    m_Text = text.empty() ? nullptr : std::make_unique<wxString>(text);
    m_Decoded = true;
}

const wxString& TCommentText::Get() const
{
    static const wxString kEmpty;
    if (!m_Decoded)
    {
        if (m_Length > 0)
            m_Text = std::make_unique<wxString>(wxString::FromUTF8Unchecked(m_Stored, m_Length));
        m_Decoded = true;
    }
    return m_Text ? *m_Text : kEmpty;
}

void TCommentText::SetStored(const char* utf8, size_t length)
{
    m_Text.reset();
    m_Stored = utf8;
    m_Length = static_cast<uint32_t>(length);
    m_Decoded = false;
}

bool TCommentText::GetStored(const char** utf8, size_t* length) const
{
    // The output arguments stay untouched here, so callers must test the result first.
    if (m_Decoded)
        return false;
    *utf8 = m_Stored;
    *length = m_Length;
    return true;
}
