/*
 * Builds placeable metafile bytes in memory for tests: each drawing call turns its arguments into
 * 16-bit little-endian parameter words and passes them to record, which appends a size, the
 * function number and the words to records_ and tracks the largest record. bytes() then puts the
 * 22-byte placeable header, with its checksum, and the 18-byte standard header in front, taking
 * the file size and largest-record fields from that state. bytes() reads the state without
 * changing it, so it may be called more than once.
 */
#pragma once
// A small writer of placeable Windows metafiles for the player's tests: each
// call appends one record; bytes() adds the end record and fills in the
// header's sizes and checksum.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mokuza::test {

class WmfBuilder {
public:
    using Word = std::uint16_t;
    struct Pt {
        int x, y;
    };

    // A frame of width x height units at unitsPerInch, with objectCount
    // slots in the object table.
    WmfBuilder(int width, int height, int unitsPerInch = 1440, int objectCount = 8)
        : width_(width), height_(height), unitsPerInch_(unitsPerInch), objects_(objectCount) {}

    // Any record: function and parameter words as they are stored.
    WmfBuilder& record(Word function, std::vector<Word> params) {
        // Sizes count 16-bit words: three for the 32-bit size and the function, then one per
        // parameter, so a lineTo record is 5 words.
        const std::uint32_t words = static_cast<std::uint32_t>(3 + params.size());
        put32(records_, words);
        put16(records_, function);
        for (Word w : params) put16(records_, w);
        // The header reports the largest record; it starts at 3, the size of the end record.
        largest_ = std::max(largest_, words);
        return *this;
    }

    WmfBuilder& mapMode(int mode) { return record(0x0103, {W(mode)}); }
    // Parameters are stored in reverse of the call's order, y before x; the extent, rectangle,
    // ellipse, moveTo and lineTo records do the same.
    WmfBuilder& windowOrg(int x, int y) { return record(0x020B, {W(y), W(x)}); }
    WmfBuilder& windowExt(int w, int h) { return record(0x020C, {W(h), W(w)}); }
    WmfBuilder& bkMode(int mode) { return record(0x0102, {W(mode)}); }
    // The 32-bit colour goes low word first.
    WmfBuilder& textColor(std::uint32_t c) { return record(0x0209, {W(c), W(c >> 16)}); }
    WmfBuilder& textAlign(int align) { return record(0x012E, {W(align)}); }
    WmfBuilder& pen(int style, int width, std::uint32_t c) {
        return record(0x02FA, {W(style), W(width), 0, W(c), W(c >> 16)});
    }
    WmfBuilder& brush(int style, std::uint32_t c, int hatch = 0) {
        return record(0x02FC, {W(style), W(c), W(c >> 16), W(hatch)});
    }
    // face is stored as given (Shift_JIS for Japanese names).
    WmfBuilder& font(int height, std::string_view face, int charset = 0, int weight = 400) {
        // An 18-byte fixed part, zero except for height in bytes 0 and 1, weight in bytes 8 and 9,
        // and charset; the face and its terminating NUL follow, and wordsOf pads the total to
        // whole words.
        std::string bytes(18, '\0');
        bytes[0] = char(height & 0xFF);
        bytes[1] = char((height >> 8) & 0xFF);
        bytes[8] = char(weight & 0xFF);
        bytes[9] = char(weight >> 8);
        bytes[13] = char(charset);  // after weight, italic, underline, strike-out
        bytes += face;
        bytes.push_back('\0');
        return record(0x02FB, wordsOf(bytes));
    }
    WmfBuilder& select(int index) { return record(0x012D, {W(index)}); }
    WmfBuilder& remove(int index) { return record(0x01F0, {W(index)}); }
    WmfBuilder& saveDc() { return record(0x001E, {}); }
    WmfBuilder& restoreDc(int level) { return record(0x0127, {W(level)}); }
    WmfBuilder& moveTo(int x, int y) { return record(0x0214, {W(y), W(x)}); }
    WmfBuilder& lineTo(int x, int y) { return record(0x0213, {W(y), W(x)}); }
    WmfBuilder& rectangle(int l, int t, int r, int b) { return record(0x041B, {W(b), W(r), W(t), W(l)}); }
    WmfBuilder& ellipse(int l, int t, int r, int b) { return record(0x0418, {W(b), W(r), W(t), W(l)}); }
    WmfBuilder& polygon(const std::vector<Pt>& pts) { return record(0x0324, pointWords(pts)); }
    WmfBuilder& polyline(const std::vector<Pt>& pts) { return record(0x0325, pointWords(pts)); }
    // ETO_CLIPPED text with advances (one per byte) when given.
    WmfBuilder& extTextOut(int x, int y, std::string_view text, std::vector<int> rect = {},
                           std::vector<int> advances = {}) {
        // The count is in bytes, not characters, so Shift_JIS text counts two for each double-byte
        // character; the rect words, when given, come between the options and the text.
        std::vector<Word> p{W(y), W(x), W(text.size()), W(rect.empty() ? 0 : 0x0004)};
        for (int v : rect) p.push_back(W(v));
        for (Word w : wordsOf(std::string(text))) p.push_back(w);
        for (int a : advances) p.push_back(W(a));
        return record(0x0A32, p);
    }
    WmfBuilder& textOut(int x, int y, std::string_view text) {
        std::vector<Word> p{W(text.size())};
        for (Word w : wordsOf(std::string(text))) p.push_back(w);
        // Unlike extTextOut, the position follows the string, y before x.
        p.push_back(W(y));
        p.push_back(W(x));
        return record(0x0521, p);
    }
    // A 24-bit bottom-up DIB of one colour (0xRRGGBB) stretched over dest.
    WmfBuilder& solidBitmap(int x, int y, int w, int h, int pixelsWide, int pixelsHigh, std::uint32_t rgb) {
        // Rows are padded to a multiple of 4 bytes: 5 pixels wide is 15 bytes of colour and a
        // stride of 16, while 3 pixels is 9 and 12.
        const int stride = ((pixelsWide * 24 + 31) / 32) * 4;
        std::string dib(40, '\0');
        auto set32 = [&](std::size_t at, std::uint32_t v) {
            for (int i = 0; i < 4; ++i) dib[at + i] = char((v >> (8 * i)) & 0xFF);
        };
        set32(0, 40);
        set32(4, pixelsWide);
        set32(8, pixelsHigh);
        // Planes (1) in the low half and bit count (24) in the high half, written as one 32-bit
        // value; the other header fields stay zero.
        set32(12, 1 | (24 << 16));
        std::string row(stride, '\0');
        for (int i = 0; i < pixelsWide; ++i) {
            // The bytes of a pixel go blue, green, red.
            row[i * 3] = char(rgb & 0xFF);
            row[i * 3 + 1] = char((rgb >> 8) & 0xFF);
            row[i * 3 + 2] = char((rgb >> 16) & 0xFF);
        }
        // Every row is the same, so the bottom-up row order needs no care.
        for (int r = 0; r < pixelsHigh; ++r) dib += row;
        // The destination follows the source size as h, w, y, x, and the DIB's words come last.
        std::vector<Word> p{0x0020, 0x00CC, W(pixelsHigh), W(pixelsWide), 0, 0, W(h), W(w), W(y), W(x)};
        for (Word v : wordsOf(dib)) p.push_back(v);
        return record(0x0B41, p);
    }

