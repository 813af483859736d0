#pragma once

#include <string>
#include <string_view>

namespace engine::render {

// Decodes the code point at `pos` and advances past it. Bad bytes decode to U+FFFD, one at a time,
// so no input stops the text from showing.
char32_t DecodeUtf8(std::string_view s, size_t& pos);
void AppendUtf8(std::string& out, char32_t c);

}  // namespace engine::render
