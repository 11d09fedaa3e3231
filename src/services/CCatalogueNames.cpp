/*
 * Reads and changes price list names, one record per catalogue, through an index on the reference.
 * Both public calls follow the same path: Open selects the tag, SeekExact moves the table to the
 * record, and the CDbfField objects then read or write the current record. A field's value
 * therefore belongs to the catalogue only after a successful seek.
 */
#include "services/CCatalogueNames.h"

#include "services/CDbfField.h"
#include "services/DbfOpen.h"
#include "services/DbfText.h"
#include "platform/base/NumberText.h"
#include "platform/base/PathUtil.h"
#include "platform/dbf/CDbfTable.h"
#include "platform/dbf/DbfCodes.h"

CCatalogueNames::CCatalogueNames(qlm::CDbfContext& context, std::wstring articleDir)
    : m_context(context), m_strArticleDir(std::move(articleDir))
{
}

std::wstring CCatalogueNames::Key(int number)
{
    return L"PRICE_LIST_" + qlm::FormatInt(number);
}

qlm::CDbfTable* CCatalogueNames::Open()
{
    qlm::CDbfTable* table = OpenTableChecked(m_context, qlm::JoinPath(m_strArticleDir, L"ARTICLE.DBU"));
    if (!table)
        return nullptr;
    table->Top();
    table->OpenIndex(qlm::JoinPath(m_strArticleDir, L"ARTICLE.CDX"));
    table->TagSelect(table->Tag("TAG_REF"));
    return table;
}

bool CCatalogueNames::SeekExact(qlm::CDbfTable& table, CDbfField& reference, int number)
{
    const std::wstring key = Key(number);
    return table.Seek(WideToAnsi(key.c_str())) == qlm::dbf::kSuccess && key == FieldText(reference);
}

std::optional<std::wstring> CCatalogueNames::Read(int number, bool alternative)
{
    qlm::CDbfTable* table = Open();
    if (!table)
        return std::nullopt;
    std::wstring name;
    {
        // The fields refer to columns of the table, so the block ends them before Close.
        CDbfField reference(table, "REFERENCE");
        CDbfField design(table, alternative ? "DESIGN_2" : "DESIGN_1");
        if (SeekExact(*table, reference, number))
            name = FieldText(design);
    }
    table->Close();
    return name;
}

bool CCatalogueNames::Write(const Names& names, const Numbers& numbers, bool withAlternative)
{
    qlm::CDbfTable* table = Open();
    if (!table)
        return false;
    {
        CDbfField reference(table, "REFERENCE"), design1(table, "DESIGN_1"), design2(table, "DESIGN_2");
        for (std::size_t k = 0; k < numbers.size(); ++k) {
            const int number = numbers[k];
            // A number outside the range or without a record skips just this entry; the later ones
            // are still handled.
            if (number < 1 || number > kCount || !SeekExact(*table, reference, number))
                continue;
            // An empty name leaves DESIGN_1 as it was, whereas an empty one below clears DESIGN_2.
            // For k = 2 the two texts are names[2] and names[17].
            if (!names[k].empty())
                design1.AssignWide(names[k].c_str());
            if (withAlternative)
                design2.AssignWide(names[kCount + k].c_str());
        }
    }
    table->Close();
    return true;
}