    // The whole file, optionally without its end record.
    std::string bytes(bool withEnd = true) const {
        std::string body = records_;
        if (withEnd) {
            // The end record: three words with function 0.
            put32(body, 3);
            put16(body, 0);
        }
        std::string out;
        put32(out, 0x9AC6CDD7);
        put16(out, 0);
        for (int v : {0, 0, width_, height_}) put16(out, W(v));
        put16(out, W(unitsPerInch_));
        put32(out, 0);
        Word checksum = 0;
        // XOR of the ten words written so far, which make up the placeable header before the
        // checksum.
        for (std::size_t i = 0; i < 20; i += 2) checksum ^= Word(std::uint8_t(out[i]) | (std::uint8_t(out[i + 1]) << 8));
        put16(out, checksum);
        put16(out, 1);
        put16(out, 9);
        put16(out, 0x0300);
        // Size of the metafile part in words: the 18-byte standard header plus the records, always
        // an even byte count since every record is made of words.
        put32(out, static_cast<std::uint32_t>((18 + body.size()) / 2));
        put16(out, W(objects_));
        put32(out, largest_);
        put16(out, 0);
        return out + body;
    }

private:
    // Keeps the low 16 bits, so negatives become two's complement words: -1 is 0xFFFF.
    static Word W(long v) { return static_cast<Word>(v & 0xFFFF); }
    static void put16(std::string& s, Word v) {
        s.push_back(char(v & 0xFF));
        s.push_back(char(v >> 8));
    }
    static void put32(std::string& s, std::uint32_t v) {
        put16(s, Word(v & 0xFFFF));
        put16(s, Word(v >> 16));
    }
    static std::vector<Word> wordsOf(std::string bytes) {
        // An odd byte count gets a NUL pad, and pairs are packed low byte first, so "abc" becomes
        // 0x6261 and 0x0063.
        if (bytes.size() % 2) bytes.push_back('\0');
        std::vector<Word> out;
        for (std::size_t i = 0; i < bytes.size(); i += 2) {
            out.push_back(Word(std::uint8_t(bytes[i]) | (std::uint8_t(bytes[i + 1]) << 8)));
        }
        return out;
    }
    static std::vector<Word> pointWords(const std::vector<Pt>& pts) {
        // A point count, then x and y for each point.
        std::vector<Word> p{W(pts.size())};
        for (auto [x, y] : pts) {
            p.push_back(W(x));
            p.push_back(W(y));
        }
        return p;
    }

    int width_, height_, unitsPerInch_, objects_;
    std::string records_;
    std::uint32_t largest_ = 3;
};

}  // namespace mokuza::test
