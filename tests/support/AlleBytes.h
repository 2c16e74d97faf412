#pragma once

#include <string>

namespace velmora::test {

// The 256 byte values once each, from 0 up or from 255 down.
inline std::string AlleBytes(bool absteigend = false)
{
    std::string bytes(256, '\0');
    for (int i = 0; i < 256; ++i) {
        bytes[static_cast<std::size_t>(i)] = static_cast<char>(absteigend ? 255 - i : i);
    }
    return bytes;
}

} // namespace velmora::test
