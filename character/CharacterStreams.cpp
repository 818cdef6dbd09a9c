/*
 * Reads and writes the primitives of character data in two forms, packed little-endian bytes and
 * white-space separated text. A reader walks a view it does not own with one position: a read
 * moves it on and answers true, or marks the stream failed and answers false. Larger reads are
 * chains of smaller ones, so a vector or turn that fails halfway leaves its first components
 * already written. The writers append to one string and store no tags, so values must be read back
 * in the order they were written.
 */
#include "character/CharacterStreams.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <utility>

#include "framework/PrintableText.h"

namespace tova {

namespace {

bool IsCharacterSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// A number at the front of the text (a '+' sign allowed); the characters
// used, 0 when there is none.
template <class T>
size_t ParseCharacterNumber(std::string_view text, T& out) {
    // std::from_chars refuses a leading '+', so it is stepped over here. It still counts as used:
    // "+12 " gives 3.
    size_t skip = (!text.empty() && text[0] == '+') ? 1 : 0;
    const char* first = text.data() + skip;
    const char* last = text.data() + text.size();
    std::from_chars_result r{};
    if constexpr (std::is_floating_point_v<T>) {
        r = std::from_chars(first, last, out, std::chars_format::general);
    } else {
        r = std::from_chars(first, last, out);
    }
    // A number out of range for T counts as no number, and `out` then keeps its old value.
    if (r.ec != std::errc() || r.ptr == first) return 0;
    return static_cast<size_t>(r.ptr - text.data());
}

// A piece of a damaged line for the reason: printable, and not the whole
// rest of the file.
std::string Excerpt(std::string_view text) {
    constexpr size_t kLongest = 24;
    text = text.substr(0, std::min(text.find('\n'), kLongest));
    return PrintableText(text.substr(0, text.find('\r')));
}

}  // namespace

// The reason is taken only on the step from good to failed, so a read tried on a failed stream may
// call FailAtEnd again without hiding the first cause.
void CharacterIn::Fail(std::string reason) {
    if (!failed_ && reason_.empty()) reason_ = std::move(reason);
    failed_ = true;
}

bool CharacterIn::Count(int32_t& out, size_t unit) {
    // Taken before Int moves the position, so a reason names the count itself and not what follows
    // it.
    const size_t at = Here();
    if (!Int(out)) return false;
    // In text an element's size is not fixed, but it takes at least one character.
    const size_t perElement = IsText() ? 1 : (unit == 0 ? 1 : unit);
    if (out < 0) {
        Fail("the count " + std::to_string(out) + " on " + Place(at) + " is below zero");
        return false;
    }
    // Multiplied in 64 bits so a large count cannot wrap. With a unit of 12 and 100 bytes left, 8
    // (96 bytes) passes and 9 (108) fails, before a caller sizes anything by it.
    if (static_cast<uint64_t>(out) * perElement > Left()) {
        Fail("the count " + std::to_string(out) + " on " + Place(at) + " is more than the file holds");
        return false;
    }
    return true;
}

// ---- binary ----

std::string CharacterBinaryIn::Place(size_t at) const { return "byte " + std::to_string(at); }

void CharacterBinaryIn::FailAtEnd() { Fail("the file ends early, at byte " + std::to_string(bytes_.size())); }

bool CharacterBinaryIn::Int(int32_t& out) {
    if (failed_ || Left() < 4) {
        FailAtEnd();
        return false;
    }
    uint32_t v = 0;
    // The step through uint8_t keeps a byte above 127 from spreading its sign over the higher
    // bits. The bytes 2C 01 00 00 give 300.
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(bytes_[pos_ + i])) << (8 * i);
    pos_ += 4;
    out = static_cast<int32_t>(v);
    return true;
}

bool CharacterBinaryIn::Float(float& out) {
    int32_t bits = 0;
    if (!Int(bits)) return false;
    std::memcpy(&out, &bits, 4);
    return true;
}

