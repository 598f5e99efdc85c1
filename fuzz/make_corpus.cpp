// Writes the seed corpus of fuzz_table: small valid table files of versions a, b, c and d.
// Usage: fuzz_table_corpus <folder>   (the folder is created when missing)
#include "dbengine/dstable/dstable.h"
#include "tests/support/table_bytes.h"

#include <wx/init.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>

using tablebytes::Writer;

namespace
{

const std::string kCyrillic1251 = "\xCF\xF0\xE8\xE2\xE5\xF2"; // "Привет"

// The five columns of the old layouts: UID, NAME (width 8), DATE, SUM, ON, with two records.
void OldBody(Writer& w, bool versionA)
{
    const char* names[] = {"UID", "NAME", "DATE", "SUM", "ON"};
    const int16_t types[] = {FT_INT, FT_TEXT, FT_DATE, FT_MONEY, FT_BOOL};
    const int16_t sizes[] = {4, 8, 8, 8, 1};
    for (int i = 0; i < 5; ++i)
        if (versionA)
            tablebytes::DescriptorA(w, types[i], sizes[i], names[i]);
        else
            tablebytes::Descriptor(w, types[i], sizes[i], 0, names[i]);
    w.I32(1).Text(kCyrillic1251, 8).F64(25569.5).F64(12.34).U8(1);
    w.I32(2).Text("abc", 8).F64(44000.25).F64(-0.005).U8(0);
}

// Version c: the version d layout with double money at true offsets.
void VersionC(Writer& w)
{
    tablebytes::Descriptor(w, FT_INT, 4, 0, "UID");
    tablebytes::Descriptor(w, FT_TEXT, 32, 4, "NAME");
    tablebytes::Descriptor(w, FT_MONEY, 8, 36, "SUM");
    tablebytes::Descriptor(w, FT_DATE, 8, 44, "DATE");
    w.I32(1).Text("\xD0\x9F\xD1\x80\xD0\xB8", 32).F64(99.995).I64(86400);
    w.I32(2).Text("", 32).F64(-1e6).I64(-1);
}

// Version d files made by the engine: every type, and an operations-like table.
bool VersionD(const std::string& folder)
{
    TDSTable t;
    const wxString all = wxString::FromUTF8((folder + "/d_all_types.table").c_str());
    bool ok = t.Create(all) && t.Open() && t.AddField("UID", FT_INT) && t.AddField("NAME", FT_TEXT, 8) &&
              t.AddField("RATE", FT_DOUBLE) && t.AddField("DATE", FT_DATE) && t.AddField("SUM", FT_MONEY) &&
              t.AddField("MASK", FT_BYTES, 12) && t.AddField("ON", FT_BOOL);
    for (int i = 0; ok && i < 3; ++i)
        ok = t.Append() && t.SetInt(0, i + 1) && t.SetString(1, wxString::FromUTF8("\xD0\x96x")) &&
             t.SetDouble(2, 1.5 * i) && t.SetDate(3, wxDateTime(wxLongLong(86400000LL * i))) &&
             t.SetMoney(4, -5 * i) && t.SetBytes(5, "\x01\x02\x03", 3) && t.SetBool(6, i % 2) && t.Update();
    ok = ok && t.Close();
    const wxString empty = wxString::FromUTF8((folder + "/d_empty.table").c_str());
    ok = ok && t.Create(empty);
    const wxString none = wxString::FromUTF8((folder + "/d_no_records.table").c_str());
    ok = ok && t.Create(none) && t.Open() && t.AddField("UID", FT_INT) && t.AddField("NEXT", FT_DATE) &&
         t.Close();
    return ok;
}

bool Save(const std::string& folder, const char* name, const Writer& w)
{
    return tablebytes::WriteFile(folder + "/" + name, w.Get());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    wxInitializer init;
    const std::string folder = argv[1];
    ::mkdir(folder.c_str(), 0700);
    Writer a = tablebytes::HeaderA(5, 2);
    OldBody(a, true);
    Writer b = tablebytes::Header('b', 5, 2);
    OldBody(b, false);
    Writer c = tablebytes::Header('c', 4, 2);
    VersionC(c);
    const bool ok = Save(folder, "a_two_records.table", a) && Save(folder, "b_two_records.table", b) &&
                    Save(folder, "c_two_records.table", c) && VersionD(folder);
    if (!ok)
    {
        std::fprintf(stderr, "cannot write the corpus into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
