#pragma once

#include <QStringView>

class QPrinter;

namespace velmora {

// Prints the text on the printer as one job, from the top-left corner of the printable
// area and in the font the printer starts with. CR LF, CR and LF each end a line; a line
// wider than the page wraps, and what passes the bottom continues on the next page.
// Throws PlattformFehler when the printer or the spooler refuses the job.
void DruckeText(QPrinter& drucker, QStringView text);

} // namespace velmora