bool CharacterBinaryIn::Name(std::string& out, size_t limit) {
    if (failed_ || Left() < 1) {
        FailAtEnd();
        return false;
    }
    const size_t at = pos_;
    uint64_t length = static_cast<uint8_t>(bytes_[pos_++]);
    // A first byte of 0 to 254 is the length itself; 255 says that a four-byte length follows.
    if (length == 255) {
        int32_t n = 0;
        if (!Int(n)) return false;
        // Through uint32_t a negative length turns huge (-1 becomes 4294967295), so the limit
        // check below refuses it.
        length = static_cast<uint32_t>(n);
    }
    if (length >= limit) {
        Fail("the name at " + Place(at) + " is " + std::to_string(length) + " bytes long, longer than a name may be");
        return false;
    }
    if (length > Left()) {
        FailAtEnd();
        return false;
    }
    out.assign(bytes_.substr(pos_, length));
    pos_ += length;
    return true;
}

bool CharacterBinaryIn::Vector(Vector3& out) { return Float(out.x) && Float(out.y) && Float(out.z); }

bool CharacterBinaryIn::Rotation(Quaternion& out) {
    return Float(out.x) && Float(out.y) && Float(out.z) && Float(out.w);
}

// ---- text ----

// The line of the first character at or after `at` that is not white space:
// the line of what was being read there.
std::string CharacterTextIn::Place(size_t at) const {
    while (at < text_.size() && IsCharacterSpace(text_[at])) ++at;
    return "line " + std::to_string(1 + std::count(text_.begin(), text_.begin() + static_cast<ptrdiff_t>(at), '\n'));
}

void CharacterTextIn::FailAtEnd() {
    // A last line without its newline still counts: "a\nb" and "a\nb\n" are both two lines.
    const auto lines = std::count(text_.begin(), text_.end(), '\n') + (text_.empty() || text_.back() == '\n' ? 0 : 1);
    Fail("the file ends early, after line " + std::to_string(lines));
}

void CharacterTextIn::SkipSpace() {
    while (pos_ < text_.size() && IsCharacterSpace(text_[pos_])) ++pos_;
}

bool CharacterTextIn::Line(std::string& out, size_t limit) {
    if (failed_ || pos_ >= text_.size()) {
        FailAtEnd();
        return false;
    }
    const size_t at = pos_;
    size_t end = text_.find('\n', pos_);
    if (end == std::string_view::npos) end = text_.size();
    std::string_view line = text_.substr(pos_, end - pos_);
    // Moves past the newline before the length is checked. A newline at the very end of the text
    // starts no further line, so the next call fails at the end.
    pos_ = end < text_.size() ? end + 1 : end;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() >= limit) {
        Fail(Place(at) + " is " + std::to_string(line.size()) + " characters long, longer than a name may be");
        return false;
    }
    out.assign(line);
    return true;
}

// Number stops right behind its last digit, so the rest of that line comes up here first; being
// blank, it is skipped.
bool CharacterTextIn::Name(std::string& out, size_t limit) {
    while (Line(out, limit)) {
        bool blank = true;
        for (char c : out) blank = blank && IsCharacterSpace(c);
        if (!blank) return true;
    }
    return false;
}

// Blank lines are not skipped, so an empty value survives. Straight after a number this gives the
// rest of the number's line.
bool CharacterTextIn::Value(std::string& out, size_t limit) { return Line(out, limit); }

bool CharacterTextIn::Token(std::string& out) {
    SkipSpace();
    const size_t start = pos_;
    while (pos_ < text_.size() && !IsCharacterSpace(text_[pos_])) ++pos_;
    if (failed_ || pos_ == start) {
        FailAtEnd();
        return false;
    }
    out.assign(text_.substr(start, pos_ - start));
    return true;
}

template <typename T>
bool CharacterTextIn::Number(T& out) {
    if (failed_) return false;
    SkipSpace();
    // Reading stops where the number does, with no white space needed behind it. This lets a
    // closing bar touch the last number of a turn.
    const size_t used = ParseCharacterNumber(text_.substr(pos_), out);
    if (used == 0 && pos_ >= text_.size()) {
        FailAtEnd();
        return false;
    }
    if (used == 0) {
        Fail(Place() + " holds \"" + Excerpt(text_.substr(pos_)) + "\" where a number belongs");
        return false;
    }
    pos_ += used;
    return true;
}

