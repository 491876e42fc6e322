/*
 * Matches text against a wildcard pattern in two stages. The pattern is first compiled into
 * tokens, one for each character, wildcard or bracketed list, and then a single loop walks text
 * and tokens side by side. Where they disagree, the walk goes back to the latest star instead of
 * recursing, so a long text cannot exhaust the stack.
 */
#include "runtime/like.h"

#include <vector>

#include "runtime/failure.h"

namespace zipsearch {
namespace {

struct Range {
    char32_t first;
    char32_t last;
};

// The kind decides which fields count: literal for kLiteral, negated and ranges for kList.
struct Token {
    enum Kind { kLiteral, kAny, kStar, kDigit, kList } kind;
    char32_t literal = 0;
    bool negated = false;
    std::vector<Range> ranges;

    bool matches(char32_t c) const {
        switch (kind) {
            case kLiteral:
                return c == literal;
            case kAny:
                return true;
            case kDigit:
                return c >= U'0' && c <= U'9';
            case kList: {
                bool inList = false;
                for (const Range& r : ranges) {
                    inList = inList || (c >= r.first && c <= r.last);
                }
                return inList != negated;
            }
            // A star takes a run, not one character, so like() handles it before calling matches.
            case kStar:
                break;
        }
        return false;
    }
};

// Parses the list that follows a "[" at position open; returns the position
// after its "]".
std::size_t parseList(TextView pattern, std::size_t open, Token& token) {
    std::size_t i = open + 1;
    if (i < pattern.size() && pattern[i] == U'!') {
        token.negated = true;
        ++i;
    }
    // The first "]" closes the list even when nothing precedes it: "[]" matches no character, and
    // "[!]" matches any one.
    while (i < pattern.size() && pattern[i] != U']') {
        const bool isRange =
            i + 2 < pattern.size() && pattern[i + 1] == U'-' && pattern[i + 2] != U']';
        // In "[a-z]" three characters make one range. In "[a-]" the "]" after the dash rules a
        // range out, so "a" and "-" are added singly.
        if (isRange) {
            token.ranges.push_back({pattern[i], pattern[i + 2]});
            i += 3;
        } else {
            token.ranges.push_back({pattern[i], pattern[i]});
            ++i;
        }
    }
    if (i >= pattern.size()) {
        throw failures::invalidPattern(pattern);
    }
    return i + 1;
}

std::vector<Token> compile(TextView pattern) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < pattern.size()) {
        Token token{Token::kLiteral, 0, false, {}};
        switch (pattern[i]) {
            case U'?':
                token.kind = Token::kAny;
                ++i;
                break;
            case U'*':
                token.kind = Token::kStar;
                ++i;
                break;
            case U'#':
                token.kind = Token::kDigit;
                ++i;
                break;
            case U'[':
                token.kind = Token::kList;
                i = parseList(pattern, i, token);
                break;
            default:
                token.literal = pattern[i];
                ++i;
                break;
        }
        tokens.push_back(std::move(token));
    }
    return tokens;
}

}  // namespace

bool like(TextView text, TextView pattern) {
    // Compiling comes first, so a malformed pattern throws even when the text is empty.
    const std::vector<Token> tokens = compile(pattern);

    // Greedy walk that returns to the last "*" on a mismatch: each "*" only
    // ever needs to take one more character, so this is linear per star.
    std::size_t t = 0;
    std::size_t p = 0;
    // The token count stands for "no star met yet", as no token has that index.
    std::size_t starToken = tokens.size();
    std::size_t starText = 0;
    while (t < text.size()) {
        if (p < tokens.size() && tokens[p].kind == Token::kStar) {
            starToken = p++;
            starText = t;
        } else if (p < tokens.size() && tokens[p].matches(text[t])) {
            ++p;
            ++t;
        } else if (starToken != tokens.size()) {
            // The star takes one more character and matching resumes after it. With "aab" and
            // "*ab", the second "a" fails against "b", so t goes back to 1 and "ab" then matches.
            p = starToken + 1;
            t = ++starText;
        } else {
            return false;
        }
    }
    // The text is used up, and only stars can match nothing.
    while (p < tokens.size() && tokens[p].kind == Token::kStar) {
        ++p;
    }
    return p == tokens.size();
}

}  // namespace zipsearch
