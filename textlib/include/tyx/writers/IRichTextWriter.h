#pragma once

#include "tyx/writers/ITextWriter.h"

namespace Tyx {

class ITextBuilder;

/// Writes RTF documents in 7-bit ASCII ("{\rtf1\ansi\ansicpg1252" ... "}"), whatever encoding is asked for;
/// characters beyond ASCII are written as Unicode escapes with a
/// code-page 1252 stand-in for readers without Unicode.
class IRichTextWriter : public IMarkupWriter
{
public:
    /// A new builder of RTF markup with its own encoder; the caller owns it (null when out of memory).
    virtual ITextBuilder* createBuilder () = 0;

    static constexpr UIDBytes iid = uidFromText ("{202944d4-e3af-4172-ac22-9f5ed9579cb0}");
};

} // namespace Tyx
