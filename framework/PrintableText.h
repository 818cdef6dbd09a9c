// Text read from a file, made fit to quote to the player: a damaged file's
// bytes can be anything, and a control byte or a byte the font has no
// letter for would show as nothing, a broken line or a stray glyph. Every
// character the current code page prints stays as it is; every other byte
// (line breaks and tabs included, so a quoted name stays on its sentence's
// line) becomes \xNN with two upper-case hexadecimal digits.
#pragma once

#include <string>
#include <string_view>

std::string PrintableText(std::string_view bytes);
