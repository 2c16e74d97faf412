#pragma once

#include <csignal>
#include <string>

namespace velmora {

// Holds back the ending signals while the temporary file and its record are out of step, and
// while a file is rewritten in place, so that no signal leaves it half old, half new.
class Sperre
{
public:
    Sperre();
    ~Sperre();
    Sperre(const Sperre&) = delete;
    Sperre& operator=(const Sperre&) = delete;

private:
    sigset_t m_Vorher{};
};

// From now on every signal that would end the process removes this file first; the process
// then ends by that signal all the same. Call under a Sperre.
void MeldeTemp(const std::string& pfad);
// The same handlers without a file to remove: an ending signal sent by another process ends
// the writer by that very signal, whatever else (a sanitizer) would have caught it.
void RichteEndsignaleEin();
// The file is gone or renamed, or stays on purpose. Call under a Sperre.
void VergissTemp() noexcept;

} // namespace velmora
