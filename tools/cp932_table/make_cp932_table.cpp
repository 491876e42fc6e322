// make_cp932_table: writes the code page 932 decoding table as C++ source,
// asking the platform's converter (iconv "CP932") about every single byte and
// every lead/trail pair, so that the converter stays the one authority on
// the character set and nothing is typed in by hand. The same answers, turned
// round, give every encoding of each character; where a character has
// several, the one the converter writes for it stands first, so that text
// encoded from the table is byte for byte what the converter writes.
//
//   make_cp932_table OUTPUT.cpp

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr std::uint16_t kLeadByte = 0xFFFE;
constexpr std::uint16_t kUndecodable = 0xFFFF;

// What the converter makes of a sequence given alone: the one character it
// decodes the whole sequence into, kLeadByte for a sequence it finds cut
// short, kUndecodable for one it refuses. Anything else it does is beyond
// what the table can say, and stops the build.
class Converter {
public:
    Converter() : converter_(iconv_open("UTF-32LE", "CP932")) {
        if (converter_ == reinterpret_cast<iconv_t>(-1)) {
            fail("the platform's converter has no CP932");
        }
    }
    ~Converter() { iconv_close(converter_); }

    std::uint16_t decode(std::string bytes) {
        iconv(converter_, nullptr, nullptr, nullptr, nullptr);
        char* in = bytes.data();
        std::size_t inLeft = bytes.size();
        unsigned char out[16];
        char* outPtr = reinterpret_cast<char*>(out);
        std::size_t outLeft = sizeof out;
        const std::size_t status = iconv(converter_, &in, &inLeft, &outPtr, &outLeft);
        const int error = errno;
        const std::size_t written = sizeof out - outLeft;
        if (status == static_cast<std::size_t>(-1)) {
            if (written == 0 && inLeft == bytes.size()) {
                if (error == EINVAL) {
                    return kLeadByte;
                }
                if (error == EILSEQ) {
                    return kUndecodable;
                }
            }
            fail("unexpected answer for " + hex(bytes));
        }
        if (written != 4 || inLeft != 0) {
            fail("not one character for " + hex(bytes));
        }
        const std::uint32_t c = out[0] | out[1] << 8 | out[2] << 16 | std::uint32_t{out[3]} << 24;
        if (c >= kLeadByte) {
            fail("a character outside the table's range for " + hex(bytes));
        }
        return static_cast<std::uint16_t>(c);
    }

    // The bytes the converter writes for one character; empty when it
    // writes none.
    std::string encode(std::uint16_t character) {
        iconv_t encoder = iconv_open("CP932", "UTF-32LE");
        if (encoder == reinterpret_cast<iconv_t>(-1)) {
            fail("the platform's converter cannot write CP932");
        }
        unsigned char in[4] = {static_cast<unsigned char>(character & 0xFF),
                               static_cast<unsigned char>(character >> 8), 0, 0};
        char* inPtr = reinterpret_cast<char*>(in);
        std::size_t inLeft = sizeof in;
        char out[8];
        char* outPtr = out;
        std::size_t outLeft = sizeof out;
        const std::size_t status = iconv(encoder, &inPtr, &inLeft, &outPtr, &outLeft);
        iconv_close(encoder);
        if (status == static_cast<std::size_t>(-1)) {
            return {};
        }
        return std::string(out, sizeof out - outLeft);
    }

private:
    [[noreturn]] static void fail(const std::string& what) {
        std::cerr << "make_cp932_table: " << what << "\n";
        std::exit(1);
    }
    static std::string hex(const std::string& bytes) {
        std::string text;
        for (const unsigned char b : bytes) {
            char digits[4];
            std::snprintf(digits, sizeof digits, "%02X", b);
            text += digits;
        }
        return text;
    }

    iconv_t converter_;
};

