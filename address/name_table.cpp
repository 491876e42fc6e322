#include "address/name_table.h"

#include <algorithm>

#include "runtime/prepare_to_write.h"

namespace zipsearch::address {

NameRef NamePool::add(std::u16string_view name) {
    // A name longer than a block (no town area's is) is cut to one.
    name = name.substr(0, kBlock);
    // The first name takes the first block even when it is empty (a
    // damaged index's prefecture), so that every name's place is in one.
    if (blocks_.empty() || used_ + name.size() > kBlock) {
        blocks_.push_back(std::make_unique_for_overwrite<char16_t[]>(kBlock));
        used_ = 0;
        prepared_ = 0;
    }
    // A block is mapped in a part at a time: one prefecture's names fill a
    // tenth of one.
    if (used_ + name.size() > prepared_) {
        prepareToWrite(blocks_.back().get() + prepared_, kPrepared * sizeof(char16_t));
        prepared_ += kPrepared;
    }
    std::copy(name.begin(), name.end(), blocks_.back().get() + used_);
    const NameRef ref{static_cast<std::uint32_t>((blocks_.size() - 1) * kBlock + used_),
                      static_cast<std::uint32_t>(name.size())};
    used_ += name.size();
    return ref;
}

std::uint32_t NameTable::findOrAdd(std::uint32_t owner, std::u16string_view name, NamePool& pool,
                                   bool& added) {
    if ((entries_.size() + 1) * 2 > slots_.size()) {
        grow(std::max<std::size_t>(slots_.size() * 2, 64));
    }
    const std::uint32_t h = hash(owner, name);
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = h & mask;
    for (; slots_[at] != 0; at = (at + 1) & mask) {
        if (holds(slots_[at], h, owner, name, pool)) {
            added = false;
            return static_cast<std::uint32_t>(slots_[at]) - 1;
        }
    }
    const auto id = static_cast<std::uint32_t>(entries_.size());
    entries_.push_back({owner, pool.add(name)});
    slots_[at] = slotOf(h, id);
    added = true;
    return id;
}

void NameTable::grow(std::size_t slots) {
    std::vector<std::uint64_t> old = std::move(slots_);
    slots_.assign(slots, 0);
    const std::size_t mask = slots_.size() - 1;
    for (const std::uint64_t slot : old) {
        if (slot == 0) {
            continue;
        }
        std::size_t at = static_cast<std::uint32_t>(slot >> 32) & mask;
        while (slots_[at] != 0) {
            at = (at + 1) & mask;
        }
        slots_[at] = slot;
    }
}

}  // namespace zipsearch::address
