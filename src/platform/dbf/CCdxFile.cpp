/*
 * Converts between the bytes of a compound index file and a list of tags with their sorted
 * entries. The file starts with a directory, itself a tree whose keys are tag names and whose
 * values are the offsets of tag headers; each header leads to that tag's own tree. Decoding walks
 * these trees from the root down and gives up on the whole file at the first inconsistency.
 * Encoding plans the sizes first, because the directory must hold offsets of tags that are written
 * after it, then builds every tree bottom up from its leaves.
 */
#include "platform/dbf/CCdxFile.h"

#include "platform/dbf/DbfBytes.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <unordered_set>

namespace qlm {

namespace {

constexpr std::size_t kNode = CCdxFile::kNodeSize;
constexpr std::size_t kLeafHeader = 24;
constexpr std::size_t kLeafRoom = kNode - kLeafHeader;   // 488
constexpr std::size_t kInteriorHeader = 12;
constexpr std::size_t kInteriorRoom = kNode - kInteriorHeader; // 500
// Bounds the recursion of Collect(), which a long chain of distinct nodes could otherwise drive as
// deep as the file has nodes.
constexpr int kMaxDepth = 64;

constexpr unsigned kAttrRoot = 1;
constexpr unsigned kAttrLeaf = 2;
constexpr unsigned char kOptionUnique = 0x01;
constexpr unsigned char kOptionFor = 0x08;
constexpr unsigned char kOptionCompact = 0x20;
constexpr unsigned char kOptionCompound = 0x40;
constexpr unsigned char kOptionStructural = 0x80; // the tag directory of a table's own index
// Stands for "no neighbour" in the left and right links of nodes.
constexpr std::uint32_t kNone = 0xFFFFFFFFu;

using dbf::Get16;
using dbf::Get32;
using dbf::Put16;
using dbf::Put32;

// Interior nodes hold their record numbers and child offsets with the high byte first. The cast to
// unsigned char keeps bytes from 0x80 up from being sign-extended into the higher bits.
std::uint32_t GetBE32(std::string_view b, std::size_t at)
{
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i)
        v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}
void PutBE32(std::string& b, std::size_t at, std::uint32_t v)
{
    for (std::size_t i = 0; i < 4; ++i)
        b[at + i] = static_cast<char>((v >> (24 - 8 * i)) & 0xFF);
}

// ---------------------------------------------------------------- reading

struct Fail {
    // Becomes the problem text of Decode(), which catches this type and no other.
    std::string what;
};

// One reader serves the directory and all tags of a file, so `visited` also catches a node shared
// between two trees.
struct TreeReader {
    std::string_view file;
    std::unordered_set<std::uint32_t>& visited;

    void CheckNode(std::uint32_t offset) const
    {
        // Offset 0 is refused as well, since the directory's header lies there. The sum is taken
        // in 64 bits so that an offset near the 32-bit limit cannot wrap round and pass.
        if (offset < kNode || offset % kNode != 0 || static_cast<std::uint64_t>(offset) + kNode > file.size())
            throw Fail{"node at " + std::to_string(offset) + " lies outside the file"};
        if (!visited.insert(offset).second)
            throw Fail{"node at " + std::to_string(offset) + " is linked twice"};
    }

    // Appends the entries below a node to `out`, depth first and from left to right, which yields
    // them in key order if the tree is ordered. The neighbour links are not followed.
    void Collect(std::uint32_t offset, int keyLength, char fill, CCdxTagImage& out, int depth) const
    {
        if (depth > kMaxDepth)
            throw Fail{"index tree too deep"};
        CheckNode(offset);
        const std::string_view node = file.substr(offset, kNode);
        const std::uint32_t attributes = Get16(node, 0);
        const std::uint32_t count = Get16(node, 2);
        if (attributes & kAttrLeaf)
            ReadLeaf(node, count, keyLength, fill, out);
        else
            ReadInterior(node, count, keyLength, fill, out, depth);
    }

    void ReadInterior(std::string_view node, std::uint32_t count, int keyLength, char fill, CCdxTagImage& out,
                      int depth) const
    {
        // An entry is the key, a four-byte record number and a four-byte child offset. With
        // ten-byte keys that makes 18 bytes, so at most 27 entries pass the check below.
        const std::size_t entry = static_cast<std::size_t>(keyLength) + 8;
        if (count * entry > kInteriorRoom)
            throw Fail{"interior node holds more keys than fit"};
        for (std::uint32_t i = 0; i < count; ++i) {
            // Skips the key and the record number: just the child offset is needed, because the
            // leaves hold every entry in full.
            const std::size_t at = kInteriorHeader + i * entry + static_cast<std::size_t>(keyLength) + 4;
            Collect(GetBE32(node, at), keyLength, fill, out, depth + 1);
        }
    }

