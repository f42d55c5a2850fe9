// Outside text quoted in a one-line message: control characters and bytes beyond ASCII are
// shown as escapes, so a message stays one readable line whatever it quotes.
#pragma once

#include <string>
#include <string_view>

std::string PrintableText(std::string_view text);
