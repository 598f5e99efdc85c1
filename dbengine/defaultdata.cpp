// The default content of a new database: two accounts and ten article groups with their articles.
#include "dbengine/database.h"
#include "dbengine/databasechange.h"

#include <wx/intl.h>

#include <vector>

namespace
{
// A message id of a default name, and the context of one that also stands for a text of another meaning
// (a menu's, say); null for none.
struct TDefaultName
{
    TDefaultName(const wchar_t* id) : id(id) {}
    TDefaultName(const wchar_t* context, const wchar_t* id) : id(id), context(context) {}
    wxString Translated() const
    {
        return context ? wxGetTranslation(id, wxString(), context) : wxGetTranslation(id);
    }

    const wchar_t* id;
    const wchar_t* context = nullptr;
};

struct TDefaultGroup
{
    TDefaultName name;
    int32_t type; // kind flags of the group's articles
    std::vector<TDefaultName> articles;
};

const int32_t kExpense = BILL_EXPENSE;
const int32_t kIncome = BILL_INCOME;
const int32_t kDebt = BILL_CREDIT | BILL_INCOME | BILL_EXPENSE;

// The names are message ids; each is translated when it is stored. The tools article has a context of its
// own: the same id names the calculators' submenu, which the catalogs word otherwise ("Utilities").
const TDefaultGroup kGroups[] = {
    {wxTRANSLATE(L"Гигиена и здоровье"),
     kExpense,
     {wxTRANSLATE(L"Медицина"), wxTRANSLATE(L"Парикмахерская"), wxTRANSLATE(L"Предметы гигиены"),
      wxTRANSLATE(L"Средства гигиены")}},
    {wxTRANSLATE(L"Должники и кредиторы"), kDebt, {wxTRANSLATE(L"Должник"), wxTRANSLATE(L"Кредитор")}},
    {wxTRANSLATE(L"Коммунальные услуги"),
     kExpense,
     {wxTRANSLATE(L"Водоснабжение"), wxTRANSLATE(L"Газ"), wxTRANSLATE(L"Электричество"),
      wxTRANSLATE(L"Другое")}},
    {wxTRANSLATE(L"Одежда и обувь"),
     kExpense,
     {wxTRANSLATE(L"Белье"), wxTRANSLATE(L"Одежда"), wxTRANSLATE(L"Обувь")}},
    {wxTRANSLATE(L"Отдых и развлечения"),
     kExpense,
     {wxTRANSLATE(L"Книги, газеты и журналы"), wxTRANSLATE(L"Кино и театр"), wxTRANSLATE(L"Хобби")}},
    {wxTRANSLATE(L"Питание"),
     kExpense,
     {wxTRANSLATE(L"Алкогольные напитки"), wxTRANSLATE(L"Обеды на работе"), wxTRANSLATE(L"Овощи и фрукты"),
      wxTRANSLATE(L"Продукты")}},
    {wxTRANSLATE(L"Работа"), kIncome, {wxTRANSLATE(L"Зарплата")}},
    {wxTRANSLATE(L"Связь"),
     kExpense,
     {wxTRANSLATE(L"Телефон"), wxTRANSLATE(L"Интернет"), wxTRANSLATE(L"Мобильная связь")}},
    {wxTRANSLATE(L"Транспорт"),
     kExpense,
     {wxTRANSLATE(L"ГСМ"), wxTRANSLATE(L"Запчасти и ремонт"), wxTRANSLATE(L"Общественный транспорт"),
      wxTRANSLATE(L"Техосмотр и налоги")}},
    {wxTRANSLATE(L"Хозяйственные"),
     kExpense,
     {wxTRANSLATE(L"Бытовая техника"),
      wxTRANSLATE(L"Другое"),
      {L"household article", wxTRANSLATE_IN_CONTEXT(L"household article", L"Инструменты")},
      wxTRANSLATE(L"Мебель")}},
};

bool AddGroup(const TDefaultGroup& group)
{
    TBill* added = g_BillTable->Add(0, group.name.Translated(), 0, true);
    if (added == nullptr)
        return false;
    const int32_t groupUid = added->UID;
    for (const TDefaultName& article : group.articles)
    {
        if (g_BillTable->Add(groupUid, article.Translated(), group.type, false) == nullptr)
            return false;
    }
    return true;
}
} // namespace

bool CreateDefaultData()
{
    if (g_AccountTable == nullptr || g_BillTable == nullptr)
        return false;
    CDatabaseChange change(TABLE_ACCOUNT, TABLE_BILL);
    if (g_AccountTable->Add(0, _(L"Кошелёк"), false) == nullptr ||
        g_AccountTable->Add(0, _(L"Банковский счёт"), false) == nullptr)
        return false;
    for (const TDefaultGroup& group : kGroups)
    {
        if (!AddGroup(group))
            return false;
    }
    return change.Commit();
}
