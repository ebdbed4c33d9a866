/*
 * Formats text by the rules of wsprintf into a string of limited length. format_wsprintf copies
 * plain characters, has read_directive parse what follows each '%', and fetches the argument its
 * type calls for. Numbers pass through put_number, which adds precision and prefix, and then like
 * strings and characters through put_field, which pads to the width. Output applies the length
 * limit to everything.
 */
#include "wsprintf_format.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace w32layer {
namespace {

struct Directive {
    bool left = false;      // '-'
    bool prefix = false;    // '#'
    bool zeros = false;     // '0'
    std::size_t width = 0;
    int precision = -1;     // none
    char size = '\0';       // 'h', 'l' or none
    char type = '\0';
};

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// Digits as a count, saturating: no width can make more than the limit anyway.
std::size_t read_count(const char *&p)
{
    std::size_t value = 0;
    for (; is_digit(*p); ++p)
        value = std::min<std::size_t>(value * 10 + static_cast<std::size_t>(*p - '0'), INT_MAX);
    return value;
}

// Reads what follows a '%'; `p` is left after the type, or at the end of the format.
Directive read_directive(const char *&p)
{
    Directive d;
    // The flags are recognised in this order only. In "%0-5d" the '-' comes after the '0', so it
    // is taken as the type, and "5d" is then copied as plain text.
    if (*p == '-') {
        d.left = true;
        ++p;
    }
    if (*p == '#') {
        d.prefix = true;
        ++p;
    }
    if (*p == '0') {
        d.zeros = true;
        ++p;
    }
    d.width = read_count(p);
    if (*p == '.') {
        ++p;
        // A '.' without digits gives a precision of 0, not -1: a string is then cut to nothing,
        // while a number still shows one digit.
        d.precision = static_cast<int>(read_count(p));
    }
    if (*p == 'h' || *p == 'l')
        d.size = *p++;
    // The final NUL is not stepped over, so the caller's loop sees it and ends.
    if (*p != '\0')
        d.type = *p++;
    return d;
}

// Collects the output, dropping what goes past the limit.
class Output {
public:
    void put(char c)
    {
        // One character short of the limit, which leaves room for the NUL that the caller adds.
        if (text_.size() < wsprintf_limit - 1)
            text_.push_back(c);
    }
    void put(const std::string &s)
    {
        for (char c : s)
            put(c);
    }
    void repeat(char c, std::size_t count)
    {
        // The text never exceeds the limit less one, so the subtraction cannot wrap. A huge width
        // costs no more than the room that is left.
        count = std::min(count, wsprintf_limit - 1 - text_.size());
        text_.append(count, c);
    }
    std::string take() { return std::move(text_); }

private:
    std::string text_;
};

// `lead` (sign or 0x) and `body` within the width: zeros go between them, blanks outside.
void put_field(Output &out, const Directive &d, const std::string &lead, const std::string &body)
{
    std::size_t shown = lead.size() + body.size();
    std::size_t padding = d.width > shown ? d.width - shown : 0;
    // '-' wins over '0'. With -42 and a width of 6, three places are padded: "%-6d" gives "-42"
    // and three blanks, "%06d" gives "-00042", and "%6d" puts the blanks first.
    if (d.left) {
        out.put(lead);
        out.put(body);
        out.repeat(' ', padding);
    } else if (d.zeros) {
        out.put(lead);
        out.repeat('0', padding);
        out.put(body);
    } else {
        out.repeat(' ', padding);
        out.put(lead);
        out.put(body);
    }
}

std::string digits_of(std::uint32_t value, unsigned base, bool upper)
{
    const char *digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string text;
    // The body runs at least once, so 0 gives "0". Remainders come lowest digit first, hence the
    // insertion at the front.
    do {
        text.insert(text.begin(), digits[value % base]);
        value /= base;
    } while (value != 0);
    return text;
}

void put_number(Output &out, const Directive &d, std::uint32_t magnitude, bool negative)
{
    bool hex = d.type == 'x' || d.type == 'X';
    std::string body = digits_of(magnitude, hex ? 16 : 10, d.type == 'X');
    // A precision of 0 or none is 1: at least one digit, so 0 shows as 0.
    std::size_t precision = d.precision > 0 ? static_cast<std::size_t>(d.precision) : 1;
    // "%.5d" of 42 gives "00042". Capping the precision keeps a huge one from building a huge
    // string that Output would drop anyway.
    if (body.size() < precision)
        body.insert(0, std::min(precision, wsprintf_limit) - body.size(), '0');
    std::string lead = negative ? "-" : "";
    // Replacing the sign loses nothing, since hexadecimal values are passed in as not negative.
    if (hex && d.prefix)
        lead = d.type == 'X' ? "0X" : "0x";
    put_field(out, d, lead, body);
}

std::string describe(const char *start, const char *end)
{
    return "%" + std::string(start, end);
}

}  // namespace

WsprintfResult format_wsprintf(const char *format, std::va_list args)
{
    std::va_list list;
    // Reading from a copy leaves the caller's list for the caller to end.
    va_copy(list, args);
    Output out;
    WsprintfResult result;
    for (const char *p = format; *p != '\0';) {
        if (*p != '%') {
            out.put(*p++);
            continue;
        }
        const char *start = ++p;
        Directive d = read_directive(p);
        bool wide = d.size == 'l' && (d.type == 'c' || d.type == 's');
        // Formatting stops here because the argument is not fetched, and every later directive
        // would read the wrong one. The text so far is kept, and `unsupported` holds the directive
        // with its '%'.
        if (wide || d.type == 'C' || d.type == 'S' || d.type == 'w' || d.type == 'I' || d.type == 'p') {
            result.unsupported = describe(start, p);
            break;
        }
        switch (d.type) {
        case 'd':
        case 'i': {
            int value = va_arg(list, int);
            // Only the low 16 bits count with 'h': "%hd" of 70000 shows 4464.
            if (d.size == 'h')
                value = static_cast<short>(value);
            auto magnitude = static_cast<std::uint32_t>(value);
            // Negating as unsigned also works for INT_MIN, whose magnitude 2147483648 does not fit
            // an int.
            put_number(out, d, value < 0 ? 0u - magnitude : magnitude, value < 0);
            break;
        }
        case 'u':
        case 'x':
        case 'X': {
            unsigned value = va_arg(list, unsigned);
            if (d.size == 'h')
                value = static_cast<unsigned short>(value);
            put_number(out, d, value, false);
            break;
        }
        case 'c': {
            char c = static_cast<char>(va_arg(list, int));
            // A NUL would end the caller's string early, so it is left out together with its
            // padding.
            if (c != '\0')
                put_field(out, d, "", std::string(1, c));
            break;
        }
        case 's': {
            const char *s = va_arg(list, const char *);
            std::string text = s ? s : "(null)";
            // A precision cuts the string before it is padded: "%5.3s" of "window" gives two
            // blanks and "win".
            if (d.precision >= 0 && text.size() > static_cast<std::size_t>(d.precision))
                text.resize(static_cast<std::size_t>(d.precision));
            put_field(out, d, "", text);
            break;
        }
        case '\0':
            break;  // the format ends inside the directive
        default:
            // This is also how "%%" comes out as a single '%'. No argument is used up, and a width
            // is ignored.
            out.put(d.type);  // means nothing here: shown as it is
        }
    }
    va_end(list);
    result.text = out.take();
    return result;
}

}  // namespace w32layer
