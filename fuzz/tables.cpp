// Feeds arbitrary bytes to the table reader and the packed-text parsers. Bad input must only ever
// produce diagnostics or TableTextError, never a crash or another exception.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "TableLoader.h"
#include "Scripts/Game/Model/TableText.h"

namespace {

template <class Parse>
void Try(Parse parse, std::string_view text) {
    try {
        parse(text);
    } catch (const TableTextError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    tablegen::Diagnostics diag;
    tablegen::TableSource source;
    // Two row classes cover every field type: ints, floats and texts.
    tablegen::ReadTable<Bath>(bytes, "Bath.csv", source, diag);
    tablegen::ReadTable<Flow>(bytes, "Flow.csv", source, diag);
    for (const auto& d : diag.Items()) (void)d.ToString();

    if (size > 256) return 0;
    Try(TableText::ParsePair, bytes);
    Try(TableText::ParseIntFloatPair, bytes);
    Try(TableText::ParsePairList, bytes);
    Try(TableText::ParseIntList, bytes);
    Try(TableText::ParseLongList, bytes);
    Try(TableText::ParseFloatList, bytes);
    Try(TableText::ParseOrderTier, bytes);
    return 0;
}
