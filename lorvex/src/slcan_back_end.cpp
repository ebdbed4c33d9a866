#include "slcan_back_end.h"

#include "back_end_registry.h"
#include "descriptor.h"
#include "serial_port.h"
#include "slcan_codec.h"
#include "slcan_setting.h"

#include <condition_variable>
#include <mutex>

namespace lorvex {

namespace {

constexpr std::chrono::milliseconds connect_limit{3000};
constexpr std::chrono::milliseconds write_limit{1000};

class SlcanBackEnd final : public BackEnd {
public:
    explicit SlcanBackEnd(BackEndContext context) : context_(std::move(context)) {}
    ~SlcanBackEnd() override { reader_.reset(); }

    std::optional<std::string> claim() override
    {
        std::variant<slcan::Setting, std::string> parsed = slcan::parse_setting(context_.argument);
        if (const std::string *problem = std::get_if<std::string>(&parsed))
            return *problem;
        const slcan::Setting &setting = std::get<slcan::Setting>(parsed);

        std::variant<UniqueFd, std::string> line =
            setting.over_tcp() ? connect_tcp(setting.host, setting.port, connect_limit)
                               : open_serial_port(setting.device);
        if (const std::string *why = std::get_if<std::string>(&line))
            return adapter_problem(*why);
        fd_ = std::move(std::get<UniqueFd>(line));
        reader_ = std::make_unique<DescriptorReader>(
            fd_.get(), [this](const std::uint8_t *bytes, std::size_t count) { take(bytes, count); },
            [this](const std::string &reason) { lose_adapter(reason); });

        // The channel may be closed already: either answer to C will do.
        std::optional<std::string> problem;
        std::string bitrate = std::string("S") + setting.bitrate_code;
        std::optional<slcan::Answer> set;
        if (!command("C"))
            problem = adapter_problem("does not answer (no answer to the close command within 1 s)");
        else if (!(set = command(bitrate)))
            problem = adapter_problem("does not answer the bitrate command (" + bitrate + ") within 1 s");
        else if (*set != slcan::Answer::done)
            problem = adapter_problem("refuses the bitrate (" + bitrate + ")");
        if (problem)
            release();
        return problem;
    }

    void release() override
    {
        reader_.reset();
        fd_.reset();
        std::lock_guard lock(mutex_);
        if (std::size_t dropped = lines_.malformed(); dropped > 0)
            context_.report("lorvex: the slcan adapter on " + context_.argument + " sent " + std::to_string(dropped) +
                            " line(s) that are not frames; they were dropped");
    }

    bool open() override { return command("O") == slcan::Answer::done; }
    void close() override { command("C"); }

    bool send(const Frame &frame) override
    {
        std::lock_guard writing(write_mutex_);
        return put(slcan::encode(frame));
    }

private:
    std::string adapter_problem(const std::string &what) const
    {
        return "lorvex: LORVEX_BUS=\"slcan:" + context_.argument + "\": the adapter " + what;
    }

    // Writes a line to the adapter; false when it cannot take it.
    bool put(const std::string &line)
    {
        {
            std::lock_guard lock(mutex_);
            if (gone_)
                return false;
        }
        // After a line cut short, a CR first makes the adapter drop the fragment (with a BELL)
        // rather than run it into this line.
        int error = write_all(fd_.get(), line_cut_ ? "\r" + line : line, write_limit);
        line_cut_ = error == ETIMEDOUT;
        if (error == 0)
            return true;
        if (error != ETIMEDOUT)
            lose_adapter(error_text(error));
        return false;
    }

    // Sends a command and waits for its answer: done, refused, or nothing in time.
    std::optional<slcan::Answer> command(const std::string &text)
    {
        std::lock_guard writing(write_mutex_);
        {
            // An answer that came before the command is not its answer.
            std::lock_guard lock(mutex_);
            answer_.reset();
            awaiting_answer_ = true;
        }
        bool written = put(text + "\r");
        std::unique_lock lock(mutex_);
        bool answered = written && answered_.wait_for(lock, slcan_answer_limit,
                                                      [this] { return answer_ || gone_; });
        awaiting_answer_ = false;
        return answered ? answer_ : std::nullopt;
    }

    // The adapter's bytes, on the reader's thread.
    void take(const std::uint8_t *bytes, std::size_t count)
    {
        std::unique_lock lock(mutex_);
        std::vector<slcan::Received> received =
            lines_.feed(std::string_view(reinterpret_cast<const char *>(bytes), count));
        bool first_malformed = lines_.malformed() > 0 && !malformed_reported_;
        malformed_reported_ = malformed_reported_ || first_malformed;
        // Some adapters answer a sent frame with CR too: only a waiting command takes answers.
        for (const slcan::Received &item : received)
            if (const slcan::Answer *answer = std::get_if<slcan::Answer>(&item);
                answer && *answer != slcan::Answer::sent && awaiting_answer_ && !answer_)
                answer_ = *answer;
        lock.unlock();
        answered_.notify_all();
        if (first_malformed)
            context_.report("lorvex: the slcan adapter on " + context_.argument +
                            " sent a line that is not a frame; such lines are dropped");
        for (const slcan::Received &item : received)
            if (const Frame *frame = std::get_if<Frame>(&item))
                context_.deliver(*frame);
    }

    void lose_adapter(const std::string &reason)
    {
        std::unique_lock lock(mutex_);
        if (gone_)
            return;
        gone_ = true;
        lock.unlock();
        answered_.notify_all();
        context_.report("lorvex: the slcan adapter on " + context_.argument + " is gone (" + reason +
                        "); frames sent from now on are dropped");
    }

    const BackEndContext context_;
    UniqueFd fd_;
    std::mutex write_mutex_;   // one line at a time, and a command with its answer
    std::mutex mutex_;         // what the reader's thread shares
    std::condition_variable answered_;
    slcan::LineReader lines_;
    bool malformed_reported_ = false;
    bool awaiting_answer_ = false;           // a command waits for its answer
    std::optional<slcan::Answer> answer_;    // ... and this is it
    bool gone_ = false;
    bool line_cut_ = false;                  // the last line may have gone out in part
    std::unique_ptr<DescriptorReader> reader_;   // last: stopped before the rest goes
};

const BackEndRegistration registration{{"slcan", true, make_slcan_back_end}};

}  // namespace

std::unique_ptr<BackEnd> make_slcan_back_end(BackEndContext context)
{
    return std::make_unique<SlcanBackEnd>(std::move(context));
}

}  // namespace lorvex
