/*
 * Translates between Frame values and slcan text lines, and cuts an incoming byte stream into such
 * lines. encode and decode keep no state; LineReader gathers characters in line_ across calls to
 * feed, and end_line sorts a finished line into an answer, a frame through decode, or the
 * malformed count. A CR or BELL empties line_ and clears overlong_, so one bad line does not spoil
 * the next.
 */
#include "slcan_codec.h"

namespace lorvex::slcan {

namespace {

const char hex_digits[] = "0123456789ABCDEF";

// The longest line an adapter sends: T, 8 id digits, length, 16 data digits, timestamp.
constexpr std::size_t longest_line = 1 + 8 + 1 + 16 + 4;
constexpr std::size_t timestamp_digits = 4;
constexpr char bell = '\a';

// Writes exactly `digits` digits, the highest first, with leading zeros: 0x2F with 3 digits shifts
// by 8, 4 and 0 and gives "02F". Higher bits of the value are dropped.
void append_hex(std::string &text, unsigned value, int digits)
{
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        text += hex_digits[(value >> shift) & 0xF];
}

int hex_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Eight digits fill the 32 bits; in a longer run the early ones are shifted out, so decode uses
// such a run only to check that its characters are hex. Empty text gives 0, which lets a frame
// without data or timestamp pass.
std::optional<std::uint32_t> parse_hex(std::string_view digits)
{
    std::uint32_t value = 0;
    for (char c : digits) {
        int digit = hex_value(c);
        if (digit < 0)
            return std::nullopt;
        value = value << 4 | static_cast<std::uint32_t>(digit);
    }
    return value;
}

}  // namespace

std::string encode(const Frame &frame)
{
    int length = frame.length > 8 ? 8 : frame.length;
    std::string line;
    line += frame.extended ? (frame.rtr ? 'R' : 'T') : (frame.rtr ? 'r' : 't');
    if (frame.extended)
        append_hex(line, frame.id & 0x1FFFFFFF, 8);
    else
        append_hex(line, frame.id & 0x7FF, 3);
    line += static_cast<char>('0' + length);
    if (!frame.rtr)
        for (int i = 0; i < length; i++)
            append_hex(line, frame.data[i], 2);
    line += '\r';
    return line;
}

std::optional<Frame> decode(std::string_view line)
{
    if (line.empty())
        return std::nullopt;
    Frame frame;
    char kind = line[0];
    frame.extended = kind == 'T' || kind == 'R';
    frame.rtr = kind == 'r' || kind == 'R';
    if (kind != 't' && kind != 'T' && kind != 'r' && kind != 'R')
        return std::nullopt;
    std::size_t id_digits = frame.extended ? 8 : 3;
    // Checked before any indexing: letter, id and length digit must be there, 5 characters for a
    // standard frame and 10 for an extended one.
    if (line.size() < 1 + id_digits + 1)
        return std::nullopt;
    std::optional<std::uint32_t> id = parse_hex(line.substr(1, id_digits));
    if (!id || *id > (frame.extended ? 0x1FFFFFFFu : 0x7FFu))
        return std::nullopt;
    frame.id = *id;
    char length = line[1 + id_digits];
    if (length < '0' || length > '8')
        return std::nullopt;
    frame.length = static_cast<std::uint8_t>(length - '0');

    std::string_view rest = line.substr(2 + id_digits);
    std::size_t data_digits = frame.rtr ? 0 : 2u * frame.length;
    // With length 2 the rest is 4 digits, or 8 with a timestamp; a remote frame has 0 or 4,
    // whatever its length digit says.
    if (rest.size() != data_digits && rest.size() != data_digits + timestamp_digits)
        return std::nullopt;
    if (!parse_hex(rest))
        return std::nullopt;
    for (std::size_t i = 0; i < data_digits / 2; i++)
        frame.data[i] = static_cast<std::uint8_t>(*parse_hex(rest.substr(2 * i, 2)));
    return frame;
}

std::vector<Received> LineReader::feed(std::string_view bytes)
{
    std::vector<Received> out;
    for (char c : bytes) {
        if (c == '\r') {
            end_line(out);
        } else if (c == bell) {
            // A refusal comes alone; a line it breaks into is lost.
            if (!line_.empty() || overlong_)
                malformed_++;
            line_.clear();
            overlong_ = false;
            out.push_back(Answer::refused);
        } else if (c == '\n') {
            // Some adapters end their lines with CR LF: the LF carries nothing.
        } else if (line_.size() < longest_line) {
            line_ += c;
        } else {
            overlong_ = true;
        }
    }
    return out;
}

void LineReader::end_line(std::vector<Received> &out)
{
    // Tested first, because line_ then holds just the first 30 characters, which could decode as a
    // frame by themselves.
    if (overlong_)
        malformed_++;
    else if (line_.empty())
        out.push_back(Answer::done);
    else if (line_ == "z" || line_ == "Z")
        out.push_back(Answer::sent);
    else if (std::optional<Frame> frame = decode(line_))
        out.push_back(*frame);
    else
        malformed_++;
    line_.clear();
    overlong_ = false;
}

}  // namespace lorvex::slcan