void writeRow(std::ostream& out, const std::uint16_t* values) {
    for (int i = 0; i < 256; ++i) {
        out << (i % 16 == 0 ? "    " : " ") << "0x" << std::hex << values[i] << std::dec << ",";
        if (i % 16 == 15) {
            out << "\n";
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_cp932_table OUTPUT.cpp\n";
        return 2;
    }
    Converter converter;
    std::uint16_t single[256];
    std::vector<unsigned> leads;
    for (unsigned b = 0; b < 256; ++b) {
        single[b] = converter.decode(std::string(1, static_cast<char>(b)));
        if (single[b] == kLeadByte) {
            leads.push_back(b);
        }
    }

    std::ofstream out(argv[1]);
    out << "// Generated at build time by make_cp932_table from the platform's converter.\n"
        << "#include \"runtime/cp932_table.h\"\n\n"
        << "namespace zipsearch::cp932 {\n\n"
        << "const std::uint16_t kSingleByte[256] = {\n";
    writeRow(out, single);
    out << "};\n\nconst std::uint8_t kLeadRow[256] = {\n";
    std::uint16_t rows[256] = {};
    for (std::size_t row = 0; row < leads.size(); ++row) {
        rows[leads[row]] = static_cast<std::uint16_t>(row);
    }
    writeRow(out, rows);
    out << "};\n\nconst std::uint16_t kDoubleByte[" << leads.size() << "][256] = {\n";
    // Each character with each of its encodings: character << 16 | bytes.
    std::vector<std::uint32_t> encodings;
    for (unsigned b = 0; b < 256; ++b) {
        if (single[b] < kLeadByte) {
            encodings.push_back(std::uint32_t{single[b]} << 16 | b);
        }
    }
    for (const unsigned lead : leads) {
        std::uint16_t pairs[256];
        for (unsigned trail = 0; trail < 256; ++trail) {
            const char bytes[] = {static_cast<char>(lead), static_cast<char>(trail)};
            pairs[trail] = converter.decode(std::string(bytes, 2));
            if (pairs[trail] == kLeadByte) {
                std::cerr << "make_cp932_table: a three-byte sequence after " << lead << "\n";
                return 1;
            }
            if (pairs[trail] != kUndecodable) {
                encodings.push_back(std::uint32_t{pairs[trail]} << 16 | lead << 8 | trail);
            }
        }
        out << "  {\n";
        writeRow(out, pairs);
        out << "  },\n";
    }
    std::sort(encodings.begin(), encodings.end());
    // A character's encodings stay together (a search by character still
    // finds them), the converter's own first.
    for (auto first = encodings.begin(); first != encodings.end();) {
        const std::uint32_t character = *first >> 16;
        const auto last = std::find_if(
            first, encodings.end(), [character](std::uint32_t e) { return e >> 16 != character; });
        if (last - first > 1) {
            const std::string written = converter.encode(static_cast<std::uint16_t>(character));
            const std::uint32_t bytes = written.size() == 1 ? static_cast<unsigned char>(written[0])
                                        : written.size() == 2
                                            ? static_cast<unsigned char>(written[0]) << 8 |
                                                  static_cast<unsigned char>(written[1])
                                            : 0x10000;
            const auto own = std::find(first, last, character << 16 | bytes);
            if (own != last) {
                std::rotate(first, own, own + 1);
            }
        }
        first = last;
    }
    out << "};\n\nconst std::uint32_t kEncodings[" << encodings.size() << "] = {\n";
    for (std::size_t i = 0; i < encodings.size(); ++i) {
        out << (i % 8 == 0 ? "    " : " ") << "0x" << std::hex << encodings[i] << std::dec << ",";
        if (i % 8 == 7 || i + 1 == encodings.size()) {
            out << "\n";
        }
    }
    out << "};\n\nconst std::size_t kEncodingCount = " << encodings.size() << ";\n\n"
        << "}  // namespace zipsearch::cp932\n";
    out.close();
    if (!out) {
        std::cerr << "make_cp932_table: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
