/*
 * Holds the tokens of a split text in a singly linked list of nodes. Beside it sits an array
 * holding the delimiter that followed each token, grown in steps of kDelimiterGrowth. add appends
 * at the tail and takes over the caller's reference to the token. nextToken walks the nodes and
 * pairs the n-th token with the n-th delimiter. The walk begins on the first call of done or
 * nextToken, which sets the position to the head.
 */
#include "tyx/strings/TokenList.h"
#include "tyx/TextLib.h"

namespace Tyx {

TokenList::~TokenList ()
{
    for (Node* node = head; node;)
    {
        Node* next = node->next;
        // Each node holds one reference to its token, given back here.
        node->token->release ();
        tyx_free (node);
        node = next;
    }
    tyx_free (delimiters);
}

tresult TokenList::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IStringTokenizer> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

bool TokenList::add (IString* token, uchar delimiter)
{
    // On every failure the token's reference is released, so the caller gives up its reference
    // whether or not the token is added.
    if (!token)
        return false;
    // The delimiter slot is made sure of before the node exists, so every node has a delimiter
    // slot.
    if (delimiterCount == delimiterCapacity)
    {
        int64 newCapacity = static_cast<int64> (delimiterCapacity) + kDelimiterGrowth;
        int64 bytes = newCapacity * static_cast<int64> (sizeof (uchar));
        // tyx_realloc takes a 32-bit size. The old array stays valid when growing fails.
        void* grown = bytes <= 0x7fffffff ? tyx_realloc (delimiters, static_cast<uint32> (bytes)) : nullptr;
        if (!grown)
        {
            token->release ();
            return false;
        }
        delimiters = static_cast<uchar*> (grown);
        delimiterCapacity = static_cast<int32> (newCapacity);
    }
    auto* node = static_cast<Node*> (tyx_malloc (sizeof (Node)));
    if (!node)
    {
        token->release ();
        return false;
    }
    node->token = token;
    node->next = nullptr;
    if (tail)
        tail->next = node;
    else
        head = node;
    tail = node;
    delimiters[delimiterCount++] = delimiter;
    return true;
}

void TokenList::start ()
{
    // Only the first call sets the position, so the walk never rewinds.
    if (!started)
    {
        started = true;
        position = head;
    }
}

bool TokenList::done ()
{
    start ();
    return position == nullptr;
}

const String& TokenList::nextToken (uchar& delimiter)
{
    start ();
    if (!position)
    {
        // Past the last token the caller gets an empty text and delimiter 0.
        current.clear ();
        delimiter = 0;
        return current;
    }
    // The returned reference points at the member current, which the next call overwrites.
    current = String (position->token);
    // readIndex counts the tokens handed out, so it indexes this token's delimiter. tokenize
    // stores 0 for a token that ends the text.
    delimiter = readIndex < delimiterCount ? delimiters[readIndex] : 0;
    readIndex++;
    position = position->next;
    return current;
}

} // namespace Tyx
