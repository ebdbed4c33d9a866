// The trace file's format follows its name; a capture that exists is appended to under its
// one header, and a file that is not a capture of CAN frames is left alone.
#include "pcap_format.h"
#include "trace_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using namespace std::chrono_literals;

// Read in binary, so that the bytes of a capture compare exactly. A missing file gives an empty
// string.
std::string contents(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

lorvex::Frame output_word()
{
    lorvex::Frame frame;
    frame.id = 0x53F;
    frame.length = 8;
    frame.data = {0xFF, 0x0F, 0x00, 0x08, 0x00, 0x08, 0x00, 0x08};
    return frame;
}

TEST(TraceFile, ACaptureIsAppendedToUnderOneHeader)
{
    std::string path = ::testing::TempDir() + "trace_file_test.pcap";
    // A file left by an earlier run would be appended to and spoil the comparison.
    std::remove(path.c_str());
    std::string error;
    // The trace closes at the end of each round, so the second round opens a capture that already
    // has its header and one record.
    for (int run = 0; run < 2; run++) {
        std::optional<lorvex::TraceFile> trace = lorvex::TraceFile::open(path, error);
        ASSERT_TRUE(trace) << error;
        EXPECT_EQ(trace->format(), lorvex::TraceFile::Format::pcap);
        ASSERT_TRUE(trace->write(1'700'000'000'000'250us, "tx", output_word(), error)) << error;
    }
    // Both rounds wrote the same frame at the same time, so one record stands for both. Its first
    // 16 bytes are the pcap record header, which the last check skips.
    std::string record = lorvex::pcap_record(1'700'000'000'000'250us, output_word());
    EXPECT_EQ(contents(path), lorvex::pcap_file_header() + record + record);
    // The SocketCAN frame: identifier word big-endian, length, three zero bytes, the data.
    EXPECT_EQ(record.substr(16), std::string("\x00\x00\x05\x3F\x08\x00\x00\x00\xFF\x0F\x00\x08\x00\x08\x00\x08", 16));
}

TEST(TraceFile, AnyOtherNameIsACandumpLog)
{
    std::string path = ::testing::TempDir() + "trace_file_test.txt";
    std::remove(path.c_str());
    std::string error;
    std::optional<lorvex::TraceFile> trace = lorvex::TraceFile::open(path, error);
    ASSERT_TRUE(trace) << error;
    EXPECT_EQ(trace->format(), lorvex::TraceFile::Format::candump_log);
    ASSERT_TRUE(trace->write(1'700'000'000'000'250us, "rx", output_word(), error));
    // The trace is still open here, so write() must have passed the line on to the file before
    // returning. The microseconds become seconds with six decimals.
    EXPECT_EQ(contents(path), "(1700000000.000250) rx 53F#FF0F000800080008\n");
}

TEST(TraceFile, AFileThatIsNoCaptureOfCanFramesIsNotTouched)
{
    std::string path = ::testing::TempDir() + "trace_file_test_text.pcap";
    // The name asks for a capture but the content is a candump log. The temporary stream closes at
    // the end of this statement, so the text is in the file before open() looks at it.
    std::ofstream(path) << "(1700000000.000250) tx 53F#FF0F000800080008\n";
    std::string error;
    EXPECT_FALSE(lorvex::TraceFile::open(path, error));
    EXPECT_EQ(error, "it holds something else than a capture of CAN frames");
    EXPECT_EQ(contents(path), "(1700000000.000250) tx 53F#FF0F000800080008\n");
}

}  // namespace
