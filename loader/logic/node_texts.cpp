/*
 * Turns a node id into the board's name and wraps that name in the upload log's sentences. The
 * link and erase texts share one range check, so an id outside 1-15 replaces the whole sentence
 * instead of leaving a gap where the name would be.
 */
#include "loader/logic/node_texts.h"

namespace orvane::loader {
namespace {

constexpr const char* kInvalid = "Invalid Node";

bool valid(int id) {
    return id >= 1 && id <= 15;
}

// The caller has already built the name; for an id out of range it is empty and goes unused.
std::string framed(int id, const char* first, const std::string& name, const char* last) {
    return valid(id) ? first + name + last : kInvalid;
}

}  // namespace

// Boards are numbered from 1 within their group: id 2 is Fan/Heater #1, id 8 is Interface #1 and
// id 13 is Interface #6.
std::string node_name(int id) {
    if (id == 1) return "Display I/O";
    if (id >= 2 && id <= 7) return "Fan/Heater #" + std::to_string(id - 1);
    if (id >= 8 && id <= 13) return "Fan/Heater Interface #" + std::to_string(id - 7);
    if (id == 14) return "Main I/O";
    if (id == 15) return "Moisture Control";
    return {};
}

std::string open_attempt_text(int id) {
    return framed(id, "<< Attempting to Open Link to ", node_name(id), "...");
}

std::string close_attempt_text(int id) {
    return framed(id, "<< Attempting to Close Link to ", node_name(id), "...");
}

std::string link_open_text(int id) {
    // The interface boards read "Fan/Heater #1 Interface" here.
    const std::string name = id >= 8 && id <= 13
                                 ? "Fan/Heater #" + std::to_string(id - 7) + " Interface"
                                 : node_name(id);
    return framed(id, ">> Link with ", name, " Open.");
}

std::string link_closed_text(int id) {
    return framed(id, ">> Link with ", node_name(id), " Closed.");
}

std::string link_failed_text(int id) {
    return framed(id, ">> Link with ", node_name(id), " Failed.");
}

// Does not go through framed, because its text for an invalid id keeps the "<< " mark.
std::string erase_attempt_text(int id) {
    return valid(id) ? "<< Attempting to Erase " + node_name(id) + " Flash Memory..."
                     : "<< Invalid Node";
}

std::string erase_failed_text(int id) {
    return framed(id, ">> Erasing of ", node_name(id), " Failed.");
}

std::string erase_done_text(int id) {
    return framed(id, ">> Erasing of ", node_name(id), " Done.");
}

}  // namespace orvane::loader