bool CharacterTextIn::Int(int32_t& out) { return Number(out); }

bool CharacterTextIn::Float(float& out) { return Number(out); }

// The bars are counted as tokens but not compared, so they must stand apart from the numbers: "| 1
// 2 3 |" is five tokens.
bool CharacterTextIn::Vector(Vector3& out) {
    std::string token;
    float* parts[3] = {&out.x, &out.y, &out.z};
    if (!Token(token)) return false;
    for (float* p : parts) {
        if (!Token(token)) return false;
        if (ParseCharacterNumber(std::string_view(token), *p) == 0) *p = 0;  // as "%f" leaves it
    }
    return Token(token);
}

bool CharacterTextIn::Rotation(Quaternion& out) {
    if (failed_) return false;
    SkipSpace();
    const size_t at = pos_;
    const bool bar = pos_ < text_.size() && text_[pos_] == '|';
    if (bar) ++pos_;
    if (!(Float(out.x) && Float(out.y) && Float(out.z) && Float(out.w))) return false;
    // A closing bar is needed only when there was an opening one; without it, reading ends behind
    // w.
    if (bar) {
        SkipSpace();
        if (pos_ >= text_.size()) {
            FailAtEnd();
            return false;
        }
        if (text_[pos_] != '|') {
            Fail(Place(at) + " holds a turn without its closing bar");
            return false;
        }
        ++pos_;
    }
    return true;
}

// ---- writers ----

std::string CharacterFloatText(float v) {
    char buffer[32];
    // Nine significant digits are enough to tell any two floats apart. 0.1f stops at 6 digits as
    // "0.1", a third needs 8 ("0.33333334"), and a NaN, never equal to itself, runs through to 9.
    for (int digits = 6; digits <= 9; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(v));
        float back = 0;
        ParseCharacterNumber(std::string_view(buffer), back);
        if (back == v) break;
    }
    return buffer;
}

void CharacterBinaryOut::Int(int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) out_ += static_cast<char>((u >> (8 * i)) & 0xFF);
}

void CharacterBinaryOut::Float(float v) {
    int32_t bits = 0;
    std::memcpy(&bits, &v, 4);
    Int(bits);
}

void CharacterBinaryOut::Name(const std::string& s) {
    // 255 is the marker for the long form, so 254 is the longest one-byte length. A string of 255
    // bytes is led by FF FF 00 00 00.
    if (s.size() < 255) {
        out_ += static_cast<char>(s.size());
    } else {
        out_ += static_cast<char>(255);
        Int(static_cast<int32_t>(s.size()));
    }
    out_ += s;
}

void CharacterBinaryOut::Vector(const Vector3& v) {
    Float(v.x);
    Float(v.y);
    Float(v.z);
}

void CharacterBinaryOut::Rotation(const Quaternion& q) {
    Float(q.x);
    Float(q.y);
    Float(q.z);
    Float(q.w);
}

// The newline is the only end mark, so the name must not hold one. An empty string makes an empty
// line, which the reader's Value gives back and its Name skips.
void CharacterTextOut::Name(const std::string& s) { out_ += s + "\n"; }
void CharacterTextOut::Int(int32_t v) { out_ += std::to_string(v) + "\n"; }
void CharacterTextOut::Float(float v) { out_ += CharacterFloatText(v) + "\n"; }

void CharacterTextOut::Vector(const Vector3& v) {
    // The spaces inside the bars are needed: the reader's Vector splits at white space alone.
    out_ += "| " + CharacterFloatText(v.x) + " " + CharacterFloatText(v.y) + " " + CharacterFloatText(v.z) + " |\n";
}

void CharacterTextOut::Rotation(const Quaternion& q) {
    out_ += "| " + CharacterFloatText(q.x) + " " + CharacterFloatText(q.y) + " " + CharacterFloatText(q.z) + " " +
            CharacterFloatText(q.w) + " |\n";
}

}  // namespace tova
