// A trace of a Velmor session, read back by the field's own tools: can-utils' log2long and
// python-can's log reader for the candump log, tshark for the pcap capture.
#include "../resource.h"
#include "traced_bus.h"
#include "user_steps.h"

#include <w32layer/headless.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>

namespace {

using w32layer::headless::Session;

// What Velmor sends and receives on the simulated bus when the user asks for one reading
// with the setpoint 25.5: direction, identifier, data.
const std::vector<std::string> session_frames = {
    "tx 01F 0141", "tx 01F 0150", "tx 51F 08", "tx 12F 0161", "rx 1AF 3303000000000000", "tx 53F FF0F000800080008",
};

// Runs Velmor on the simulated bus with a trace named `trace_name`; the trace's path.
std::string run_velmor_session(const std::string &trace_name)
{
    program_tests::TracedBus traced("sim", trace_name);
    {
        Session velmor(WinMain);
        program_tests::expect_boxes(velmor, {{"Initialisation...", "Message"}});
        velmor.type_text(IDC_SETPOINT, "25.5");
        velmor.click_button(IDC_REGULATE);
        EXPECT_EQ(velmor.control_text(IDC_TEMPERATURE), "19.995117");
        velmor.click_button(IDC_QUIT);
    }
    return traced.path();
}

// The standard output of a command, given at most a minute.
std::string output_of(const std::string &command)
{
    std::unique_ptr<FILE, int (*)(FILE *)> pipe(popen(("timeout 60 " + command).c_str(), "r"), pclose);
    std::string text;
    char buffer[4096];
    while (std::size_t count = std::fread(buffer, 1, sizeof buffer, pipe.get()))
        text.append(buffer, count);
    return text;
}

std::vector<std::string> lines_of(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            lines.push_back(line);
    return lines;
}

std::string upper(std::string text)
{
    for (char &c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

TEST(VelmorTrace, Log2longReadsTheCandumpLogAsSent)
{
    std::string trace = run_velmor_session("velmor_session.log");
    // "(1700000000.000250)  tx  12F   [2]  01 61   '.a'"
    std::vector<std::string> read;
    for (const std::string &line : lines_of(output_of(std::string(LOG2LONG) + " < " + trace))) {
        std::istringstream fields(line);
        std::string time, interface, id, length, data, byte;
        fields >> time >> interface >> id >> length;
        while (fields >> byte && byte[0] != '\'')
            data += byte;
        read.push_back(interface + " " + id + " " + data);
    }
    EXPECT_EQ(read, session_frames);
}

TEST(VelmorTrace, PythonCanReadsTheCandumpLogAsSent)
{
    std::string trace = run_velmor_session("velmor_session_python.log");
    std::string script = "import can\n"
                         "for m in can.CanutilsLogReader('" + trace + "'):\n"
                         "    print(m.channel, '%03X' % m.arbitration_id, m.data.hex().upper())\n";
    EXPECT_EQ(lines_of(output_of(std::string(PYTHON3) + " -c \"" + script + "\"")), session_frames);
}

TEST(VelmorTrace, TsharkDecodesThePcapCaptureAsSent)
{
    std::string trace = run_velmor_session("velmor_session.pcap");
    std::vector<std::string> read;
    for (const std::string &line : lines_of(output_of(std::string(TSHARK) + " -r " + trace +
                                                      " -T fields -E separator=/s -e can.id -e can.flags.xtd"
                                                      " -e can.len -e data.data 2>/dev/null"))) {
        std::istringstream fields(line);
        unsigned id = 0;
        std::string extended, length, data;
        fields >> id >> extended >> length >> data;
        char shown[16];
        std::snprintf(shown, sizeof shown, "%03X", id);
        read.push_back(std::string(shown) + " " + extended + " " + length + " " + upper(data));
    }
    std::vector<std::string> expected;
    for (const std::string &frame : session_frames) {
        std::string data = frame.substr(7);
        expected.push_back(frame.substr(3, 3) + " 0 " + std::to_string(data.size() / 2) + " " + data);
    }
    EXPECT_EQ(read, expected);
}

}  // namespace
