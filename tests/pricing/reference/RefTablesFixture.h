#pragma once
// Small tables of pricing by reference in a temporary folder: REF_FORM,
// REF_COFF, LIN_REF and an article table with its TAG_REF index. Each test
// adds the rows it needs, then writes.

#include "platform/dbf/CCdxTagDef.h"
#include "pricing/reference/CRefLine.h"
#include "pricing/reference/CRefParams.h"
#include "pricing/reference/CRefTables.h"
#include "support/DbfFixture.h"
#include "support/TempDir.h"

#include <memory>
#include <string>
#include <vector>

using RefRows = std::vector<std::vector<std::string>>;

struct RefTablesFixture {
    qlm::test::TempDir dir;
    qlm::test::RecordingContext context;
    RefRows form, coff, ref, article;
    bool withCoff = true;
    bool articleWithTC = true;

    // PROD, FCT, PARAM, FORMULE
    void Form(std::string prod, std::string fct, std::string param, std::string formule)
    {
        form.push_back({std::move(prod), std::move(fct), std::move(param), std::move(formule)});
    }
    // PROD, PARAM, FCT, IP1, IP2, REF1, REF2
    void Coff(std::string prod, std::string param, std::string fct, std::string ip1, std::string ip2,
              std::string ref1, std::string ref2)
    {
        coff.push_back({std::move(prod), std::move(param), std::move(fct), "", "", "", std::move(ip1), std::move(ip2),
                        std::move(ref1), std::move(ref2), "", ""});
    }
    // PROD, NOM, CAL, POL, REF
    void Ref(std::string prod, std::string nom, std::string cal, std::string pol, std::string reference)
    {
        ref.push_back({std::move(prod), std::move(nom), std::move(cal), std::move(pol), std::move(reference)});
    }
    // REFERENCE, price of lists 1 and 2 (hundredths), TEMPS, MASSE,
    // QTE_INDIV, REF2, TC, LOCAL; DESIGN_n is "<reference> n".
    void Article(std::string reference, std::string price, std::string time = "0", std::string weight = "0",
                 std::string packing = "", std::string ref2 = "", std::string tc = "", std::string local = "")
    {
        article.push_back({reference, reference + " 1", reference + " 2", reference + " 3", price, price,
                           std::move(time), std::move(weight), std::move(packing), std::move(ref2), std::move(tc),
                           std::move(local)});
    }

    bool Write()
    {
        using qlm::test::WriteTable;
        bool ok = WriteTable(dir.File(L"REF_FORM.DBF"), {"PROD:C:4", "FCT:C:10", "PARAM:C:10", "FORMULE:C:254"}, form);
        if (withCoff)
            ok &= WriteTable(dir.File(L"REF_COFF.DBF"),
                             {"PROD:C:4", "PARAM:C:3", "FCT:C:3", "POS:C:2", "CAL:C:6", "POL:C:10", "IP1:C:4",
                              "IP2:C:4", "REF1:C:80", "REF2:C:80", "TYP1:C:20", "TYP2:C:20"},
                             coff);
        ok &= WriteTable(dir.File(L"LIN_REF.DBF"), {"PROD:C:4", "NOM:C:12", "CAL:C:40", "POL:C:40", "REF:C:22"}, ref);
        std::vector<std::string> fields = {"REFERENCE:C:22", "DESIGN_1:C:40", "DESIGN_2:C:40", "DESIGN_3:C:40",
                                           "PRIX_1:C:12",    "PRIX_2:C:12",   "TEMPS:N:8:0",   "MASSE:N:10:0",
                                           "QTE_INDIV:N:6:0", "REF2:C:22"};
        RefRows rows = article;
        if (articleWithTC) {
            fields.push_back("TC:C:22");
            fields.push_back("LOCAL:C:1");
        } else {
            for (auto& row : rows)
                row.resize(10);
        }
        qlm::CCdxTagDef tag;
        tag.name = "TAG_REF";
        tag.expression = "REFERENCE";
        ok &= WriteTable(dir.File(L"ARTICLE.DBU"), fields, rows, {tag});
        return ok;
    }

    std::unique_ptr<CRefTables> Tables(std::wstring designLanguage = L"1", int useTariffCoefs = 0)
    {
        return std::make_unique<CRefTables>(context.Context(), dir.Folder(), dir.Folder(), std::move(designLanguage),
                                            useTariffCoefs);
    }
};

// A line of a kind with the usual choices of that kind.
inline CRefLine RefTestLine(int kind, int rating, int family = 2)
{
    CRefLine line;
    line.m_nFamily = family;
    line.m_nKind = kind;
    line.m_nRating = rating;
    line.m_nConductors = 1;
    line.m_nArrangement = 0;
    return line;
}
