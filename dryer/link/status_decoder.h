#pragma once

#include <cstdint>

#include "dryer/link/decoder_events.h"
#include "dryer/model/dryer_model.h"

namespace orvane {

// Turns a status frame whose CRC has been checked into the dryer model: copies each changed
// field into dryer_status, clears the flags of echoed requests, keeps the derived values and
// asks the windows that show a changed field to repaint. Runs on the link thread.
void decode_status_frame(DryerModel& model, DecoderEvents& events, const std::uint8_t* frame);

}  // namespace orvane
