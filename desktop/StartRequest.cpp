// The request bytes of a later start, written and read.
#include "desktop/StartRequest.h"

#include <algorithm>

namespace desktop {
namespace {

inline constexpr char kPlain = 'F';
inline constexpr char kWithActivation = 'A';

bool isActivation(std::string_view text) {
    return !text.empty() && text.size() <= kLongestActivation &&
           std::all_of(text.begin(), text.end(), [](char c) { return c > ' ' && c <= '~'; });
}

} // namespace

std::string startRequest(std::string_view activation) {
    if (!isActivation(activation))
        return std::string(1, kPlain);
    std::string request(1, kWithActivation);
    request.append(activation);
    request.push_back('\n');
    return request;
}

ReadRequest readStartRequest(std::string_view bytes, bool ended) {
    if (bytes.empty())
        return {ended, {}};
    if (bytes.front() != kWithActivation)
        return {true, {}}; // "F", or a byte of some other start: a plain request all the same
    const auto end = bytes.find('\n');
    if (end == std::string_view::npos) {
        // Still on its way, unless it has grown past any activation it could carry.
        const bool over = bytes.size() > kLongestActivation + 1;
        return {ended || over, {}};
    }
    const std::string_view activation = bytes.substr(1, end - 1);
    return {true, isActivation(activation) ? std::string(activation) : std::string()};
}

} // namespace desktop