    // Entries grow upwards from the header while key bytes grow downwards from the node's end.
    // Each entry packs, from the low bits up, the record number, the number of leading bytes
    // shared with the previous key and the number of trailing fill bytes; only the bytes between
    // those two runs are stored.
    static void ReadLeaf(std::string_view node, std::uint32_t count, int keyLength, char fill, CCdxTagImage& out)
    {
        const unsigned recBits = static_cast<unsigned char>(node[20]);
        const unsigned dupBits = static_cast<unsigned char>(node[21]);
        const unsigned trailBits = static_cast<unsigned char>(node[22]);
        const std::size_t infoBytes = static_cast<unsigned char>(node[23]);
        // These limits keep all shifts below 64 bits and let the record number fit 32 bits.
        if (infoBytes < 1 || infoBytes > 8 || recBits < 1 || recBits > 32 || dupBits > 16 || trailBits > 16 ||
            recBits + dupBits + trailBits > 8 * infoBytes)
            throw Fail{"leaf node with a bad layout"};
        if (count * infoBytes > kLeafRoom)
            throw Fail{"leaf node holds more keys than fit"};
        const std::uint64_t recMask = (std::uint64_t{1} << recBits) - 1;
        const std::uint64_t dupMask = (std::uint64_t{1} << dupBits) - 1;
        const std::uint64_t trailMask = (std::uint64_t{1} << trailBits) - 1;
        const std::size_t klen = static_cast<std::size_t>(keyLength);
        // Carried from one entry to the next, as each key takes its shared leading bytes from the
        // one before. After "SMART" in a ten-byte key, "SMITH" has 2 shared and 5 trailing bytes,
        // so just "ITH" is stored.
        std::string key(klen, fill);
        std::size_t dataEnd = kNode;
        const std::size_t infoEnd = kLeafHeader + count * infoBytes;
        for (std::uint32_t i = 0; i < count; ++i) {
            std::uint64_t info = 0;
            const std::size_t at = kLeafHeader + i * infoBytes;
            // The entry's bytes are stored low byte first, so they are gathered from the last one
            // back.
            for (std::size_t b = infoBytes; b-- > 0;)
                info = (info << 8) | static_cast<unsigned char>(node[at + b]);
            const auto recNo = static_cast<std::uint32_t>(info & recMask);
            const std::size_t dup = static_cast<std::size_t>((info >> recBits) & dupMask);
            const std::size_t trail = static_cast<std::size_t>((info >> (recBits + dupBits)) & trailMask);
            // Must come before the subtraction below, which would wrap round.
            if (dup + trail > klen)
                throw Fail{"leaf key longer than the key length"};
            const std::size_t stored = klen - dup - trail;
            // Tested before dataEnd is lowered, so the copy stays between the entries and the
            // node's end.
            if (dataEnd < infoEnd + stored)
                throw Fail{"leaf keys overlap the entries"};
            dataEnd -= stored;
            std::memcpy(&key[dup], node.data() + dataEnd, stored);
            // Overwrites what the previous, perhaps longer, key left at the end.
            std::fill(key.begin() + static_cast<std::ptrdiff_t>(klen - trail), key.end(), fill);
            out.keys.append(key);
            out.recNos.push_back(recNo);
        }
    }
};

struct HeaderInfo {
    std::uint32_t root = 0;
    int keyLength = 0;
    unsigned char options = 0;
    bool descending = false;
    std::string expression;
    std::string filter;
};

HeaderInfo ReadHeader(std::string_view file, std::uint64_t offset)
{
    // The offset comes from the directory's entries and is untested until here; 64 bits keep the
    // sum from wrapping.
    if (offset + CCdxFile::kHeaderSize > file.size())
        throw Fail{"tag header outside the file"};
    const std::string_view h = file.substr(static_cast<std::size_t>(offset), CCdxFile::kHeaderSize);
    HeaderInfo info;
    info.root = Get32(h, 0);
    info.keyLength = static_cast<int>(Get16(h, 12));
    info.options = static_cast<unsigned char>(h[14]);
    info.descending = Get16(h, 502) == 1;
    // Older writers leave the page length 0; larger pages are another
    // engine's own layout, not the compact one read here.
    const std::uint32_t pageLength = Get16(h, 18);
    if (pageLength != 0 && pageLength != kNode)
        throw Fail{"pages of " + std::to_string(pageLength) + " bytes are not supported"};
    if (info.keyLength < 1 || info.keyLength > CCdxFile::kMaxKeyLength)
        throw Fail{"bad key length " + std::to_string(info.keyLength)};
    const std::string_view pool = h.substr(512, 512);
    // Without a zero, find() gives npos and the minimum takes the whole area.
    const std::size_t keyEnd = std::min(pool.find('\0'), pool.size());
    info.expression.assign(pool.substr(0, keyEnd));
    // The FOR expression is taken to start right after the key expression's zero; the place and
    // length words in the header are not consulted.
    if (keyEnd + 1 < pool.size()) {
        const std::string_view rest = pool.substr(keyEnd + 1);
        info.filter.assign(rest.substr(0, std::min(rest.find('\0'), rest.size())));
    }
    // The text counts only if the option bit says there is a FOR expression.
    if (!(info.options & kOptionFor))
        info.filter.clear();
    return info;
}

// Undoes the padding that gives all names in the directory one key length.
std::string TrimName(std::string_view key)
{
    while (!key.empty() && (key.back() == ' ' || key.back() == '\0'))
        key.remove_suffix(1);
    return std::string(key);
}

// ---------------------------------------------------------------- writing

struct TreeWriter {
    // Builds the nodes of one tree from sorted entries. It refers to the keys and values without
    // owning them, so they must outlive it. The values are record numbers for a tag and header
    // offsets for the directory.
    int keyLength;
    char fill;
    std::string_view keys;
    const std::vector<std::uint32_t>& values;

