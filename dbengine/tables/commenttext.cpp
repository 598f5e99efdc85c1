#include "dbengine/tables/commenttext.h"

TCommentText& TCommentText::operator=(const TCommentText& other)
{
    if (this != &other)
        *this = other.Get();
    return *this;
}

TCommentText& TCommentText::operator=(const wxString& text)
{
    m_Text = text;
    m_Stored = nullptr;
    m_Length = 0;
    m_Decoded = true;
    return *this;
}

const wxString& TCommentText::Get() const
{
    if (!m_Decoded)
    {
        m_Text = wxString::FromUTF8Unchecked(m_Stored, m_Length);
        m_Decoded = true;
    }
    return m_Text;
}

void TCommentText::SetStored(const char* utf8, size_t length)
{
    m_Text.clear();
    m_Stored = utf8;
    m_Length = static_cast<uint32_t>(length);
    m_Decoded = false;
}

bool TCommentText::GetStored(const char** utf8, size_t* length) const
{
    if (m_Decoded)
        return false;
    *utf8 = m_Stored;
    *length = m_Length;
    return true;
}
