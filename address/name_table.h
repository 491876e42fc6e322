#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/text.h"

namespace zipsearch::address {

// A folded name of the data, as its place in a NamePool.
struct NameRef {
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
};

// The names of the data side by side in blocks of a fixed size: a name
// costs its characters, not an allocation of its own, and a block, once
// filled, is never copied or moved (each is mapped in a sixteenth at a
// time, as names reach it).
class NamePool {
public:
    NameRef add(std::u16string_view name);
    std::u16string_view view(NameRef name) const {
        return {blocks_[name.offset / kBlock].get() + name.offset % kBlock, name.length};
    }

private:
    static constexpr std::size_t kBlock = std::size_t{1} << 19;  // characters: 1 MiB

    std::vector<std::unique_ptr<char16_t[]>> blocks_;
    static constexpr std::size_t kPrepared = kBlock / 16;  // characters mapped in at once
    std::size_t used_ = kBlock;                            // in the last block
    std::size_t prepared_ = 0;                             // of the last block, mapped in
};

// Names of owners (a prefecture's municipalities; under owner 0, the
// country's municipality names) numbered in the order they were added, found by open
// addressing over one array of 8-byte slots: a look-up hashes the name once
// and compares a slot or two. Lines are looked up as Text, names are stored
// as 16-bit units; both hash alike.
class NameTable {
public:
    static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

    // The number of the owner's name; added tells whether it was new (and
    // has gone into the pool).
    std::uint32_t findOrAdd(std::uint32_t owner, std::u16string_view name, NamePool& pool,
                            bool& added);

    // The number of the owner's name; kNone when it has none such.
    template <typename Char>
    std::uint32_t find(std::uint32_t owner, std::basic_string_view<Char> name,
                       const NamePool& pool) const {
        return find(owner, name, hash(owner, name), pool);
    }

    // The same, for a name whose hash is known (see prefixHashes).
    template <typename Char>
    std::uint32_t find(std::uint32_t owner, std::basic_string_view<Char> name, std::uint32_t hash,
                       const NamePool& pool) const;

    // The hash of each prefix of text under the owner, in one pass: out[n]
    // for the first n characters, n from 1 to out.size() - 1 (out.size() - 1
    // characters of text at most).
    template <typename Char>
    static void prefixHashes(std::uint32_t owner, std::basic_string_view<Char> text,
                             std::span<std::uint32_t> out) {
        std::uint64_t h = kHashStart ^ owner;
        for (std::size_t n = 1; n < out.size(); ++n) {
            h = step(h, text[n - 1]);
            out[n] = folded(h);
        }
    }

    std::size_t size() const { return entries_.size(); }
    // The owner and the name numbered id.
    std::uint32_t owner(std::uint32_t id) const { return entries_[id].owner; }
    std::u16string_view name(std::uint32_t id, const NamePool& pool) const {
        return pool.view(entries_[id].name);
    }

private:
    struct Entry {
        std::uint32_t owner;
        NameRef name;
    };

    static constexpr std::uint64_t kHashStart = 0xcbf29ce484222325u;
    template <typename Char>
    static std::uint64_t step(std::uint64_t h, Char c) {
        return (h ^ static_cast<std::uint32_t>(c)) * 0x100000001b3u;
    }
    static std::uint32_t folded(std::uint64_t h) {
        return static_cast<std::uint32_t>(h ^ (h >> 32));
    }
    template <typename Char>
    static std::uint32_t hash(std::uint32_t owner, std::basic_string_view<Char> name) {
        std::uint64_t h = kHashStart ^ owner;
        for (const Char c : name) {
            h = step(h, c);
        }
        return folded(h);
    }
    // A slot holds a name's hash and its number + 1; 0 is an empty slot.
    static std::uint64_t slotOf(std::uint32_t hash, std::uint32_t id) {
        return (std::uint64_t{hash} << 32) | (id + 1);
    }
    template <typename Char>
    bool holds(std::uint64_t slot, std::uint32_t hash, std::uint32_t owner,
               std::basic_string_view<Char> name, const NamePool& pool) const;
    void grow(std::size_t slots);

    std::vector<Entry> entries_;
    std::vector<std::uint64_t> slots_;
};

template <typename Char>
bool NameTable::holds(std::uint64_t slot, std::uint32_t hash, std::uint32_t owner,
                      std::basic_string_view<Char> name, const NamePool& pool) const {
    if (static_cast<std::uint32_t>(slot >> 32) != hash) {
        return false;
    }
    const Entry& entry = entries_[static_cast<std::uint32_t>(slot) - 1];
    if (entry.owner != owner || entry.name.length != name.size()) {
        return false;
    }
    const std::u16string_view stored = pool.view(entry.name);
    return std::equal(stored.begin(), stored.end(), name.begin(), [](char16_t a, Char b) {
        return static_cast<char32_t>(a) == static_cast<char32_t>(b);
    });
}

template <typename Char>
std::uint32_t NameTable::find(std::uint32_t owner, std::basic_string_view<Char> name,
                              std::uint32_t h, const NamePool& pool) const {
    if (slots_.empty()) {
        return kNone;
    }
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = h & mask; slots_[at] != 0; at = (at + 1) & mask) {
        if (holds(slots_[at], h, owner, name, pool)) {
            return static_cast<std::uint32_t>(slots_[at]) - 1;
        }
    }
    return kNone;
}

}  // namespace zipsearch::address