    std::string_view KeyAt(std::size_t i) const
    {
        return keys.substr(i * static_cast<std::size_t>(keyLength), static_cast<std::size_t>(keyLength));
    }

    // A key made of fill bytes alone gives its full length, so that none of its bytes are stored.
    std::size_t Trailing(std::string_view key) const
    {
        std::size_t n = 0;
        while (n < key.size() && key[key.size() - 1 - n] == fill)
            ++n;
        return n;
    }

    struct Child {
        std::uint32_t offset;
        std::size_t last; // entry index of its last key
    };

    // Lays out the tree for nodes starting at `base`; returns the node bytes
    // and sets the root offset.
    std::string Write(std::uint32_t base, std::uint32_t& root) const
    {
        // The field widths are chosen once for the whole tree. With ten-byte keys and a highest
        // value of 5000, the counts need 4 bits each and the value 13; these 21 bits round up to 3
        // bytes.
        const std::size_t n = values.size();
        const unsigned countBits = static_cast<unsigned>(std::bit_width(static_cast<unsigned>(keyLength)));
        // Starting at 1 gives the value field at least one bit, which ReadLeaf() demands, even in
        // an empty tree.
        std::uint32_t maxValue = 1;
        for (std::uint32_t v : values)
            maxValue = std::max(maxValue, v);
        const unsigned valueBits = static_cast<unsigned>(std::bit_width(maxValue));
        const unsigned infoBytes = (valueBits + 2 * countBits + 7) / 8;
        // The bits left by rounding go to the value: 24 - 8 = 16 in that example. ReadLeaf()
        // accepts no more than 32.
        const unsigned recBits = std::min(32u, infoBytes * 8 - 2 * countBits);

        // Plan the leaves.
        std::vector<std::pair<std::size_t, std::size_t>> leaves; // first, count
        // Fills each leaf with as many keys as fit. The second condition gives an empty tree one
        // leaf with no entries, so there is a root to point to.
        for (std::size_t i = 0; i < n || leaves.empty();) {
            const std::size_t first = i;
            std::size_t used = 0;
            for (; i < n; ++i) {
                const std::string_view key = KeyAt(i);
                const std::size_t trail = Trailing(key);
                // A leaf's first key shares nothing, since a reader starts each leaf afresh.
                // Stopping before the trailing fill keeps both counts from covering the same
                // bytes. Leaf() must count in the same way, or its data would not fit the space
                // planned here.
                const std::size_t dup = i == first ? 0 : SharedPrefix(KeyAt(i - 1), key, key.size() - trail);
                const std::size_t cost = infoBytes + key.size() - dup - trail;
                if (used + cost > kLeafRoom)
                    break;
                used += cost;
            }
            leaves.emplace_back(first, i - first);
            if (n == 0)
                break;
        }

        std::string out;
        std::vector<Child> level;
        const bool single = leaves.size() == 1;
        for (std::size_t l = 0; l < leaves.size(); ++l) {
            const std::uint32_t offset = base + static_cast<std::uint32_t>(out.size());
            // Nodes of one level lie side by side, so neighbours are exactly one node away.
            const std::uint32_t left = l == 0 ? kNone : offset - static_cast<std::uint32_t>(kNode);
            const std::uint32_t right = l + 1 == leaves.size() ? kNone : offset + static_cast<std::uint32_t>(kNode);
            out += Leaf(leaves[l].first, leaves[l].second, single, left, right, infoBytes, recBits, countBits);
            // For an empty leaf the index wraps round, but it is then the sole node and the index
            // is never used.
            level.push_back({offset, leaves[l].first + leaves[l].second - 1});
        }
        // 500 / 18 = 27 children for ten-byte keys.
        const std::size_t perNode = kInteriorRoom / (static_cast<std::size_t>(keyLength) + 8);
        // Each round puts a level of parents behind their children until one node is left: 100
        // leaves of ten-byte keys get 4 parents, then 1 root.
        while (level.size() > 1) {
            std::vector<Child> upper;
            const std::size_t nodes = (level.size() + perNode - 1) / perNode;
            for (std::size_t k = 0; k < nodes; ++k) {
                const std::uint32_t offset = base + static_cast<std::uint32_t>(out.size());
                const std::uint32_t left = k == 0 ? kNone : offset - static_cast<std::uint32_t>(kNode);
                const std::uint32_t right = k + 1 == nodes ? kNone : offset + static_cast<std::uint32_t>(kNode);
                const std::size_t from = k * perNode, to = std::min(level.size(), from + perNode);
                out += Interior(level, from, to, nodes == 1, left, right);
                upper.push_back({offset, level[to - 1].last});
            }
            level = std::move(upper);
        }
        // The root is the last node written, or the single leaf.
        root = level.front().offset;
        return out;
    }

