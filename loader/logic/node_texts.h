#pragma once

#include <cstdint>
#include <string>

namespace orvane::loader {

// A board's name by node id: "Display I/O", "Fan/Heater #1" ... "Moisture Control"; an empty
// string outside 1-15.
std::string node_name(int node_id);

// The upload log's texts about one node; a node id outside 1-15 gives "Invalid Node"
// ("<< Invalid Node" for the erase attempt).
std::string open_attempt_text(int node_id);
std::string close_attempt_text(int node_id);
std::string link_open_text(int node_id);
std::string link_closed_text(int node_id);
std::string link_failed_text(int node_id);
std::string erase_attempt_text(int node_id);
std::string erase_failed_text(int node_id);
std::string erase_done_text(int node_id);

}  // namespace orvane::loader
