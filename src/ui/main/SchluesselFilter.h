#pragma once

#include <QValidator>

namespace velmora {

// The key word holds at most ten letters "A" to "Z": lower-case letters become upper case,
// everything else is dropped. As a validator it applies to typing, pasting and dropping alike.
class SchluesselFilter : public QValidator
{
    Q_OBJECT

public:
    using QValidator::QValidator;

    State validate(QString& eingabe, int& position) const override;
};

} // namespace velmora