    // `limit` must not exceed the length of either key.
    static std::size_t SharedPrefix(std::string_view a, std::string_view b, std::size_t limit)
    {
        std::size_t k = 0;
        while (k < limit && a[k] == b[k])
            ++k;
        return k;
    }

    std::string Leaf(std::size_t first, std::size_t count, bool root, std::uint32_t left, std::uint32_t right,
                     unsigned infoBytes, unsigned recBits, unsigned countBits) const
    {
        std::string node(kNode, '\0');
        Put16(node, 0, kAttrLeaf | (root ? kAttrRoot : 0));
        Put16(node, 2, static_cast<std::uint32_t>(count));
        Put32(node, 4, left);
        Put32(node, 8, right);
        // A shift by 32 is undefined for a 32-bit value, so the full mask is given directly.
        Put32(node, 14, recBits >= 32 ? kNone : (1u << recBits) - 1);
        node[18] = static_cast<char>((1u << countBits) - 1);
        node[19] = static_cast<char>((1u << countBits) - 1);
        node[20] = static_cast<char>(recBits);
        node[21] = static_cast<char>(countBits);
        node[22] = static_cast<char>(countBits);
        node[23] = static_cast<char>(infoBytes);
        // The first key ends at the node's end and each later one lies just below its predecessor.
        std::size_t dataEnd = kNode;
        for (std::size_t j = 0; j < count; ++j) {
            const std::size_t i = first + j;
            const std::string_view key = KeyAt(i);
            const std::size_t trail = Trailing(key);
            const std::size_t dup = j == 0 ? 0 : SharedPrefix(KeyAt(i - 1), key, key.size() - trail);
            const std::size_t stored = key.size() - dup - trail;
            dataEnd -= stored;
            std::memcpy(&node[dataEnd], key.data() + dup, stored);
            // With 16 value bits and 4 bits per count, record 7 with 2 shared and 5 trailing bytes
            // gives 0x520007, stored as 07 00 52.
            const std::uint64_t info = values[i] | (static_cast<std::uint64_t>(dup) << recBits) |
                                       (static_cast<std::uint64_t>(trail) << (recBits + countBits));
            for (unsigned b = 0; b < infoBytes; ++b)
                node[kLeafHeader + j * infoBytes + b] = static_cast<char>((info >> (8 * b)) & 0xFF);
        }
        // The free bytes between the entries and the key data. One entry of 3 bytes with 5 key
        // bytes leaves 507 - 24 - 3 = 480.
        Put16(node, 12, static_cast<std::uint32_t>(dataEnd - kLeafHeader - count * infoBytes));
        return node;
    }

