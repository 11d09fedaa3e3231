#pragma once
// The configuration of the linear pricing form from "lin_conf.cfg": which
// ranges each family offers and in which order, which conductor
// arrangements and second-list variants go with them, and the option row
// each range starts a line with. The first load of the process also writes
// "lin_conf.all", the template with every key and its built-in value.
//
// Values in the files are 0-based; in the form a setting is stored plus
// one, and 0 means not offered. Without a ".cfg" nothing is offered.

#include "pricing/linear/LinearTableRecords.h"

#include <functional>
#include <vector>

class CLinearFormModel;
class CPricingConfigFiles;

// Set until the first load of the process has written "lin_conf.all".
extern bool g_bLinConfigFirstLoad;

// Keeps each of the five tap-off group values of a range kind (0 to 12,
// 12 the product "JBL") only where the tap-off rules offer the range a
// linear unit in that group; the others become 0. Without rules (the table
// could not be read) all five become 0 and the result is false.
bool LoadTapOffDefaults(const std::vector<CLinearTapOffRule>* rules, int rangeKind, int family, int* groups);

struct CLinearConfigInput {
    bool copper = false;
    bool apod = false;
    // The tap-off filter: LoadTapOffDefaults over the catalogue's rules.
    std::function<void(int rangeKind, int family, int* groups)> tapOffFilter;
};

// Loads the configuration into the form's model. Always succeeds: missing
// files and keys read as absent.
void LoadLinearConfig(CLinearFormModel& model, CPricingConfigFiles& files, const CLinearConfigInput& input);
