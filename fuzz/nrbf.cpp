// Feeds arbitrary bytes to the MS-NRBF readers as both files the game reads. Whatever the checked reader
// accepts must survive a write and a second read unchanged; whatever the one-pass reader accepts, the
// checked reader must read to the same value; and our own writing must always be read in one pass.
#include <cstdint>
#include <cstdlib>
#include <span>
#include "Scripts/Game/Model/Data.h"
#include "save/LocalData.h"
#include "save/nrbf/NrbfBinding.h"

namespace {

template <class T>
void Check(std::span<const uint8_t> bytes) {
    T fast{};
    const bool onePass = nrbf::detail::ReadDirect(bytes, fast);
    T value;
    try {
        value = nrbf::detail::ReadChecked<T>(bytes);
    } catch (const nrbf::Error&) {
        if (onePass) std::abort();
        return;
    }
    // compared as written, so that a NaN read the same way compares equal
    std::vector<uint8_t> once = nrbf::Serialize(value);
    if (onePass && nrbf::Serialize(fast) != once) std::abort();
    T again{};
    if (!nrbf::detail::ReadDirect(once, again)) std::abort();
    if (nrbf::Serialize(again) != once) std::abort();
    if (nrbf::Serialize(nrbf::Deserialize<T>(once)) != once) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> bytes(data, size);
    Check<LocalData>(bytes);
    Check<Data>(bytes);
    return 0;
}