    std::string Interior(const std::vector<Child>& level, std::size_t from, std::size_t to, bool root,
                         std::uint32_t left, std::uint32_t right) const
    {
        std::string node(kNode, '\0');
        Put16(node, 0, root ? kAttrRoot : 0);
        Put16(node, 2, static_cast<std::uint32_t>(to - from));
        Put32(node, 4, left);
        Put32(node, 8, right);
        const std::size_t entry = static_cast<std::size_t>(keyLength) + 8;
        for (std::size_t c = from; c < to; ++c) {
            const std::size_t at = kInteriorHeader + (c - from) * entry;
            // A child is represented by its highest entry, key and value, and the key is stored
            // whole, without the shortening used in leaves.
            const std::string_view key = KeyAt(level[c].last);
            std::memcpy(&node[at], key.data(), key.size());
            PutBE32(node, at + key.size(), values[level[c].last]);
            PutBE32(node, at + key.size() + 4, level[c].offset);
        }
        return node;
    }
};

// A tag header. The expression area holds the key expression and its
// terminating zero, then the FOR expression and its zero; the words before
// it give the FOR expression's place (504) and length with its zero (506),
// and the key expression's place (508) and length with its zero (510).
std::string Header(std::uint32_t root, int keyLength, unsigned char options, bool descending,
                   std::string_view expression, std::string_view filter)
{
    std::string h(CCdxFile::kHeaderSize, '\0');
    Put32(h, 0, root);
    Put32(h, 4, kNone);
    Put16(h, 12, static_cast<std::uint32_t>(keyLength));
    h[14] = static_cast<char>(options);
    h[15] = 1;
    Put16(h, 502, descending ? 1 : 0);
    // Together the limits leave room for both terminators: 254 + 1 + 256 + 1 fills the 512 bytes
    // exactly. The zeros themselves come from the cleared string.
    const std::size_t keyLen = std::min<std::size_t>(expression.size(), 254);
    const std::size_t forLen = std::min<std::size_t>(filter.size(), 510 - keyLen);
    if (keyLen > 0)
        std::memcpy(&h[512], expression.data(), keyLen);
    if (forLen > 0)
        std::memcpy(&h[512 + keyLen + 1], filter.data(), forLen);
    // For a key expression of 4 characters the FOR expression lies at 5, counted from the start of
    // the area.
    Put16(h, 504, static_cast<std::uint32_t>(keyLen + 1));
    Put16(h, 506, static_cast<std::uint32_t>(forLen + 1));
    Put16(h, 508, 0);
    Put16(h, 510, static_cast<std::uint32_t>(keyLen + 1));
    return h;
}

// A descending tag keeps its keys in ascending order in the file and is
// walked from its end: the same entries in the other order.
CCdxTagImage Reversed(const CCdxTagImage& tag)
{
    CCdxTagImage out;
    out.def = tag.def;
    out.keyLength = tag.keyLength;
    out.fill = tag.fill;
    out.keys.reserve(tag.keys.size());
    out.recNos.reserve(tag.recNos.size());
    // Entries with equal keys change their order as well, so reversing twice restores the original
    // list. Decode() and Encode() both rely on this.
    for (std::size_t i = tag.Count(); i-- > 0;) {
        out.keys.append(tag.KeyAt(i));
        out.recNos.push_back(tag.recNos[i]);
    }
    return out;
}

// Lays out the whole tree and drops the bytes. Base 0 will do, because offsets take four bytes in
// a node whatever their value.
std::size_t NodeCount(const TreeWriter& writer)
{
    std::uint32_t root = 0;
    return writer.Write(0, root).size() / kNode;
}

} // namespace

