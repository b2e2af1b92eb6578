// The request and reply exchange with the Display I/O board, and the order of one tick.
#include <algorithm>
#include <cstdio>
#include <utility>

#include "dryer/link/crc16.h"
#include "loader/logic/loader.h"
#include "loader/logic/node_texts.h"

namespace orvane::loader {

Loader::Loader(LoaderPort& port, LoaderScreens& screens, const Disk& disk,
               std::function<Clock::time_point()> now)
    : port_(port), screens_(screens), disk_(disk), now_(std::move(now)) {}

// While resume_ is set, the splash, receive and sequencing steps are skipped. Once pause_until_ is
// reached, the held step is finished first and the rest of the tick follows at once.
void Loader::tick() {
    if (in_tick_) return;
    in_tick_ = true;
    if (resume_ != Resume::none) {
        if (now_() >= pause_until_) {
            // resume_ is cleared before the held step runs, so a pause set by that step would not
            // be wiped out afterwards.
            const Resume what = std::exchange(resume_, Resume::none);
            if (what == Resume::board_start) finish_board_start();
            if (what == Resume::upload_complete) complete_upload();
            rest_of_tick();
        }
    } else {
        splash_step();
        receive();
        node_sequencing();
        // resume_ was none on entry, so any other value means a pause began in this tick; the
        // remaining steps then wait for it.
        if (resume_ == Resume::none) rest_of_tick();
    }
    in_tick_ = false;
}

// The board and scan steps run before dispatch(), so they see the flags set by a reply on the next
// tick. send() comes last, so a request prepared earlier in the tick goes out in the same tick.
void Loader::rest_of_tick() {
    board_step();
    scan_step();
    dispatch();
    send();
}

void Loader::splash_step() {
    if (splash_count_ < kSplashTicks) ++splash_count_;
    // The count stops at kSplashTicks, so close_splash() is called again on each later tick that
    // gets here and must accept being repeated.
    if (splash_count_ >= kSplashTicks) screens_.close_splash();
}

void Loader::reset_receive() {
    rx_count_ = 0;
    // A reply taken before all of it arrived must not read the bytes of an earlier one.
    rx_.fill(0);
    port_.purge();
    awaiting_ = true;
    reply_timeout_ = kReplyTimeoutTicks;
}

// body must leave two bytes of tx_ for the CRC; the largest, a data block of 259, fills it
// exactly. expected_reply counts the whole reply: 6 for a link request is code, length, two
// payload bytes and two CRC bytes.
void Loader::prepare(std::span<const std::uint8_t> body, std::size_t expected_reply) {
    reset_receive();
    expected_reply_ = expected_reply;
    std::copy(body.begin(), body.end(), tx_.begin());
    crc16_append(tx_.data(), body.size());
    tx_len_ = body.size() + 2;
    send_pending_ = true;
}

void Loader::prepare_open_link(std::uint8_t node_id) {
    // dispatch() reads the last byte back from tx_[3] to tell an open (1) from a close (0), so its
    // position matters there too.
    const std::uint8_t body[] = {request::link, 2, node_id, 1};
    prepare(body, 6);
    log(LogList::upload, open_attempt_text(node_id));
}

void Loader::prepare_close_link(std::uint8_t node_id) {
    const std::uint8_t body[] = {request::link, 2, node_id, 0};
    prepare(body, 6);
    log(LogList::upload, close_attempt_text(node_id));
}

void Loader::prepare_erase() {
    const std::uint8_t body[] = {request::erase, 2, 0, 0xFF};
    prepare(body, 7);
    log(LogList::upload, erase_attempt_text(current_node_));
}

void Loader::prepare_start_address() {
    const std::uint8_t body[] = {request::start_address, 1, 0};
    prepare(body, 6);
    log(LogList::upload, " << Sending Flash Starting Address...");
}

void Loader::prepare_scan() {
    const std::uint8_t body[] = {request::scan, 0};
    prepare(body, kReceiveSize);
    log(LogList::scan, "Scan of Network in Progress...");
    log(LogList::scan, "  ");
}

bool Loader::prepare_data_block() {
    // This also catches an empty image, so the percentage below never divides by zero.
    if (image_pos_ >= image_end_) {
        data_done_ = true;
        return false;
    }
    std::array<std::uint8_t, 3 + 256> body{};
    body[0] = request::data_block;
    body[1] = 0;
    body[2] = block_number_;
    // With image_end_ at 600 the blocks take 256, 256 and 88 bytes; the last is filled up with 168
    // bytes of 0xFF, so every block has the same length on the wire.
    const std::size_t take = std::min<std::size_t>(256, image_end_ - image_pos_);
    std::copy_n(image_->begin() + static_cast<std::ptrdiff_t>(image_pos_), take, body.begin() + 3);
    std::fill(body.begin() + 3 + static_cast<std::ptrdiff_t>(take), body.end(), 0xFF);
    image_pos_ += take;
    prepare(body, 5);

    char line[64];
    // The position has already moved past this block, so the first of 600 bytes' blocks shows 42.7
    // % and the last 100.0 %.
    std::snprintf(line, sizeof line, " >> File Upload Progress:  %3.1f %%",
                  static_cast<double>(image_pos_) * 100.0 / static_cast<double>(image_end_));
    screens_.replace_last_line(LogList::upload, line);
    // The spacer line waits for the last block, because replace_last_line() would otherwise
    // overwrite it instead of the progress line.
    if (image_pos_ == image_end_) log(LogList::upload, "  ");
    // The number is a single byte, so 255 is followed by 0.
    block_number_ = static_cast<std::uint8_t>(block_number_ + 1);
    return true;
}

void Loader::receive() {
    if (!awaiting_) return;
    // The counter drops once per tick, so the message comes on the tick that finds it at 0, and
    // nothing more is read for this request.
    if (reply_timeout_ == 0) {
        awaiting_ = false;
        log(LogList::upload, "No Response From Display I/O.");
        log(LogList::scan, "No Response From Display I/O.");
        return;
    }
    --reply_timeout_;
    // A reply is taken on the tick after its first byte, complete or not. The reads below still
    // run on that tick, before dispatch() looks at the reply.
    if (rx_count_ > 0) {
        awaiting_ = false;
        reply_ready_ = true;
    }
    // Whatever else has arrived by now still belongs to the reply, as far as the buffer holds.
    const std::size_t room = rx_.size() - rx_count_;
    if (room == 0) return;
    std::uint8_t* at = rx_.data() + rx_count_;
    if (port_.read(at, 1) != 1) return;
    ++rx_count_;
    // room - 1 keeps the second read inside rx_ after the byte just stored, and the test for 0
    // keeps expected_reply_ - 1 from wrapping.
    const std::size_t further = std::min(expected_reply_ > 0 ? expected_reply_ - 1 : 0, room - 1);
    const std::size_t second = further > 0 ? port_.read(at + 1, further) : 0;
    if (rx_count_ == static_cast<std::size_t>(rx_[1]) + 4) {
        awaiting_ = false;
        reply_ready_ = true;
    }
    rx_count_ += second;
}

// Replies are matched by code alone, not against the request sent. Payload bytes that did not
// arrive are still 0 from reset_receive(), so a cut-off erase, start address or block reply takes
// its failure branch.
void Loader::dispatch() {
    if (!reply_ready_) return;
    reply_ready_ = false;
    const std::uint8_t* p = rx_.data() + 2;  // the payload
    switch (rx_[0]) {
        case 0x81: {
            const std::uint8_t asked = tx_[3];  // 1 open, 0 close
            const std::uint8_t state = p[1];
            if (asked == 1 && state == 1) {
                link_open_ = true;
                link_closed_ = false;
                current_node_ = p[0];
                log(LogList::upload, link_open_text(current_node_));
                log(LogList::upload, "  ");
            } else if (asked != 0 && state != 0 && state != 1) {
                // Logged before current_node_ is cleared, since the text names that node.
                log(LogList::upload, link_failed_text(current_node_));
                current_node_ = 0;
                step_error_ = true;
            } else {
                link_closed_ = true;
                current_node_ = 0;
                // current_node_ is already 0 here, so the name comes from the node id in the
                // reply.
                log(LogList::upload, link_closed_text(p[0]));
                log(LogList::upload, "  ");
            }
            break;
        }
        case 0x82:
            if (p[2] == 1) {
                erased_ = true;
                log(LogList::upload, erase_done_text(current_node_));
                log(LogList::upload, "  ");
            } else {
                log(LogList::upload, erase_failed_text(current_node_));
                step_error_ = true;
            }
            break;
        case 0x83:
            if (p[1] == 1) {
                start_accepted_ = true;
                log(LogList::upload, " >> Flash Start Address Accepted.");
                log(LogList::upload, "  ");
            } else {
                log(LogList::upload, " >> Flash Start Address NOT Accepted.");
                step_error_ = true;
            }
            break;
        case 0x84:
            if (p[0] == 0) {
                log(LogList::upload, " >> Flash Write Failed!");
                step_error_ = true;
            }
            break;
        case 0x85:
            scan_report();
            break;
        default:
            return;  // not a reply of ours: dropped
    }
    // Known replies end the wait even when they report a failure; step_error_ tells the two apart.
    // An unknown code has returned above and leaves waiting_ unchanged.
    waiting_ = false;
}

void Loader::send() {
    if (no_response_notice_) {
        no_response_notice_ = false;
        log(LogList::scan, "No Response... Trying Again.");
        log(LogList::upload, "No Response... Trying Again.");
    }
    if (!send_pending_) return;
    send_pending_ = false;
    // The second reset, after the one in prepare(), makes the timeout count from the moment of
    // sending and drops bytes that arrived in between.
    reset_receive();
    port_.write(tx_.data(), tx_len_);
}

}  // namespace orvane::loader
