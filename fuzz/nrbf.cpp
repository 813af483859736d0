// Feeds arbitrary bytes to the MS-NRBF reader as both files the game reads; whatever it accepts must
// survive a write and a second read unchanged.
#include <cstdint>
#include <cstdlib>
#include <span>
#include "Scripts/Game/Model/Data.h"
#include "save/LocalData.h"
#include "save/nrbf/NrbfBinding.h"

namespace {

template <class T>
void Check(std::span<const uint8_t> bytes) {
    T value;
    try {
        value = nrbf::Deserialize<T>(bytes);
    } catch (const nrbf::Error&) {
        return;
    }
    std::vector<uint8_t> once = nrbf::Serialize(value);
    std::vector<uint8_t> twice = nrbf::Serialize(nrbf::Deserialize<T>(once));
    if (once != twice) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> bytes(data, size);
    Check<LocalData>(bytes);
    Check<Data>(bytes);
    return 0;
}