std::optional<std::vector<CCdxTagImage>> CCdxFile::Decode(std::string_view bytes,
                                                          const std::function<char(const CCdxTagDef&)>& fillFor,
                                                          std::string* problem)
{
    try {
        std::unordered_set<std::uint32_t> visited;
        TreeReader reader{bytes, visited};
        const HeaderInfo directory = ReadHeader(bytes, 0);
        // The directory is read like any tag: its keys are the names, its record numbers the
        // places of the tag headers.
        CCdxTagImage names;
        names.keyLength = directory.keyLength;
        reader.Collect(directory.root, directory.keyLength, ' ', names, 0);

        std::vector<CCdxTagImage> tags;
        for (std::size_t i = 0; i < names.Count(); ++i) {
            CCdxTagImage tag;
            tag.def.name = TrimName(names.KeyAt(i));
            const HeaderInfo h = ReadHeader(bytes, names.recNos[i]);
            tag.def.expression = h.expression;
            tag.def.filter = h.filter;
            tag.def.unique = (h.options & kOptionUnique) != 0;
            tag.def.descending = h.descending;
            tag.keyLength = h.keyLength;
            // The fill byte must be known before the leaves are read, as it replaces their omitted
            // trailing bytes. The definition is complete by now, so the callback may decide by any
            // of its fields.
            tag.fill = fillFor ? fillFor(tag.def) : ' ';
            reader.Collect(h.root, h.keyLength, tag.fill, tag, 0);
            tags.push_back(tag.def.descending ? Reversed(tag) : std::move(tag));
        }
        return tags;
    } catch (const Fail& fail) {
        // The caller may pass null if the reason does not matter. Tags read before the failure are
        // dropped.
        if (problem)
            *problem = fail.what;
        return std::nullopt;
    }
}

std::string CCdxFile::Encode(const std::vector<CCdxTagImage>& tags)
{
    // Tag directory entries, ordered by name.
    std::vector<std::size_t> order(tags.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Sorts indexes rather than tags. From here on `names` and `offsets` follow the name order,
    // while `stored` and `tagSizes` follow the caller's order and are reached through `order`.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return tags[a].def.name < tags[b].def.name; });
    std::string names;
    for (std::size_t i : order) {
        std::string name = tags[i].def.name.substr(0, kTagNameLength);
        name.resize(kTagNameLength, ' ');
        names += name;
    }

    // Entries as the file holds them: ascending for a descending tag too.
    std::vector<CCdxTagImage> reversed;
    std::vector<const CCdxTagImage*> stored;
    // `stored` keeps pointers into this vector, so it must not reallocate while it grows.
    reversed.reserve(tags.size());
    for (const CCdxTagImage& t : tags) {
        if (t.def.descending) {
            reversed.push_back(Reversed(t));
            stored.push_back(&reversed.back());
        } else {
            stored.push_back(&t);
        }
    }

    // The size of each tag's part does not depend on where it lies.
    std::vector<std::size_t> tagSizes;
    for (const CCdxTagImage* t : stored)
        tagSizes.push_back(kHeaderSize + kNode * NodeCount(TreeWriter{t->keyLength, t->fill, t->keys, t->recNos}));

    // The directory's node count depends on the widths of the offsets it holds.
    std::vector<std::uint32_t> offsets(tags.size());
    std::size_t directoryNodes = 1;
    // Starts from one node and repeats with the new count until it no longer changes. More
    // directory nodes push the tags further back, and larger offsets may need wider entries and so
    // more nodes.
    for (int pass = 0; pass < 8; ++pass) {
        std::size_t at = kHeaderSize + directoryNodes * kNode;
        for (std::size_t k = 0; k < order.size(); ++k) {
            offsets[k] = static_cast<std::uint32_t>(at);
            at += tagSizes[order[k]];
        }
        const std::size_t nodes = NodeCount(TreeWriter{kTagNameLength, ' ', names, offsets});
        if (nodes == directoryNodes)
            break;
        directoryNodes = nodes;
    }

    std::uint32_t root = 0;
    // Write() sets `root`, so it has to run before the header that records it, here and for each
    // tag below.
    const std::string directory = TreeWriter{kTagNameLength, ' ', names, offsets}.Write(kHeaderSize, root);
    std::string out = Header(root, kTagNameLength, kOptionCompact | kOptionCompound | kOptionStructural, false, {}, {});
    out += directory;
    // Appending in the order used for the offsets puts each header at the place the directory
    // gives for it.
    for (std::size_t k = 0; k < order.size(); ++k) {
        const CCdxTagImage& t = *stored[order[k]];
        const std::uint32_t base = offsets[k];
        const std::string nodes = TreeWriter{t.keyLength, t.fill, t.keys, t.recNos}.Write(base + static_cast<std::uint32_t>(kHeaderSize), root);
        unsigned char options = kOptionCompact | kOptionCompound;
        if (t.def.unique)
            options |= kOptionUnique;
        // ReadHeader() discards the filter text unless this bit is set.
        if (!t.def.filter.empty())
            options |= kOptionFor;
        out += Header(root, t.keyLength, options, t.def.descending, t.def.expression, t.def.filter);
        out += nodes;
    }
    return out;
}

} // namespace qlm
