#pragma once

#include <QValidator>

namespace velmora {

// The key word holds at most ten letters that the key rule lets through, in upper case;
// everything else is dropped. As a validator it applies to typing, pasting and dropping alike.
class SchluesselFilter : public QValidator
{
    Q_OBJECT

public:
    using QValidator::QValidator;

    State validate(QString& eingabe, int& position) const override;
};

} // namespace velmora
