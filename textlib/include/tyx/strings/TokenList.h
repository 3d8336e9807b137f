#pragma once

#include "tyx/base/Unknown.h"
#include "tyx/strings/String.h"

namespace Tyx {

/// The tokens of a text in order, each with the delimiter unit that ended it (0 for the last one).
class TokenList : public Unknown, public IStringTokenizer
{
public:
    TokenList () = default;
    ~TokenList () override;

    TokenList (const TokenList&) = delete;
    TokenList& operator= (const TokenList&) = delete;

    /// Appends a token (taking over the caller's reference) and its delimiter; false when out of memory,
    /// in which case the token is released.
    bool add (IString* token, uchar delimiter);
    int32 countTokens () const { return delimiterCount; }  ///< number of tokens added

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IStringTokenizer
    bool done () override;
    const String& nextToken (uchar& delimiter) override;

private:
    struct Node
    {
        IString* token;     ///< one reference
        Node* next;
    };
    static constexpr int32 kDelimiterGrowth = 5;

    Node* head = nullptr;
    Node* tail = nullptr;
    uchar* delimiters = nullptr;        ///< one per token, tyx_malloc'd
    int32 delimiterCount = 0;
    int32 delimiterCapacity = 0;
    Node* position = nullptr;           ///< the next token to read
    bool started = false;               ///< position was set to the first token
    int32 readIndex = 0;                ///< index of the next delimiter to read
    String current;                     ///< the token last handed out

    void start ();
};

} // namespace Tyx
