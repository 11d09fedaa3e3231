#pragma once
// The luminaire table REF_LUM.DBF: its records (TYP, VAL, R) in record
// order, the luminaire list the wizard offers, and the reading of one
// luminaire group into a CLuminaire.
//
// A group starts with a "LUM" record (VAL the range code, R the name),
// followed in this order by "REF", "FLUX", "CLASSE" and "DIST"; then up to
// four photometric tables, each a "J" record (suspension ratio, reflectance
// codes) with up to twenty "K" rows (room index, utilances); then the texts
// "MSG", "TUBE", "PUISSANCE", "BALLAST" and "BMP" in any order, up to the
// next "LUM" record. The table is read whole when the wizard opens it: it
// holds a few hundred records at most.

#include "pricing/reference/CLuminaire.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qlm {
class CDbfContext;
} // namespace qlm

struct CLuminaireRecord {
    std::wstring m_strType;  // TYP, trimmed
    std::wstring m_strValue; // VAL, trimmed
    std::wstring m_strText;  // R, trimmed
};

struct CLuminaireEntry {
    std::wstring m_strName; // shown in the list
    long m_nRecord = 0;     // record number of its "LUM" record, from 1
};

class CLuminaireTable {
public:
    // The text of a message number of the current language.
    using MessageText = std::function<std::wstring(unsigned)>;

    CLuminaireTable() = default;
    explicit CLuminaireTable(std::vector<CLuminaireRecord> records) : m_records(std::move(records)) {}

    // REF_LUM.DBF of the catalogue folder; nothing when the engine could
    // not open it (it has reported why).
    static std::optional<CLuminaireTable> Load(qlm::CDbfContext& context, const std::wstring& dbfDir);

    const std::vector<CLuminaireRecord>& Records() const { return m_records; }

    // The luminaires offered: every "LUM" record whose range is not "JBX"
    // and whose name is not empty, in table order.
    std::vector<CLuminaireEntry> Entries() const;

    // Reads the group whose "LUM" record has the given number and the
    // expected name. False when the record is not such a "LUM" record, the
    // four records after it are not "REF", "FLUX", "CLASSE" and "DIST" in
    // that order, or no "J" table follows them; the luminaire then holds
    // what was read up to the failure.
    bool ReadGroup(long record, const std::wstring& expectedName, const MessageText& messages,
                   CLuminaire& luminaire) const;

    // Replaces every "MSG" followed by a five-digit message number from
    // 30000 to 32999 with that message's text; the search goes on after the
    // inserted text.
    static std::wstring SubstituteMessages(const std::wstring& text, const MessageText& messages);
    // A decimal text in thousandths, rounded, held in 32 bits.
    static int Thousandths(const std::wstring& text);
    // Up to 20 integers separated by "/" into values 1 to 20 of a row.
    static void ReadList(const std::wstring& text, std::array<int, CLuminaire::kColumns>& row);
    // The picture file of a luminaire: the catalogue folder's file named
    // after the "BMP" record with ".BMP", its letter case looked up. Empty
    // when the name is empty, holds a folder separator or "..", or no such
    // file exists: the table never names a file outside its folder.
    static std::wstring PicturePath(const std::wstring& dbfDir, const std::wstring& name);

private:
    void ReadTables(std::size_t& next, CLuminaire& luminaire, bool& anyTable) const;
    void ReadTexts(std::size_t next, const MessageText& messages, CLuminaire& luminaire) const;

    std::vector<CLuminaireRecord> m_records;
};
