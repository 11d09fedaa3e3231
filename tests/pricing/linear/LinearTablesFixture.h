/*
 * Turns row lists held in memory into DBF files and hands out a CLinearTables over them. The rows
 * stay in the lists after Write, so a test can change a flag, close its tables and write the same
 * rows again. The flags leave out whole tables or the two tariff columns, to show the engine an
 * incomplete folder. The tables run on this fixture's context and folder, so the fixture must
 * outlive each object that Tables returns.
 */
#pragma once
// Small pricing tables in a temporary folder for the linear engine's tests:
// LIN_FORM, LIN_REF, LIN_COEF, REF_COFF and an article table with its
// TAG_REF index. Each test fills the rows it needs, then writes.

#include "platform/dbf/CCdxTagDef.h"
#include "platform/dbf/CDbfContext.h"
#include "pricing/linear/CLinearTables.h"
#include "support/DbfFixture.h"
#include "support/TempDir.h"

#include <memory>
#include <string>
#include <vector>

using Rows = std::vector<std::vector<std::string>>;

struct LinearTablesFixture {
    qlm::test::TempDir dir;
    qlm::test::RecordingContext context;
    Rows form;
    Rows ref;
    // A row is PROD and CAL, then one value for each name in CLinearCoefRecord::kFields, in that
    // order.
    Rows coef;
    Rows coff;
    Rows article;
    bool withCoef = true;
    bool withCoff = true;
    bool withForm = true;
    bool articleWithTC = true;

    // PROD, FCT, PARAM, FORMULE, TEMPS, POIDS
    void Form(std::string prod, std::string fct, std::string param, std::string formule, std::string temps = "",
              std::string poids = "")
    {
        form.push_back({std::move(prod), std::move(fct), std::move(param), std::move(formule), std::move(temps),
                        std::move(poids)});
    }
    // PROD, NOM, CAL, POL, REF
    void Ref(std::string prod, std::string nom, std::string cal, std::string pol, std::string reference)
    {
        ref.push_back({std::move(prod), std::move(nom), std::move(cal), std::move(pol), std::move(reference)});
    }
    // REFERENCE, PRIX_1, TEMPS, MASSE (the four first prices alike), TC, LOCAL
    void Article(std::string reference, std::string price, std::string time = "0", std::string weight = "0",
                 std::string tc = "", std::string local = "")
    {
        // The blanks are DESIGN_1 and DESIGN_2. A test that needs them, as for a price list name,
        // pushes its own row of eleven values.
        article.push_back({std::move(reference), "", "", price, price, price, price, std::move(time),
                           std::move(weight), std::move(tc), std::move(local)});
    }
    // PROD, PARAM, FCT, IP1, IP2, REF1, REF2
    void Coff(std::string prod, std::string param, std::string fct, std::string ip1, std::string ip2,
              std::string ref1, std::string ref2)
    {
        // POS is fixed at 11, while CAL, POL, TYP1 and TYP2 stay blank.
        coff.push_back({std::move(prod), std::move(param), std::move(fct), "11", "", "", std::move(ip1),
                        std::move(ip2), std::move(ref1), std::move(ref2), "", ""});
    }

    bool Write()
    {
        using qlm::test::WriteTable;
        // With &= a failed write does not stop the later ones; the result is true only if each one
        // succeeded.
        bool ok = true;
        // A flag that is off skips the write but deletes nothing: a file of an earlier Write stays
        // in the folder.
        if (withForm)
            ok &= WriteTable(dir.File(L"LIN_FORM.DBF"),
                             {"PROD:C:4", "FCT:C:10", "PARAM:C:10", "FORMULE:C:100", "TEMPS:C:60", "POIDS:C:60"}, form);
        ok &= WriteTable(dir.File(L"LIN_REF.DBF"), {"PROD:C:4", "NOM:C:12", "CAL:C:40", "POL:C:40", "REF:C:22"}, ref);
        if (withCoef) {
            std::vector<std::string> fields = {"PROD:C:4", "CAL:C:6"};
            for (const char* name : CLinearCoefRecord::kFields)
                fields.push_back(std::string(name) + ":C:8");
            ok &= WriteTable(dir.File(L"LIN_COEF.DBF"), fields, coef);
        }
        if (withCoff)
            ok &= WriteTable(dir.File(L"REF_COFF.DBF"),
                             {"PROD:C:4", "PARAM:C:3", "FCT:C:3", "POS:C:2", "CAL:C:6", "POL:C:10", "IP1:C:4",
                              "IP2:C:4", "REF1:C:80", "REF2:C:80", "TYP1:C:20", "TYP2:C:20"},
                             coff);
        std::vector<std::string> articleFields = {"REFERENCE:C:22", "DESIGN_1:C:40", "DESIGN_2:C:40",
                                                  "PRIX_1:N:12:0",  "PRIX_2:N:12:0", "PRIX_3:N:12:0",
                                                  "PRIX_4:N:12:0",  "TEMPS:N:8:0",   "MASSE:N:10:0"};
        // The copy is cut, so article keeps its eleven values for a later Write with the tariff
        // columns.
        Rows articleRows = article;
        if (articleWithTC) {
            articleFields.push_back("TC:C:22");
            articleFields.push_back("LOCAL:C:1");
        } else {
            for (auto& row : articleRows)
                row.resize(9);
        }
        qlm::CCdxTagDef tag;
        tag.name = "TAG_REF";
        tag.expression = "REFERENCE";
        ok &= WriteTable(dir.File(L"ARTICLE.DBU"), articleFields, articleRows, {tag});
        return ok;
    }

    // Both folder arguments are the same here, and the object comes back unopened, so that a test
    // can check Open itself.
    std::unique_ptr<CLinearTables> Tables(int useTariffCoefs = 0)
    {
        return std::make_unique<CLinearTables>(context.Context(), dir.Folder(), dir.Folder(), useTariffCoefs);
    }
};
